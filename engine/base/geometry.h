/*
 * Plain value types for 2D positions, areas, transforms and colours, passed by copy and holding no
 * resources. A rectangle is built from a point and a size, and a transform maps points to points.
 */
#pragma once

#include <cstdint>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Compares floats exactly, so results reached by different sums may differ.
  bool operator==(const Vec2&) const = default;
};

struct Size {
  float width = 0, height = 0;
  Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  bool operator==(const Size&) const = default;
};

// Stored as a corner and a size, and nothing here normalises a negative size: maxX() is then below
// minX() and containsPoint() finds no point.
struct Rect {
  Vec2 origin;
  Size size;
  Rect() = default;
  Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  float minX() const { return origin.x; }
  float maxX() const { return origin.x + size.width; }
  float minY() const { return origin.y; }
  float maxY() const { return origin.y + size.height; }
  // Edges count as inside, as hit tests expect.
  bool containsPoint(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
  Rect unionWith(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  // The defaults form the identity. With a = d = 2 and tx = 10, the point (3, 4) maps to (16, 8).
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Affine identity() { return {}; }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Returns this * o: apply o first, then this.
  Affine operator*(const Affine& o) const;
  Affine inverse() const;
  Rect applyToRect(const Rect& r) const;
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Color3B&) const = default;
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color4B&) const = default;
};

// Full intensity is 1 here, against 255 in the byte colours.
struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace eng
