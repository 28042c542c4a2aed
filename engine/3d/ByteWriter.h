// A growing block of bytes for a file or a child process's answer:
// little-endian words (big-endian when asked to swap). A write that finds
// no memory is dropped and the writer keeps that failure, so a whole
// sequence of writes is checked once at its end.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/Allocate.h"
#include "engine/core/Types.h"

class CByteWriter {
 public:
  explicit CByteWriter(bool swap) : m_Swap(swap) {}

  void Reserve(size_t n) { Keep(VectorReserve(m_Bytes, n)); }
  void U32(u32 v) {
    if (m_Swap) v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    const u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
    Bytes(b, 4);
  }
  void U16(u32 v) {
    const u8 b[2] = {m_Swap ? u8(v >> 8) : u8(v), m_Swap ? u8(v) : u8(v >> 8)};
    Bytes(b, 2);
  }
  void F32(f32 f) {
    u32 bits;
    std::memcpy(&bits, &f, 4);
    U32(bits);
  }
  void Bytes(const void* p, size_t n) {
    if (Succeeded(m_Result)) Keep(VectorAppend(m_Bytes, static_cast<const u8*>(p), n));
  }

  // eOK, or eOutOfMemory when a write was dropped.
  Result GetResult() const { return m_Result; }
  const std::vector<u8>& GetBytes() const { return m_Bytes; }

 private:
  void Keep(Result r) {
    if (Failed(r)) m_Result = r;
  }

  std::vector<u8> m_Bytes;
  Result m_Result = eOK;
  bool m_Swap;
};
