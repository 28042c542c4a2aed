// Writes ".ucs2.raw" text tables in the layout the engine's string files,
// symbol file and sound list are read in: a header of character size 2,
// text length, offset size 2 and entry count, the UCS-2 text, then the
// 16-bit offsets, all little-endian.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Types.h"

// The bytes of a table whose entries lie back to back, each ending with a
// NUL. False (out untouched) when an entry would start past what a 16-bit
// offset reaches.
bool BuildRawTextFile(const std::vector<std::u16string>& entries, std::string* out);

// The bytes of a table as given, field by field, for files that break the
// rules on purpose.
std::string RawTextFileBytes(u8 charSize, u32 textLength, u8 offsetSize, u32 entryCount, const std::u16string& text,
                             const std::vector<u16>& offsets);
