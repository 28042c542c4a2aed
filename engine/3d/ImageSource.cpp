/*
 * Both source forms share one byte budget: ReadSome clamps a request to what is left and advances
 * the offset by what arrived.
 */
#include <cstring>

#include "engine/3d/ImageReaders.h"

ImageSource ImageSource::FromMemory(const void* data, u32 size) {
  ImageSource s;
  s.m_pData = static_cast<const u8*>(data);
  // A null block gets size 0, so reads stop before the pointer is used.
  s.m_Size = data ? size : 0;
  return s;
}

ImageSource ImageSource::FromFile(std::FILE* file, u32 size) {
  ImageSource s;
  s.m_File = file;
  s.m_Size = file ? size : 0;
  return s;
}

u32 ImageSource::ReadSome(void* dst, u32 n) {
  if (n > Remaining()) n = Remaining();
  if (n == 0) return 0;
  u32 got = 0;
  if (m_pData) {
    std::memcpy(dst, m_pData + m_Offset, n);
    got = n;
  } else if (m_File) {
    got = static_cast<u32>(std::fread(dst, 1, n, m_File));
  }
  m_Offset += got;
  return got;
}

bool ImageSource::Read(void* dst, u32 n) {
  if (n > Remaining()) return false;
  return ReadSome(dst, n) == n;
}
