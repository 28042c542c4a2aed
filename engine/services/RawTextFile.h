// The layout of every ".ucs2.raw" text table (string files, the symbol
// file, the sound list, credits and the more-games texts), little-endian:
//   u8 character size (2), u32 T text length in characters,
//   u8 offset size (2), u32 N number of entries,
//   T UCS-2 characters, then N u16 offsets in characters from the start.
// Entry i is the NUL-terminated string at offset i. Nothing read is trusted:
// a count is only believed as far as the stream really holds it.
#pragma once

#include <memory>

#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CDataStream;
struct ResourceAccess;
struct SharedInfos;

struct RawTextHeader {
  u32 m_TextLength = 0;  // T
  u32 m_EntryCount = 0;  // N
};

// A table read whole. When N is 0 nothing after the header is read and
// the table is empty; otherwise every offset lies inside the text and the
// text ends with a NUL, so every entry ends inside it.
struct RawTextTable {
  std::unique_ptr<char16_t[]> m_pText;  // T characters and a terminator; null when empty
  std::unique_ptr<u16[]> m_pOffsets;    // N offsets; null when empty
  u32 m_TextLength = 0;                 // 0 when empty
  u32 m_EntryCount = 0;
};

// False for a short read or a character or offset size other than 2.
bool ReadRawTextHeader(CDataStream* stream, RawTextHeader* out);

// count characters into a new array of count + 1, terminated. The array
// grows only as the stream delivers, so a count the stream does not hold
// costs no more than what it held. Null on a short read or out of memory.
std::unique_ptr<char16_t[]> ReadRawTextUnits(CDataStream* stream, u32 count);

// Header and body of a string table. eFailed for a short read, wrong sizes,
// entries but no text, an offset outside the text or a text that does not
// end with a NUL; eOutOfMemory when the arrays cannot be made. out is left
// empty on failure.
Result ReadRawTextTable(CDataStream* stream, RawTextTable* out);

// Opens a data file (OpenServiceFile), reads it as a table and closes it.
// eFailed when it is missing or malformed, eOutOfMemory as above.
Result ReadRawTextResource(const SharedInfos* shared, const ResourceAccess& files, const char16_t* name, i32 where,
                           const char16_t* operation, RawTextTable* out);
