// Little-endian words appended to a byte string, for the writers of the
// file formats the engine reads field by field.
#pragma once

#include <cstring>
#include <string>

#include "engine/core/Types.h"

inline void AppendLe16(std::string* out, u32 v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>((v >> 8) & 0xFF));
}

inline void AppendLe32(std::string* out, u32 v) {
  AppendLe16(out, v & 0xFFFF);
  AppendLe16(out, v >> 16);
}

inline void AppendF32(std::string* out, f32 v) {
  u32 bits;
  std::memcpy(&bits, &v, 4);
  AppendLe32(out, bits);
}
