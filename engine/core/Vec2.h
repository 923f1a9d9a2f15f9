/*
 * Gives positions, directions and colours as plain value types whose arithmetic works component by
 * component. Lengths, unit vectors and rotation build on that arithmetic: a distance is the length
 * of a difference, and an angle becomes a direction by rotating the +x unit vector. Angles come in
 * as degrees and are turned into radians just before the trigonometry.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or direction in world units (or pixels, for the interface).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares both floats exactly, so points reached by different sums may differ in the last
    // bit; compare a distance where rounding matters.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    Vec2 normalized() const {
        float l = length();
        // (3, 4) has length 5 and gives (0.6, 0.8). A vector of length 1e-6 or less gives (0, 0)
        // rather than a huge or undefined quotient, so callers must expect a zero direction.
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Rotates counter-clockwise by `degrees`.
    Vec2 rotated(float degrees) const {
        float r = degrees * kDegToRad;
        float c = std::cos(r), s = std::sin(r);
        // For 90 degrees c is about 0 and s is 1, so (1, 0) becomes (0, 1). That looks
        // counter-clockwise where y points up.
        return {x * c - y * s, x * s + y * c};
    }
    // Unit vector pointing `degrees` counter-clockwise from +x.
    static Vec2 fromAngle(float degrees) { return Vec2{1.0f, 0.0f}.rotated(degrees); }

    static constexpr float kDegToRad = 0.017453292519943295f;
    static constexpr float kRadToDeg = 57.29577951308232f;
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

// The engine's 3D point: only used where callers speak of viewport coordinates with a z.
struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can be passed where a Vec3 is wanted; the way back is the explicit xy(),
    // which drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec2 xy() const { return {x, y}; }
};

// RGBA colour, each channel 0 to 1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
