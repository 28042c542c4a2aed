// The one vertex layout of the four vertex formats: bytes per vertex and the
// byte offset of every field, little-endian and tightly packed, the same for
// the null renderer and every renderer module. Every format begins with the
// position, three floats stored as they stand, so a record of the array a
// mesh lends (GetVertexData) can be read for its position, or copied whole
// and given another position; every format is a whole number of 4-byte
// fields. Also VertexCodecARGB, the memory form of the data model (colour
// as the u32 ARGB, texture coordinates as given), which the null renderer
// keeps; a renderer that stores colours or texture coordinates in another
// form brings a codec of its own to C3DObjectVertices (ObjectVertices.h).
// And VertexSource, vertices in the data model's form field by field, which
// a mesh takes in blocks (C3DObject::SetVertices). Plain data; nobody owns
// anything here.
#pragma once

#include <cstring>

#include "engine/3d/ObjectTypes.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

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

// ------------------------------------------------------- the position rule

inline constexpr u32 kVertexPositionBytes = 12;  // at the start of every record

inline CVector3 ReadVertexPosition(const u8* record) {
  CVector3 p;
  std::memcpy(&p, record, sizeof p);
  return p;
}

inline void WriteVertexPosition(u8* record, f32 x, f32 y, f32 z) {
  const f32 p[3] = {x, y, z};
  std::memcpy(record, p, sizeof p);
}

// count records of stride bytes. A general copy of so few bytes pays a
// start-up cost, so the copy goes in fixed-size steps: whole records for
// the 24-byte screen format, the most copied, and 4-byte fields otherwise.
inline void CopyVertexRecords(u8* to, const u8* from, u32 count, u32 stride) {
  constexpr u32 kScreenStride = 24;
  if (stride == kScreenStride) {
    for (u32 i = 0; i < count; ++i) std::memcpy(to + i * kScreenStride, from + i * kScreenStride, kScreenStride);
    return;
  }
  for (u32 i = 0; i + 4 <= count * stride; i += 4) std::memcpy(to + i, from + i, 4);
}

// ------------------------------------------------------------ the codec

// A codec gives the memory form of the two fields whose form a renderer
// chooses: StoreColor/LoadColor of the 4-byte colour field and
// StoreUV/LoadUV of an 8-byte texture-coordinate field. Positions, normals
// and the specular colour are stored as they stand by every renderer.
// kDataModelForm: the codec stores both as the data model has them, so
// vertices copied in that form need no conversion.
struct VertexCodecARGB {
  static constexpr bool kDataModelForm = true;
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

// ------------------------------------------------------ vertices in blocks

// One field of a run of vertices: its first element and the bytes from
// one vertex's element to the next; null data for a field the run lacks.
struct VertexField {
  const u8* data = nullptr;
  u32 stride = 0;
};

// A run of vertices in the data model's form (positions and normals as
// three floats, colours as u32 ARGB words, texture coordinates as given),
// field by field, so that one interleaved block (a model file's vertex
// table) and separate arrays (the model builder's) are both sources.
struct VertexSource {
  VertexField position, normal, color, specular, uv0, uv1;
};

// The fields of an interleaved block of records in the given layout.
constexpr VertexSource VertexSourceOf(const u8* block, const VertexLayout& layout) {
  auto field = [&](i32 offset) {
    return offset < 0 ? VertexField{} : VertexField{block + offset, layout.stride};
  };
  return {field(layout.position), field(layout.normal), field(layout.color),
          field(layout.specular), field(layout.uv0),    field(layout.uv1)};
}

namespace vertex_detail {

template <u32 N>
inline void PutField(u8* to, const VertexField& from, size_t i) {
  if (from.data) {
    std::memcpy(to, from.data + i * from.stride, N);
  } else {
    std::memset(to, 0, N);
  }
}

// Whether the source is one block of records in the layout itself: every
// field of the layout at its own offset from the position, at its stride.
inline bool IsBlockOf(const VertexSource& from, const VertexLayout& layout) {
  const u8* base = from.position.data;
  if (!base || layout.position != 0) return false;
  const auto same = [&](const VertexField& f, i32 offset) {
    return offset < 0 || (f.data == base + offset && f.stride == layout.stride);
  };
  return same(from.position, layout.position) && same(from.normal, layout.normal) &&
         same(from.color, layout.color) && same(from.specular, layout.specular) &&
         same(from.uv0, layout.uv0) && same(from.uv1, layout.uv1);
}

}  // namespace vertex_detail

// Writes count records of the layout from the source in the data model's
// form: every field the layout has, zero where the source lacks it, and
// the second texture coordinates from the first where the source has only
// one set (a vertex written whole gets (u, v) in both). A source that is a
// block in the layout itself is copied whole.
inline void CopyVertexFields(u8* to, const VertexLayout& layout, const VertexSource& from, u32 count) {
  using vertex_detail::PutField;
  if (vertex_detail::IsBlockOf(from, layout)) {
    std::memcpy(to, from.position.data, static_cast<size_t>(count) * layout.stride);
    return;
  }
  const VertexField uv1 = from.uv1.data ? from.uv1 : from.uv0;
  for (size_t i = 0; i < count; ++i, to += layout.stride) {
    if (layout.position >= 0) PutField<12>(to + layout.position, from.position, i);
    if (layout.normal >= 0) PutField<12>(to + layout.normal, from.normal, i);
    if (layout.color >= 0) PutField<4>(to + layout.color, from.color, i);
    if (layout.specular >= 0) PutField<4>(to + layout.specular, from.specular, i);
    if (layout.uv0 >= 0) PutField<8>(to + layout.uv0, from.uv0, i);
    if (layout.uv1 >= 0) PutField<8>(to + layout.uv1, uv1, i);
  }
}
