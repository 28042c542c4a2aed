// A cursor over a block of bytes read from a file or a child process:
// little-endian words (big-endian when asked to swap). Every read past the
// end fails and leaves the cursor where it was.
#pragma once

#include <cstddef>
#include <cstring>

#include "engine/core/Types.h"

class CByteReader {
 public:
  CByteReader(const u8* data, size_t size, bool swap) : m_p(data), m_End(data + size), m_Swap(swap) {}

  size_t Remaining() const { return static_cast<size_t>(m_End - m_p); }
  bool Skip(size_t n) {
    if (Remaining() < n) return false;
    m_p += n;
    return true;
  }
  bool U32(u32* out) {
    if (Remaining() < 4) return false;
    *out = m_Swap ? (u32(m_p[0]) << 24 | u32(m_p[1]) << 16 | u32(m_p[2]) << 8 | m_p[3])
                  : (u32(m_p[0]) | u32(m_p[1]) << 8 | u32(m_p[2]) << 16 | u32(m_p[3]) << 24);
    m_p += 4;
    return true;
  }
  bool U16(u32* out) {
    if (Remaining() < 2) return false;
    *out = m_Swap ? (u32(m_p[0]) << 8 | m_p[1]) : (u32(m_p[0]) | u32(m_p[1]) << 8);
    m_p += 2;
    return true;
  }
  bool F32(f32* out) {
    u32 bits;
    if (!U32(&bits)) return false;
    std::memcpy(out, &bits, 4);
    return true;
  }
  // The next n bytes, as they stand, and the cursor past them; null (and
  // the cursor unmoved) when fewer remain.
  const u8* Take(size_t n) {
    if (Remaining() < n) return nullptr;
    const u8* p = m_p;
    m_p += n;
    return p;
  }
  bool Bytes(void* out, size_t n) {
    if (Remaining() < n) return false;
    std::memcpy(out, m_p, n);
    m_p += n;
    return true;
  }

 private:
  const u8* m_p;
  const u8* m_End;
  bool m_Swap;
};
