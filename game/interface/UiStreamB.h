// The one field the hint's and the stars' construction files hold after
// their header: a little-endian i32, read through the stream the world's
// raw-file opener leaves after the header.
#pragma once

#include "engine/3d/ByteReader.h"
#include "engine/core/DataStream.h"
#include "engine/core/Types.h"

// False (and out unchanged) when the stream ends first.
inline bool ReadRawI32(CDataStream* stream, i32* out) {
  u8 bytes[4];
  if (!stream || !stream->Read(bytes, 1, 4)) return false;
  CByteReader reader(bytes, sizeof bytes, false);
  u32 value = 0;
  reader.U32(&value);
  *out = static_cast<i32>(value);
  return true;
}
