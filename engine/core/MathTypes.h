// Value types of the math interface. Matrices are row-major and used with
// row vectors: a point p is transformed as (p, 1) x M; rows 0 to 2 are the
// X, Y and Z axes and indices 12, 13, 14 the translation.
#pragma once

#include "engine/core/Types.h"

struct CVector2 {
  f32 x, y;
};

struct CVector3 {
  f32 x, y, z;
  CVector3& Set(f32 nx, f32 ny, f32 nz) {
    x = nx;
    y = ny;
    z = nz;
    return *this;
  }
};

// Also the coefficients a, b, c, d of a half-space a x + b y + c z + d.
struct CVector4 {
  f32 x, y, z, w;
  CVector4& Set(f32 nx, f32 ny, f32 nz, f32 nw) {
    x = nx;
    y = ny;
    z = nz;
    w = nw;
    return *this;
  }
};

struct CMatrix {
  f32 m[16];  // element (row, column) at 4 x row + column
};

// Alpha in bits 24 to 31, then red, green, blue.
using ColorARGB = u32;

inline constexpr ColorARGB MakeARGB(i32 a, i32 r, i32 g, i32 b) {
  return (static_cast<u32>(a & 0xFF) << 24) | (static_cast<u32>(r & 0xFF) << 16) |
         (static_cast<u32>(g & 0xFF) << 8) | static_cast<u32>(b & 0xFF);
}
