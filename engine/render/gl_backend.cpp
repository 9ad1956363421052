#include <epoxy/gl.h>

#include "engine/render/internal/gl_backend.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cmath>
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/core/errors.h"
#include "engine/render/mesh.h"
#include "engine/render/ui_batch.h"

namespace Engine::Render {
namespace {

// Frames the driver may hold before Draw waits for the oldest. Mesa's software rasteriser queues
// up to 64 frames' worth of binned triangles when nothing waits, which is most of the memory a
// large target used; two keep the rasteriser busy while the next frame is built.
constexpr int kFramesInFlight = 2;

// What one mesh instance hands the vertex shader: the top three rows of its model matrix (the
// bottom one is always 0 0 0 1) and its colour in 16 bits a channel (bytes would move lit
// surfaces by a level here and there once the light multiplies them).
struct MeshInstance {
    float rows[12];
    std::uint16_t color[4];
};
static_assert(sizeof(MeshInstance) == 56);

// One quad: a corner, its two edges, the texture coordinates at that corner and the opposite one,
// its colour. The vertex shader makes the four corners. Texture coordinates and colour keep the
// precision the quad's four vertices had, so text, bars and numbers come out as they did to the bit.
struct QuadInstance {
    float origin[3];
    float edgeU[3];
    float edgeV[3];
    float uv[4];
    float color[4];
};
static_assert(sizeof(QuadInstance) == 68);

std::uint16_t Unorm16(float v) { return static_cast<std::uint16_t>(std::lround(Clamp01(v) * 65535.0f)); }

// One source for both mesh programs. Faceted shapes (every triangle's vertices carry its own
// facing: cubes, planes, quads) are drawn from welded positions alone and take the normal from the
// triangle's plane in the fragment shader: a cube shades 8 vertices instead of 24, on the game's
// own thread, and the light comes out as it did from the stored normals. Round shapes keep their
// normals, which follow the curve.
const char* kMeshVs = R"(
layout(location=0) in vec3 aPos;
layout(location=2) in vec4 iRow0;
layout(location=3) in vec4 iRow1;
layout(location=4) in vec4 iRow2;
layout(location=5) in vec4 iColor;
uniform mat4 uViewProj;
flat out vec4 vColor;  // one colour a shape: the rasteriser sets up no gradient for it
#ifdef FACETED
out vec3 vWorld;
#else
layout(location=1) in vec3 aNormal;
out vec3 vNormal;
#endif
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    gl_Position = uViewProj * vec4(world, 1.0);
#ifdef FACETED
    vWorld = world;
#else
    // The cofactors of the linear part turn normals like its inverse transpose, up to a scale
    // that normalising removes; the determinant's sign keeps mirrored shapes facing out.
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x), c1 = vec3(iRow0.y, iRow1.y, iRow2.y), c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 x12 = cross(c1, c2);
    vNormal = sign(dot(c0, x12)) * (mat3(x12, cross(c2, c0), cross(c0, c1)) * aNormal);
#endif
    vColor = iColor;
})";

const char* kMeshFs = R"(
flat in vec4 vColor;
uniform bool uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 oColor;
#ifdef FACETED
in vec3 vWorld;
#else
in vec3 vNormal;
#endif
void main() {
    vec3 c = vColor.rgb;
    if (uLit) {
#ifdef FACETED
        // Both steps lie in the triangle's plane. Only front faces are drawn, clockwise on the
        // target, and for those this order of the product points out of the surface.
        vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
#else
        vec3 n = normalize(vNormal);
#endif
        float d = max(dot(n, -uLightDir), 0.0);
        c *= uAmbient + uLightColor * d;
    }
    oColor = vec4(c, vColor.a);
})";

const char* kQuadVs = R"(#version 330 core
layout(location=0) in vec2 aCorner;
layout(location=1) in vec3 iOrigin;
layout(location=2) in vec3 iEdgeU;
layout(location=3) in vec3 iEdgeV;
layout(location=4) in vec4 iUv;
layout(location=5) in vec4 iColor;
uniform mat4 uMatrix;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    gl_Position = uMatrix * vec4(iOrigin + iEdgeU * aCorner.x + iEdgeV * aCorner.y, 1.0);
    vUv = mix(iUv.xy, iUv.zw, aCorner);
    vColor = iColor;
})";

