#include <epoxy/gl.h>

#include "engine/render/internal/gl_backend.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/errors.h"
#include "engine/render/ui_batch.h"

namespace Engine::Render {
namespace {

constexpr int kMaxQuadsPerDraw = 16384;
constexpr int kInstanceFloats = 21;  // model matrix, colour, lit

const char* kMeshVs = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec4 iM0;
layout(location=3) in vec4 iM1;
layout(location=4) in vec4 iM2;
layout(location=5) in vec4 iM3;
layout(location=6) in vec4 iColor;
layout(location=7) in float iLit;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
flat out float vLit;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    gl_Position = uViewProj * (m * vec4(aPos, 1.0));
    vNormal = transpose(inverse(mat3(m))) * aNormal;
    vColor = iColor;
    vLit = iLit;
})";

const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
flat in float vLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 oColor;
void main() {
    vec3 c = vColor.rgb;
    if (vLit > 0.5) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c *= uAmbient + uLightColor * d;
    }
    oColor = vec4(c, vColor.a);
})";

const char* kQuadVs = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec2 aUv;
layout(location=2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uMatrix * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
})";

const char* kQuadFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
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

GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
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

GLuint Link(const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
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

}  // namespace

struct GlBackend::State {
    GLuint meshProgram = 0, quadProgram = 0;
    GLint meshViewProj = -1, meshLightDir = -1, meshLightColor = -1, meshAmbient = -1;
    GLint quadMatrix = -1, quadTex = -1, quadCoverage = -1;
    static constexpr int kMeshSlots = static_cast<int>(PrimitiveType::Count) * static_cast<int>(MeshDetail::Count);
    static int Slot(PrimitiveType type, MeshDetail detail) { return static_cast<int>(detail) * static_cast<int>(PrimitiveType::Count) + static_cast<int>(type); }
    std::array<GpuMesh, kMeshSlots> meshes;
    GLuint instanceVbo = 0;
    GLuint quadVao = 0, quadVbo = 0, quadEbo = 0;
    GpuTexture white, particle;
    std::unordered_map<TextureId, GpuTexture> textures;
    std::array<std::vector<float>, kMeshSlots> buckets;
    std::vector<float> scratch;
    const UiBatch* batch = nullptr;  // the frame's batch, set for the length of Draw
    DrawStats* stats = nullptr;      // the backend's figures, filled during Draw

    GLuint MakeTexture(int w, int h, bool coverage, const std::uint8_t* pixels) {
        GLuint id;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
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
                    glBindTexture(GL_TEXTURE_2D, it->second.id);
                    Upload(data->width, data->height, coverage, data->pixels.data());
                    it->second.version = data->version;
                    it->second.coverage = coverage;
                }
                t = &it->second;
            }
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t->id);
        glUniform1i(quadCoverage, t->coverage ? 1 : 0);
    }

    void ForgetDestroyedTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (!batch->Texture(it->first)) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void DrawQuads(const std::vector<UiQuad>& quads, const Mat4& matrix) {
        if (quads.empty()) return;
        glUseProgram(quadProgram);
        glUniformMatrix4fv(quadMatrix, 1, GL_FALSE, &matrix.m[0][0]);
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        for (std::size_t start = 0; start < quads.size(); start += kMaxQuadsPerDraw) {
            std::size_t n = std::min<std::size_t>(kMaxQuadsPerDraw, quads.size() - start);
            scratch.clear();
            scratch.reserve(n * 4 * 9);
            for (std::size_t q = start; q < start + n; ++q)
                for (const UiVertex& v : quads[q].v)
                    scratch.insert(scratch.end(), {v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a});
            {
                DeviceTime t(stats->driverSeconds);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch.size() * sizeof(float)), scratch.data(), GL_STREAM_DRAW);
            }
            stats->uploadBytes += std::int64_t(scratch.size() * sizeof(float));
            // One draw per run of quads sharing a texture, in submission order.
            std::size_t run = start;
            while (run < start + n) {
                std::size_t end = run + 1;
                while (end < start + n && quads[end].texture == quads[run].texture) ++end;
                DeviceTime t(stats->driverSeconds);
                BindTexture(quads[run].texture);
                glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei((end - run) * 6), GL_UNSIGNED_INT, nullptr, GLint((run - start) * 4));
                ++stats->drawCalls;
                stats->triangles += std::int64_t(end - run) * 2;
                run = end;
            }
        }
    }

    void DrawMeshes(const std::vector<MeshDraw>& draws, bool keepOrder) {
        if (draws.empty()) return;
        glUseProgram(meshProgram);
        auto append = [](std::vector<float>& out, const MeshDraw& d) {
            const float* m = &d.model.m[0][0];
            out.insert(out.end(), m, m + 16);
            out.insert(out.end(), {d.color.r, d.color.g, d.color.b, d.color.a, d.lit ? 1.0f : 0.0f});
        };
        auto flush = [&](int slot, const std::vector<float>& data) {
            if (data.empty()) return;
            const GpuMesh& mesh = meshes[slot];
            DeviceTime t(stats->driverSeconds);
            ++stats->drawCalls;
            stats->triangles += std::int64_t(mesh.indexCount / 3) * std::int64_t(data.size() / kInstanceFloats);
            stats->uploadBytes += std::int64_t(data.size() * sizeof(float));
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
            glBindVertexArray(mesh.vao);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(data.size() / kInstanceFloats));
        };
        if (keepOrder) {
            // Blended surfaces: back to front, batching only neighbours of one mesh.
            std::size_t i = 0;
            while (i < draws.size()) {
                scratch.clear();
                std::size_t j = i;
                for (; j < draws.size() && draws[j].mesh == draws[i].mesh && draws[j].detail == draws[i].detail; ++j) append(scratch, draws[j]);
                flush(Slot(draws[i].mesh, draws[i].detail), scratch);
                i = j;
            }
            return;
        }
        for (auto& b : buckets) b.clear();
        for (const MeshDraw& d : draws) append(buckets[Slot(d.mesh, d.detail)], d);
        for (int slot = 0; slot < kMeshSlots; ++slot) flush(slot, buckets[slot]);
    }
};

