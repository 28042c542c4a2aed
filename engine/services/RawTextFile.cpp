/*
 * Reads a text table from a stream: a ten-byte header, the characters, then 16-bit offsets into
 * them. ReadRawTextTable gets both arrays through ReadUnits and checks them before handing them
 * over. ReadRawTextResource wraps this with opening and closing the file.
 */
#include "engine/services/RawTextFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/DataStream.h"
#include "engine/services/ServiceAccess.h"

namespace {

constexpr u32 kChunkUnits = 16384;  // characters read per call

// The top byte is widened to unsigned before the shift, since 0x80 and above would not fit a
// signed int.
u32 Le32(const u8* b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<u32>(b[3]) << 24); }

// count 16-bit units, with extra zero units after them. Capacity doubles
// from one chunk, so memory follows what was really read.
template <class Unit>
std::unique_ptr<Unit[]> ReadUnits(CDataStream* stream, u32 count, u32 extra, bool* outOfMemory) {
  *outOfMemory = false;
  // 64 bits keep count + extra from wrapping when count is 0xFFFFFFFF.
  const u64 wanted = static_cast<u64>(count) + extra;
  u64 capacity = std::min<u64>(wanted, kChunkUnits + extra);
  std::unique_ptr<Unit[]> units(new (std::nothrow) Unit[capacity]);
  if (!units) {
    *outOfMemory = true;
    return nullptr;
  }
  u8 bytes[kChunkUnits * 2];
  u64 done = 0;
  while (done < count) {
    const u32 n = static_cast<u32>(std::min<u64>(kChunkUnits, count - done));
    if (!stream->Read(bytes, 1, n * 2)) return nullptr;
    if (done + n + extra > capacity) {
      // For 40000 characters and one extra zero the capacity goes 16385, 32770, then 40001, where
      // wanted caps it.
      const u64 grown = std::min<u64>(wanted, std::max<u64>(capacity * 2, done + n + extra));
      std::unique_ptr<Unit[]> larger(new (std::nothrow) Unit[grown]);
      if (!larger) {
        *outOfMemory = true;
        return nullptr;
      }
      std::copy(units.get(), units.get() + done, larger.get());
      units = std::move(larger);
      capacity = grown;
    }
    // Bytes are joined low first, so the result does not depend on the machine's byte order.
    for (u32 i = 0; i < n; ++i) units[done + i] = static_cast<Unit>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    done += n;
  }
  for (u32 i = 0; i < extra; ++i) units[count + i] = 0;
  return units;
}

}  // namespace

bool ReadRawTextHeader(CDataStream* stream, RawTextHeader* out) {
  u8 b[10];
  if (!stream || !out || !stream->Read(b, 1, sizeof b)) return false;
  // Bytes 0 and 5 must both be 2; each stands before one of the two 32-bit counts.
  if (b[0] != 2 || b[5] != 2) return false;
  out->m_TextLength = Le32(b + 1);
  out->m_EntryCount = Le32(b + 6);
  return true;
}

std::unique_ptr<char16_t[]> ReadRawTextUnits(CDataStream* stream, u32 count) {
  bool outOfMemory;
  return stream ? ReadUnits<char16_t>(stream, count, 1, &outOfMemory) : nullptr;
}

Result ReadRawTextTable(CDataStream* stream, RawTextTable* out) {
  if (!out) return eFailed;
  *out = RawTextTable{};
  RawTextHeader header;
  if (!ReadRawTextHeader(stream, &header)) return eFailed;
  const u32 t = header.m_TextLength, n = header.m_EntryCount;
  // A table without entries succeeds and stays empty; its text is not read.
  if (n == 0) return eOK;
  if (t == 0) return eFailed;  // entries with no text to point into

  bool outOfMemory;
  std::unique_ptr<char16_t[]> text = ReadUnits<char16_t>(stream, t, 1, &outOfMemory);
  if (!text) return outOfMemory ? eOutOfMemory : eFailed;
  std::unique_ptr<u16[]> offsets = ReadUnits<u16>(stream, n, 0, &outOfMemory);
  if (!offsets) return outOfMemory ? eOutOfMemory : eFailed;
  // This final zero, with each offset below t, guarantees that every entry ends inside the text.
  if (text[t - 1] != 0) return eFailed;  // the last entry would run past the text
  for (u32 i = 0; i < n; ++i)
    if (offsets[i] >= t) return eFailed;

  // The arrays move only after all checks, so a failure leaves the caller an empty table.
  out->m_pText = std::move(text);
  out->m_pOffsets = std::move(offsets);
  out->m_TextLength = t;
  out->m_EntryCount = n;
  return eOK;
}

Result ReadRawTextResource(const SharedInfos* shared, const ResourceAccess& files, const char16_t* name, i32 where,
                           const char16_t* operation, RawTextTable* out) {
  CDataStream* stream = OpenServiceFile(shared, files, name, where, operation);
  if (!stream) return eFailed;
  const Result r = ReadRawTextTable(stream, out);
  // The stream is closed whether or not the table was good.
  CloseResource(stream);
  return r;
}