const char* kQuadFs = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTex;
uniform int uCoverage;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uCoverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = t * vColor;
    if (c.a < 0.004) discard;
    oColor = c;
})";

// `header` goes before the source: the version line and the variant's defines.
GLuint Compile(GLenum type, const char* header, const char* src) {
    GLuint s = glCreateShader(type);
    const char* parts[] = {header, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw Error(std::string("Shader compilation failed: ") + log);
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const char* header = "") {
    GLuint v = Compile(GL_VERTEX_SHADER, header, vs), f = Compile(GL_FRAGMENT_SHADER, header, fs);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw Error(std::string("Shader linking failed: ") + log);
    }
    return p;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    bool faceted = false;  // welded positions, drawn by the faceted program
};

// A mesh program and what it was last given, so that a frame sets each uniform only when it changes.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, lit = -1, lightDir = -1, lightColor = -1, ambient = -1;
    int boundLit = -1;

    explicit MeshProgram(const char* header) : id(Link(kMeshVs, kMeshFs, header)) {
        viewProj = glGetUniformLocation(id, "uViewProj");
        lit = glGetUniformLocation(id, "uLit");
        lightDir = glGetUniformLocation(id, "uLightDir");
        lightColor = glGetUniformLocation(id, "uLightColor");
        ambient = glGetUniformLocation(id, "uAmbient");
    }
};

// Adds the wall time of a scope to a total: the device calls' share of a frame.
class DeviceTime {
public:
    explicit DeviceTime(double& total) : _total(total), _start(std::chrono::steady_clock::now()) {}
    ~DeviceTime() { _total += std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count(); }
    DeviceTime(const DeviceTime&) = delete;
    DeviceTime& operator=(const DeviceTime&) = delete;

private:
    double& _total;
    std::chrono::steady_clock::time_point _start;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
    bool coverage = false;
};

// A run of instances drawn by one call: `first` and `count` in the frame's instance buffer.
struct MeshRun {
    int slot;
    bool lit;
    GLint first;
    GLsizei count;
};
struct QuadRun {
    TextureId texture;
    GLint first;
    GLsizei count;
};
struct QuadRange {
    std::size_t begin = 0, end = 0;  // into the frame's quad runs
};
struct CameraRuns {
    std::size_t opaqueBegin = 0, opaqueEnd = 0, transparentBegin = 0, transparentEnd = 0;  // into the mesh runs
    QuadRange backdrop, sprites, particles;
};

}  // namespace

struct GlBackend::State {
    MeshProgram smooth{"#version 330 core\n"}, faceted{"#version 330 core\n#define FACETED\n"};
    GLuint quadProgram = 0;
    GLint quadMatrix = -1, quadTex = -1, quadCoverage = -1;
    static constexpr int kMeshSlots = static_cast<int>(PrimitiveType::Count) * static_cast<int>(MeshDetail::Count);
    static int Slot(PrimitiveType type, MeshDetail detail) { return static_cast<int>(detail) * static_cast<int>(PrimitiveType::Count) + static_cast<int>(type); }
    std::array<GpuMesh, kMeshSlots> meshes;
    GLuint instanceVbo = 0;
    GLuint quadVao = 0, quadCornerVbo = 0, quadInstanceVbo = 0, quadEbo = 0;
    GpuTexture white, particle;
    std::unordered_map<TextureId, GpuTexture> textures;
    bool baseInstance = false;  // GL 4.2 or ARB_base_instance: runs start at an instance without re-pointing attributes
    std::deque<GLsync> fences;   // one per frame still held by the driver, oldest first

    // The frame, packed before any GL call.
    std::vector<MeshInstance> meshInstances;
    std::vector<QuadInstance> quadInstances;
    std::vector<MeshRun> meshRuns;
    std::vector<QuadRun> quadRuns;
    std::vector<CameraRuns> cameraRuns;
    QuadRange worldRuns, screenRuns;
    std::array<GLint, kMeshSlots * 2> bucketStart{}, bucketFill{};

