/*
 * Passes each read through Raw, which alone touches the stream and refuses to once a failure is
 * recorded. Wider values are gathered in a local buffer and decoded from there, so their targets
 * stay unchanged when a read fails. Signed reads reuse the unsigned ones.
 */
#include "game/minigames/MiniGameFields.h"

#include <cstring>

#include "engine/3d/ByteReader.h"
#include "engine/core/DataStream.h"

bool CFieldReader::Raw(u8* out, u32 size) {
  if (!Ok()) return false;
  if (!m_pStream || !m_pStream->Read(out, 1, size)) return Fail(eFailed);
  return true;
}

bool CFieldReader::U8(u8* out) { return Raw(out, 1); }

bool CFieldReader::U16(u16* out) {
  u8 b[2];
  if (!Raw(b, 2)) return false;
  u32 v = 0;
  CByteReader(b, 2, false).U16(&v);
  *out = static_cast<u16>(v);
  return true;
}

bool CFieldReader::I16(i16* out) {
  u16 v = 0;
  if (!U16(&v)) return false;
  *out = static_cast<i16>(v);
  return true;
}

bool CFieldReader::U32(u32* out) {
  u8 b[4];
  if (!Raw(b, 4)) return false;
  CByteReader(b, 4, false).U32(out);
  return true;
}

bool CFieldReader::I32(i32* out) {
  u32 v = 0;
  if (!U32(&v)) return false;
  *out = static_cast<i32>(v);
  return true;
}

bool CFieldReader::F32(f32* out) {
  u8 b[4];
  if (!Raw(b, 4)) return false;
  CByteReader(b, 4, false).F32(out);
  return true;
}

// A size of zero leaves the stream alone and reports only whether earlier reads succeeded.
bool CFieldReader::Bytes(void* out, u32 size) { return size == 0 ? Ok() : Raw(static_cast<u8*>(out), size); }

bool CFieldReader::Name(char* out) {
  if (!Raw(reinterpret_cast<u8*>(out), kMaxPath)) return false;
  return std::memchr(out, 0, kMaxPath) ? true : Fail(eFailed);
}

bool CFieldReader::Fail(Result why) {
  // The first reason is kept, so a later failure cannot hide the original cause.
  if (Ok()) m_Result = why;
  return false;
}
