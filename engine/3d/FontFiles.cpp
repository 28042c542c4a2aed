/*
 * Decodes the two font description files from a byte stream, building numbers from little-endian
 * bytes so that neither the machine's byte order nor struct padding matters. Small field readers
 * feed the rectangle and header readers, which both public readers share. The public readers fill
 * locals and hand them over only after the last read succeeded, so a short file leaves the
 * caller's data as it was, though the stream has moved on.
 */
#include "engine/3d/FontFiles.h"

#include <cstring>
#include <utility>

#include "engine/core/DataStream.h"

namespace {

bool ReadU16(CDataStream* s, u16* v) {
  u8 b[2];
  if (!s->Read(b, 1, 2)) return false;
  *v = static_cast<u16>(b[0] | b[1] << 8);
  return true;
}

bool ReadU32(CDataStream* s, u32* v) {
  u8 b[4];
  if (!s->Read(b, 1, 4)) return false;
  *v = static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16 | static_cast<u32>(b[3]) << 24;
  return true;
}

bool ReadF32(CDataStream* s, f32* v) {
  u32 bits;
  if (!ReadU32(s, &bits)) return false;
  // The bits are copied, not converted: 0x3F800000 becomes 1.0, not 1065353216.
  std::memcpy(v, &bits, 4);
  return true;
}

bool ReadRect(CDataStream* s, GlyphRect* r) {
  return ReadF32(s, &r->u0) && ReadF32(s, &r->v0) && ReadF32(s, &r->u1) && ReadF32(s, &r->v1);
}

bool ReadHeader(CDataStream* s, GlyphHeader* h) {
  u8 b[4];  // char size and three bytes of padding
  if (!s->Read(b, 1, 4)) return false;
  h->m_CharSize = b[0];
  return ReadF32(s, &h->m_TextureWidth) && ReadF32(s, &h->m_TextureHeight);
}

}  // namespace

Result ReadGlyphRecords(CDataStream* stream, GlyphRect* rects, GlyphHeader* header) {
  GlyphRect read[kGlyphsPerPage];
  for (GlyphRect& r : read) {
    if (!ReadRect(stream, &r)) return eFailed;
  }
  GlyphHeader h{};
  if (!ReadHeader(stream, &h)) return eFailed;
  constexpr u32 kFirstCode = 32;
  // Record 0 is code 32, so 'A' (65) comes from record 33 and code 255 from record 223. Slots 0 to
  // 31 are not touched; records 224 to 255 were read only to bring the stream to the header.
  for (u32 i = 0; i + kFirstCode < kGlyphsPerPage; ++i) rects[i + kFirstCode] = read[i];
  *header = h;
  return eOK;
}

Result ReadCharsetFile(CDataStream* stream, CharsetData* out) {
  u16 version = 0;
  if (!ReadU16(stream, &version) || version != kCharsetFileVersion) return eFailed;
  u32 pageCount = 0;
  CharsetData data;
  if (!ReadU32(stream, &pageCount) || !ReadU32(stream, &data.m_TextureCount)) return eFailed;
  // Checked before the resizes, so a damaged count cannot ask for more than 256 x 256 rects, 1 MiB
  // at 16 bytes each.
  if (pageCount > kMaxCharsetPages) return eFailed;

  data.m_Pages.resize(pageCount);
  for (CharsetPage& page : data.m_Pages) {
    u32 remapCount = 0;
    if (!ReadU32(stream, &page.m_FirstWord) || !ReadU32(stream, &page.m_SecondWord) || !ReadU32(stream, &remapCount)) {
      return eFailed;
    }
    // Only the first 256 entries can ever be used (one per code of the page);
    // the rest is read past, so a huge count costs the stream's length at most.
    const u32 kept = remapCount < kGlyphsPerPage ? remapCount : kGlyphsPerPage;
    page.m_Remap.resize(kept);
    for (u32 i = 0; i < remapCount; ++i) {
      u16 code;
      if (!ReadU16(stream, &code)) return eFailed;
      if (i < kept) page.m_Remap[i] = code;
    }
  }
  data.m_Rects.resize(static_cast<size_t>(pageCount) * kGlyphsPerPage);
  for (GlyphRect& r : data.m_Rects) {
    if (!ReadRect(stream, &r)) return eFailed;
  }
  data.m_Headers.resize(pageCount);
  for (GlyphHeader& h : data.m_Headers) {
    if (!ReadHeader(stream, &h)) return eFailed;
  }
  *out = std::move(data);
  return eOK;
}