    // What is bound now, so that a frame sets each piece of state only when it changes.
    GLuint boundProgram = 0, boundVao = 0, boundTexture = 0;
    int boundCoverage = -1;
    GLint boundMeshFirst = -1, boundQuadFirst = -1;  // where the instance attributes point (no base instance)
    int boundMeshSlot = -1;

    const UiBatch* batch = nullptr;  // the frame's batch, set for the length of Draw
    DrawStats* stats = nullptr;      // the backend's figures, filled during Draw

    GLuint MakeTexture(int w, int h, bool coverage, const std::uint8_t* pixels) {
        GLuint id;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        boundTexture = id;
        Upload(w, h, coverage, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return id;
    }
    static void Upload(int w, int h, bool coverage, const std::uint8_t* pixels) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows go up as given: v = 0 is the buffer's first row (the picture's top).
        if (coverage) glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        else glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }

    void UseProgram(GLuint program) {
        if (boundProgram != program) glUseProgram(boundProgram = program);
    }
    void BindVao(GLuint vao) {
        if (boundVao != vao) glBindVertexArray(boundVao = vao);
    }

    // Binds the texture of an id, uploading new or changed pixels; unknown ids draw white.
    void BindTexture(TextureId id) {
        const GpuTexture* t = &white;
        if (id == kParticleTexture) t = &particle;
        else if (id != 0) {
            if (const UiBatch::TextureData* data = batch->Texture(id); data && data->width > 0 && data->height > 0) {
                bool coverage = data->format == TextureFormat::Alpha8;
                auto it = textures.find(id);
                if (it == textures.end()) {
                    it = textures.emplace(id, GpuTexture{MakeTexture(data->width, data->height, coverage, data->pixels.data()), data->version, coverage}).first;
                } else if (it->second.version != data->version) {
                    glBindTexture(GL_TEXTURE_2D, boundTexture = it->second.id);
                    Upload(data->width, data->height, coverage, data->pixels.data());
                    it->second.version = data->version;
                    it->second.coverage = coverage;
                }
                t = &it->second;
            }
        }
        if (boundTexture != t->id) glBindTexture(GL_TEXTURE_2D, boundTexture = t->id);
        if (boundCoverage != int(t->coverage)) glUniform1i(quadCoverage, boundCoverage = int(t->coverage));
    }

    void ForgetDestroyedTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (!batch->Texture(it->first)) {
                if (boundTexture == it->second.id) boundTexture = 0;
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ---- Packing: our side of the frame, no GL calls ----

    static MeshInstance Instance(const MeshDraw& d) {
        MeshInstance out;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) out.rows[r * 4 + c] = d.model.m[c][r];
        out.color[0] = Unorm16(d.color.r), out.color[1] = Unorm16(d.color.g), out.color[2] = Unorm16(d.color.b), out.color[3] = Unorm16(d.color.a);
        return out;
    }

    // Opaque draws, bucketed by mesh and lighting: one run per bucket, in slot order.
    void PackOpaque(const std::vector<MeshDraw>& draws) {
        bucketFill.fill(0);
        for (const MeshDraw& d : draws) ++bucketFill[Slot(d.mesh, d.detail) * 2 + (d.lit ? 1 : 0)];
        GLint at = GLint(meshInstances.size());
        for (std::size_t b = 0; b < bucketFill.size(); ++b) {
            bucketStart[b] = at;
            if (bucketFill[b] > 0) meshRuns.push_back({int(b / 2), b % 2 == 1, at, bucketFill[b]});
            at += bucketFill[b];
        }
        meshInstances.resize(std::size_t(at));
        for (const MeshDraw& d : draws) meshInstances[std::size_t(bucketStart[Slot(d.mesh, d.detail) * 2 + (d.lit ? 1 : 0)]++)] = Instance(d);
    }

    // Blended draws keep their back-to-front order: a run joins neighbours of one mesh and lighting.
    void PackTransparent(const std::vector<MeshDraw>& draws) {
        for (std::size_t i = 0; i < draws.size();) {
            std::size_t j = i;
            const GLint first = GLint(meshInstances.size());
            for (; j < draws.size() && draws[j].mesh == draws[i].mesh && draws[j].detail == draws[i].detail && draws[j].lit == draws[i].lit; ++j)
                meshInstances.push_back(Instance(draws[j]));
            meshRuns.push_back({Slot(draws[i].mesh, draws[i].detail), draws[i].lit, first, GLsizei(j - i)});
            i = j;
        }
    }

    // A quad is the parallelogram on its corners 0, 1 and 3, in corner 0's colour (every quad the
    // engine makes is a rectangle under an affine map, one colour throughout).
    QuadRange PackQuads(const std::vector<UiQuad>& quads) {
        QuadRange range{quadRuns.size(), quadRuns.size()};
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const UiQuad& q = quads[i];
            const Vec3 o = q.v[0].position, u = q.v[3].position - o, v = q.v[1].position - o;
            const Color& c = q.v[0].color;
            quadInstances.push_back({{o.x, o.y, o.z},
                                     {u.x, u.y, u.z},
                                     {v.x, v.y, v.z},
                                     {q.v[0].uv.x, q.v[0].uv.y, q.v[2].uv.x, q.v[2].uv.y},
                                     {c.r, c.g, c.b, c.a}});
            // One run per stretch of quads sharing a texture, in submission order.
            if (i > 0 && quadRuns.back().texture == q.texture) ++quadRuns.back().count;
            else quadRuns.push_back({q.texture, GLint(quadInstances.size() - 1), 1});
        }
        range.end = quadRuns.size();
        return range;
    }

    void Pack(const FrameData& frame) {
        meshInstances.clear();
        quadInstances.clear();
        meshRuns.clear();
        quadRuns.clear();
        cameraRuns.resize(frame.cameras.size());
        for (std::size_t i = 0; i < frame.cameras.size(); ++i) {
            const CameraView& cam = frame.cameras[i];
            CameraRuns& r = cameraRuns[i];
            r.opaqueBegin = meshRuns.size();
            PackOpaque(cam.opaque);
            r.opaqueEnd = r.transparentBegin = meshRuns.size();
            PackTransparent(cam.transparent);
            r.transparentEnd = meshRuns.size();
            r.backdrop = PackQuads(cam.backdrop);
            r.sprites = PackQuads(cam.sprites);
            r.particles = PackQuads(cam.particles);
        }
        worldRuns = PackQuads(batch->WorldQuads());  // drawn in every camera's pass
        screenRuns = PackQuads(batch->ScreenQuads());
    }

    // ---- Drawing: the driver's side ----

    // One upload per dynamic buffer: the driver gets fresh storage, so nothing waits for the
    // frames it still holds.
    void UploadInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(meshInstances.size() * sizeof(MeshInstance)), meshInstances.empty() ? nullptr : meshInstances.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, quadInstanceVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadInstances.size() * sizeof(QuadInstance)), quadInstances.empty() ? nullptr : quadInstances.data(), GL_STREAM_DRAW);
        stats->uploadBytes += std::int64_t(meshInstances.size() * sizeof(MeshInstance) + quadInstances.size() * sizeof(QuadInstance));
        boundMeshFirst = boundQuadFirst = -1;  // new storage: point the attributes again
        boundMeshSlot = -1;
    }

    static void PointMeshInstances(GLint first) {
        const GLsizei stride = sizeof(MeshInstance);
        const std::size_t base = std::size_t(first) * sizeof(MeshInstance);
        for (int r = 0; r < 3; ++r)
            glVertexAttribPointer(2 + r, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(MeshInstance, rows) + std::size_t(r) * 4 * sizeof(float)));
        glVertexAttribPointer(5, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride, reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    }
    static void PointQuadInstances(GLint first) {
        const GLsizei stride = sizeof(QuadInstance);
        const std::size_t base = std::size_t(first) * sizeof(QuadInstance);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(QuadInstance, origin)));
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(QuadInstance, edgeU)));
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(QuadInstance, edgeV)));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(QuadInstance, uv)));
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(QuadInstance, color)));
    }

    void DrawMeshRuns(std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const MeshRun& run = meshRuns[i];
            const GpuMesh& mesh = meshes[run.slot];
            MeshProgram& program = mesh.faceted ? faceted : smooth;
            UseProgram(program.id);
            BindVao(mesh.vao);
            if (program.boundLit != int(run.lit)) glUniform1i(program.lit, program.boundLit = int(run.lit));
            if (baseInstance) {
                glDrawElementsInstancedBaseInstance(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, run.count, GLuint(run.first));
            } else {
                if (boundMeshSlot != run.slot || boundMeshFirst != run.first) {
                    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
                    PointMeshInstances(run.first);
                    boundMeshSlot = run.slot;
                    boundMeshFirst = run.first;
                }
                glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, run.count);
            }
            ++stats->drawCalls;
            stats->triangles += std::int64_t(mesh.indexCount / 3) * run.count;
        }
    }

    void DrawQuadRuns(const QuadRange& range, const Mat4& matrix) {
        if (range.begin == range.end) return;
        UseProgram(quadProgram);
        glUniformMatrix4fv(quadMatrix, 1, GL_FALSE, &matrix.m[0][0]);
        BindVao(quadVao);
        for (std::size_t i = range.begin; i < range.end; ++i) {
            const QuadRun& run = quadRuns[i];
            BindTexture(run.texture);
            if (baseInstance) {
                glDrawElementsInstancedBaseInstance(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, nullptr, run.count, GLuint(run.first));
            } else {
                if (boundQuadFirst != run.first) {
                    glBindBuffer(GL_ARRAY_BUFFER, quadInstanceVbo);
                    PointQuadInstances(boundQuadFirst = run.first);
                }
                glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, nullptr, run.count);
            }
            ++stats->drawCalls;
            stats->triangles += std::int64_t(run.count) * 2;
        }
    }

    // Holds the driver to kFramesInFlight frames: waits for the oldest one past that.
    void WaitForFrameSlot() {
        DeviceTime waiting(stats->waitSeconds);
        while (int(fences.size()) >= kFramesInFlight) {
            glClientWaitSync(fences.front(), GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(5'000'000'000));
            glDeleteSync(fences.front());
            fences.pop_front();
        }
    }
    void EndFrame() {
        fences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        glFlush();  // the rasteriser starts on this frame while the next one is built
    }
};

GlBackend::GlBackend() : _s(std::make_unique<State>()) {
    State& s = *_s;
    s.baseInstance = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance");
    s.quadProgram = Link(kQuadVs, kQuadFs);
    s.quadMatrix = glGetUniformLocation(s.quadProgram, "uMatrix");
    s.quadTex = glGetUniformLocation(s.quadProgram, "uTex");
    s.quadCoverage = glGetUniformLocation(s.quadProgram, "uCoverage");
    glUseProgram(s.quadProgram);
    glUniform1i(s.quadTex, 0);
    glUseProgram(0);

    glGenBuffers(1, &s.instanceVbo);
    for (int slot = 0; slot < State::kMeshSlots; ++slot) {
        const int types = static_cast<int>(PrimitiveType::Count);
        const MeshData& data = PrimitiveMesh(static_cast<PrimitiveType>(slot % types), static_cast<MeshDetail>(slot / types));
        GpuMesh& m = s.meshes[slot];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glEnableVertexAttribArray(0);
        m.faceted = HasFaceNormals(data);
        if (m.faceted) {
            const PositionMesh welded = WeldPositions(data);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(welded.positions.size() * sizeof(Vec3)), welded.positions.data(), GL_STATIC_DRAW);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(welded.indices.size() * sizeof(std::uint32_t)), welded.indices.data(), GL_STATIC_DRAW);
        } else {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(), GL_STATIC_DRAW);
        }
        m.indexCount = GLsizei(data.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        for (int a = 2; a <= 5; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        State::PointMeshInstances(0);
    }

    glGenVertexArrays(1, &s.quadVao);
    glBindVertexArray(s.quadVao);
    // Corners in the quads' order: bottom-left, top-left, top-right, bottom-right.
    const float corners[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    glGenBuffers(1, &s.quadCornerVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.quadCornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    const std::uint8_t indices[6] = {0, 1, 2, 0, 2, 3};
    glGenBuffers(1, &s.quadEbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glGenBuffers(1, &s.quadInstanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.quadInstanceVbo);
    for (int a = 1; a <= 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    State::PointQuadInstances(0);
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    s.white.id = s.MakeTexture(1, 1, false, white);
    // A soft round dot for particles.
    constexpr int n = 32;
    std::vector<std::uint8_t> dot(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
            std::uint8_t* p = &dot[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = std::uint8_t(std::lround(Clamp01(a * 1.6f) * 255));
        }
    s.particle.id = s.MakeTexture(n, n, false, dot.data());

    if (GLenum err = glGetError(); err != GL_NO_ERROR) throw Error("OpenGL set-up failed with error " + std::to_string(err) + ".");
}

GlBackend::~GlBackend() {
    State& s = *_s;
    for (GLsync f : s.fences) glDeleteSync(f);
    for (auto& m : s.meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &s.instanceVbo);
    glDeleteBuffers(1, &s.quadCornerVbo);
    glDeleteBuffers(1, &s.quadInstanceVbo);
    glDeleteBuffers(1, &s.quadEbo);
    glDeleteVertexArrays(1, &s.quadVao);
    glDeleteTextures(1, &s.white.id);
    glDeleteTextures(1, &s.particle.id);
    for (auto& [id, t] : s.textures) glDeleteTextures(1, &t.id);
    glDeleteProgram(s.smooth.id);
    glDeleteProgram(s.faceted.id);
    glDeleteProgram(s.quadProgram);
}

void GlBackend::Draw(const FrameData& frame, const UiBatch& batch) {
    State& s = *_s;
    s.batch = &batch;
    _stats = {};
    s.stats = &_stats;
    s.Pack(frame);

    DeviceTime driver(_stats.driverSeconds);
    s.WaitForFrameSlot();
    s.ForgetDestroyedTextures();
    s.UploadInstances();
    glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);
    if (frame.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glFrontFace(GL_CW);  // left-handed meshes keep their clockwise fronts on screen
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    const Lighting& l = frame.lighting;
    const Color light = l.hasLight ? l.color : Color{0, 0, 0, 1};
    for (MeshProgram* program : {&s.smooth, &s.faceted}) {
        s.UseProgram(program->id);
        glUniform3f(program->lightDir, l.direction.x, l.direction.y, l.direction.z);
        glUniform3f(program->lightColor, light.r, light.g, light.b);
        glUniform3f(program->ambient, l.ambient.r, l.ambient.g, l.ambient.b);
    }
    Mat4 pixels;
    pixels.m[0][0] = 2.0f / float(frame.width);
    pixels.m[1][1] = 2.0f / float(frame.height);
    pixels.m[2][2] = 0;
    pixels.m[3][0] = -1;
    pixels.m[3][1] = -1;
    for (std::size_t i = 0; i < frame.cameras.size(); ++i) {
        const CameraView& cam = frame.cameras[i];
        const CameraRuns& runs = s.cameraRuns[i];
        glDepthMask(GL_TRUE);
        if (cam.clear == CameraClear::SolidColor) {
            glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clear == CameraClear::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        } else if (cam.clear == CameraClear::Gradient) {
            // The ground by a clear (cheap at any size), the bands only above the start.
            glClearColor(cam.clearColorGround.r, cam.clearColorGround.g, cam.clearColorGround.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // The bands cover the target before anything else of the camera; they write no depth.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glDisable(GL_BLEND);
            glDepthMask(GL_FALSE);
            s.DrawQuadRuns(runs.backdrop, pixels);
            glDepthMask(GL_TRUE);
        }
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        for (MeshProgram* program : {&s.smooth, &s.faceted}) {
            s.UseProgram(program->id);
            glUniformMatrix4fv(program->viewProj, 1, GL_FALSE, &cam.viewProjection.m[0][0]);
        }
        s.DrawMeshRuns(runs.opaqueBegin, runs.opaqueEnd);

        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        s.DrawMeshRuns(runs.transparentBegin, runs.transparentEnd);
        glDisable(GL_CULL_FACE);
        s.DrawQuadRuns(runs.sprites, cam.viewProjection);
        s.DrawQuadRuns(runs.particles, cam.viewProjection);
        s.DrawQuadRuns(s.worldRuns, cam.viewProjection);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    s.DrawQuadRuns(s.screenRuns, pixels);
    glDepthMask(GL_TRUE);
    s.EndFrame();
    s.batch = nullptr;
}

Image GlBackend::ReadPixels(int width, int height) {
    std::vector<std::uint8_t> px(std::size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return Image(width, height, std::move(px));
}

}  // namespace Engine::Render
