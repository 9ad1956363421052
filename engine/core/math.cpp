/*
 * Does the heavier arithmetic behind colours, rotations and matrices; nothing here keeps state
 * between calls, so results depend on the arguments alone. Rotations are built from axis and
 * angle, combined by quaternion products, and read back as Euler angles by the inverse formulas.
 * Turning a vector and interpolating expect unit quaternions and do not normalize their inputs.
 * Matrices store columns first, so a product applies its right-hand operand first and translation
 * sits in column 3.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Engine {

std::string Color::ToHex() const {
    // Clamping first keeps each channel within two hex digits; rounding makes 0.5 become 127.5,
    // then 128, printed as 80.
    auto channel = [](float v) { return static_cast<unsigned>(std::lround(Clamp01(v) * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", channel(r), channel(g), channel(b), channel(a));
    return buf;
}

bool Color::TryParseHtml(const std::string& text, Color& out) {
    std::string t;
    // Lower-casing once makes names case-insensitive and lets nib handle only 'a' to 'f'. The
    // unsigned char cast matters because tolower is undefined for negative values.
    for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Named { const char* name; Color c; };
    static const Named names[] = {
        {"red", {1, 0, 0, 1}},      {"green", {0, 1, 0, 1}},   {"blue", {0, 0, 1, 1}},   {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"clear", {0, 0, 0, 0}}};
    for (const auto& n : names)
        if (t == n.name) { out = n.c; return true; }
    if (t.empty() || t[0] != '#') return false;
    std::string hex = t.substr(1);
    if (!std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    auto nib = [](char c) { return static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10); };
    // Alpha starts at 255, so the forms without an alpha digit come out opaque.
    unsigned v[4] = {255, 255, 255, 255};
    if (hex.size() == 3 || hex.size() == 4) {
        // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and f becomes 255.
        for (std::size_t i = 0; i < hex.size(); ++i) v[i] = nib(hex[i]) * 17;
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (std::size_t i = 0; i < hex.size() / 2; ++i) v[i] = nib(hex[2 * i]) * 16 + nib(hex[2 * i + 1]);
    } else {
        return false;
    }
    // The output is written only on success; every failing path leaves the caller's colour
    // untouched.
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

// Gives the same result as q * v * inverse(q) for a unit quaternion, with two cross products
// instead of two full quaternion products.
Vec3 Quat::operator*(const Vec3& v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of almost no length has no direction to keep, so it becomes the identity
    // instead of dividing by zero.
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Identity();
}

Quat Quat::AngleAxis(float deg, const Vec3& axis) {
    Vec3 a = axis.Normalized();
    // A quaternion holds half the turn: 90 degrees about Y gives y = sin 45 and w = cos 45, both
    // about 0.707.
    float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts on a vector first, hence roll, then pitch, then yaw.
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Y * X * Z.
    const Quat q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // With pitch at about 90 degrees up or down, yaw and roll turn about the same axis. Roll is
    // set to 0 and yaw carries the whole turn.
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRad2Deg;
    }
    // Brings -90 to 270. A tiny negative angle plus 360 can round to exactly 360, so that case
    // returns 0 to stay below the upper bound.
    auto wrap = [](float a) { a = std::fmod(a, 360.0f); if (a < 0) a += 360.0f; return a >= 360.0f ? 0.0f : a; };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-10f) return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r.SqrLength() < 1e-10f) r = Vec3::Cross(Vec3::Forward(), f).Normalized();  // forward parallel to up
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch takes the root for a component that is large enough to divide by; s is four
    // times that component. The identity has trace 3, so s = 4 and w = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& bIn, float t) {
    t = Clamp01(t);
    Quat b = bIn;
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one when the dot product is negative takes the
    // shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Nearly equal rotations make sin(th) close to 0, so a normalized linear blend replaces the
    // division by it.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.Normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // Close to 1, acos magnifies rounding noise, so rotations less than about 0.16 degrees apart
    // count as equal.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDeg) {
    float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    // For 90 degrees apart and maxDeg 30, t is 1/3; the cap at 1 prevents overshooting. The early
    // return above avoids dividing by zero.
    return Slerp(from, to, std::min(1.0f, maxDeg / angle));
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // Only a projection changes w; affine matrices leave it at 1 and skip the divide, as does a w
    // too near 0.
    if (std::fabs(r.w) > 1e-12f && r.w != 1.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}

Vec3 Mat4::MultiplyVector(const Vec3& v) const {
    // With w = 0 the translation column drops out, so directions turn and scale but do not move.
    Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::Translate(const Vec3& t) {
    Mat4 r;
    r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
    // The columns are the scaled axes after rotation, so scale acts first, then rotation, then
    // translation.
    Vec3 cx = q * Vec3{s.x, 0, 0}, cy = q * Vec3{0, s.y, 0}, cz = q * Vec3{0, 0, s.z};
    Mat4 r;
    r.m[0][0] = cx.x; r.m[0][1] = cx.y; r.m[0][2] = cx.z;
    r.m[1][0] = cy.x; r.m[1][1] = cy.y; r.m[1][2] = cy.z;
    r.m[2][0] = cz.x; r.m[2][1] = cz.y; r.m[2][2] = cz.z;
    r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    r.m[0][0] = t / aspect; r.m[1][1] = t;
    // Copies view z into clip w for the later divide. With n = 1 and f = 3 the terms are 2 and -3:
    // z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
    r.m[2][2] = (f + n) / (f - n); r.m[2][3] = 1.0f;
    r.m[3][2] = -2.0f * f * n / (f - n); r.m[3][3] = 0.0f;
    return r;
}

Mat4 Mat4::Orthographic(float halfHeight, float aspect, float n, float f) {
    Mat4 r;
    r.m[0][0] = 1.0f / (halfHeight * aspect); r.m[1][1] = 1.0f / halfHeight;
    // With n = 1 and f = 3, clip z is z - 2, so 1 maps to -1 and 3 to 1; w stays 1.
    r.m[2][2] = 2.0f / (f - n); r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::Inverse() const {
    // Gauss-Jordan on a copy; matrices here are well-conditioned transforms and projections.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) { a[r][c] = m[c][r]; a[r][c + 4] = r == c ? 1.0f : 0.0f; }
    for (int c = 0; c < 4; ++c) {
        int p = c;
        // Picking the largest remaining entry as pivot limits rounding error and avoids a zero on
        // the diagonal.
        for (int r = c + 1; r < 4; ++r) if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        // A singular matrix yields the identity, with no other sign of failure to the caller.
        if (std::fabs(a[p][c]) < 1e-20f) return Mat4{};
        if (p != c) for (int k = 0; k < 8; ++k) std::swap(a[p][k], a[c][k]);
        float d = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            float f = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[c][r] = a[r][c + 4];
    return out;
}

}  // namespace Engine
