// The one vertex layout of the four vertex formats: bytes per vertex and the
// byte offset of every field, little-endian and tightly packed, the same for
// the null renderer and every renderer module. Also VertexCodecARGB, the
// memory form of the data model (colour as the u32 ARGB, texture coordinates
// as given), which the null renderer keeps; a renderer that stores colours or
// texture coordinates in another form brings a codec of its own to
// C3DObjectVertices (ObjectVertices.h). Plain data; nobody owns anything here.
#pragma once

#include <cstring>

#include "engine/3d/ObjectTypes.h"
#include "engine/core/MathTypes.h"

// Byte offsets of the fields of one vertex format; -1 where it has none.
struct VertexLayout {
  u32 stride;  // bytes per vertex; 0 for no format
  i32 position, normal, color, specular, uv0, uv1;
};

constexpr VertexLayout VertexLayoutOf(EVertexFormat format) {
  switch (format) {
    case eFormatNormalTex1: return {40, 0, 12, 24, 28, 32, -1};
    case eFormatNormalTex2: return {48, 0, 12, 24, 28, 32, 40};
    case eFormatPoint: return {16, 0, -1, 12, -1, -1, -1};
    case eFormatColorTex: return {24, 0, -1, 12, -1, 16, -1};
    default: return {0, -1, -1, -1, -1, -1, -1};
  }
}

// A codec gives the memory form of the two fields whose form a renderer
// chooses: StoreColor/LoadColor of the 4-byte colour field and
// StoreUV/LoadUV of an 8-byte texture-coordinate field. Positions, normals
// and the specular colour are stored as they stand by every renderer.
struct VertexCodecARGB {
  static void StoreColor(u8* field, ColorARGB color) { std::memcpy(field, &color, 4); }
  static ColorARGB LoadColor(const u8* field) {
    ColorARGB color;
    std::memcpy(&color, field, 4);
    return color;
  }
  static void StoreUV(u8* field, const CVector2& uv) { std::memcpy(field, &uv, 8); }
  static CVector2 LoadUV(const u8* field) {
    CVector2 uv;
    std::memcpy(&uv, field, 8);
    return uv;
  }
};