GlBackend::GlBackend() : _s(std::make_unique<State>()) {
    State& s = *_s;
    s.meshProgram = Link(kMeshVs, kMeshFs);
    s.meshViewProj = glGetUniformLocation(s.meshProgram, "uViewProj");
    s.meshLightDir = glGetUniformLocation(s.meshProgram, "uLightDir");
    s.meshLightColor = glGetUniformLocation(s.meshProgram, "uLightColor");
    s.meshAmbient = glGetUniformLocation(s.meshProgram, "uAmbient");
    s.quadProgram = Link(kQuadVs, kQuadFs);
    s.quadMatrix = glGetUniformLocation(s.quadProgram, "uMatrix");
    s.quadTex = glGetUniformLocation(s.quadProgram, "uTex");
    s.quadCoverage = glGetUniformLocation(s.quadProgram, "uCoverage");
    glUseProgram(s.quadProgram);
    glUniform1i(s.quadTex, 0);

    glGenBuffers(1, &s.instanceVbo);
    for (int slot = 0; slot < State::kMeshSlots; ++slot) {
        const int types = static_cast<int>(PrimitiveType::Count);
        const MeshData& data = PrimitiveMesh(static_cast<PrimitiveType>(slot % types), static_cast<MeshDetail>(slot / types));
        GpuMesh& m = s.meshes[slot];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = GLsizei(data.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(2 + c);
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(std::size_t(c) * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + c, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16 * sizeof(float)));
        glVertexAttribDivisor(6, 1);
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20 * sizeof(float)));
        glVertexAttribDivisor(7, 1);
    }

    glGenVertexArrays(1, &s.quadVao);
    glBindVertexArray(s.quadVao);
    glGenBuffers(1, &s.quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.quadVbo);
    const GLsizei qs = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, qs, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, qs, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, qs, reinterpret_cast<void*>(5 * sizeof(float)));
    std::vector<std::uint32_t> indices;
    indices.reserve(kMaxQuadsPerDraw * 6);
    for (std::uint32_t q = 0; q < kMaxQuadsPerDraw; ++q)
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    glGenBuffers(1, &s.quadEbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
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
    for (auto& m : s.meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &s.instanceVbo);
    glDeleteBuffers(1, &s.quadVbo);
    glDeleteBuffers(1, &s.quadEbo);
    glDeleteVertexArrays(1, &s.quadVao);
    glDeleteTextures(1, &s.white.id);
    glDeleteTextures(1, &s.particle.id);
    for (auto& [id, t] : s.textures) glDeleteTextures(1, &t.id);
    glDeleteProgram(s.meshProgram);
    glDeleteProgram(s.quadProgram);
}

void GlBackend::Draw(const FrameData& frame, const UiBatch& batch) {
    State& s = *_s;
    s.batch = &batch;
    _stats = {};
    s.stats = &_stats;
    const std::vector<UiQuad>& worldQuads = batch.WorldQuads();
    const std::vector<UiQuad>& screenQuads = batch.ScreenQuads();
    s.ForgetDestroyedTextures();
    glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);
    if (frame.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glFrontFace(GL_CW);  // left-handed meshes keep their clockwise fronts on screen
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Lighting& l = frame.lighting;
    for (const CameraView& cam : frame.cameras) {
        glDepthMask(GL_TRUE);
        if (cam.clear != CameraClear::Nothing) {
            DeviceTime t(_stats.driverSeconds);
            if (cam.clear == CameraClear::SolidColor) {
                glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else if (cam.clear == CameraClear::DepthOnly) {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        glUseProgram(s.meshProgram);
        glUniformMatrix4fv(s.meshViewProj, 1, GL_FALSE, &cam.viewProjection.m[0][0]);
        glUniform3f(s.meshLightDir, l.direction.x, l.direction.y, l.direction.z);
        if (l.hasLight) glUniform3f(s.meshLightColor, l.color.r, l.color.g, l.color.b);
        else glUniform3f(s.meshLightColor, 0, 0, 0);
        glUniform3f(s.meshAmbient, l.ambient.r, l.ambient.g, l.ambient.b);
        s.DrawMeshes(cam.opaque, false);

        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        s.DrawMeshes(cam.transparent, true);
        glDisable(GL_CULL_FACE);
        s.DrawQuads(cam.sprites, cam.viewProjection);
        s.DrawQuads(cam.particles, cam.viewProjection);
        s.DrawQuads(worldQuads, cam.viewProjection);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    Mat4 pixels;
    pixels.m[0][0] = 2.0f / float(frame.width);
    pixels.m[1][1] = 2.0f / float(frame.height);
    pixels.m[2][2] = 0;
    pixels.m[3][0] = -1;
    pixels.m[3][1] = -1;
    s.DrawQuads(screenQuads, pixels);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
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
