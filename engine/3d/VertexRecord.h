// The one fact of the vertex layout that code outside the renderers relies
// on: every vertex format begins with the position, three floats stored as
// they stand, so a record of the array a mesh lends (GetVertexData) can be
// read for its position, or copied whole and given another position. Every
// format is also a whole number of 4-byte fields, which the copy uses.
#pragma once

#include <cstring>

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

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
