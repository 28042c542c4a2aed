/*
 * Joins the entries into one text, noting the character position where each starts, and serialises
 * header, text and offsets in that order.
 */
#include "tools/RawTextWriter.h"

#include "tools/ByteAppend.h"

std::string RawTextFileBytes(u8 charSize, u32 textLength, u8 offsetSize, u32 entryCount, const std::u16string& text,
                             const std::vector<u16>& offsets) {
  std::string out;
  out.reserve(10 + 2 * (text.size() + offsets.size()));
  out.push_back(static_cast<char>(charSize));
  AppendLe32(&out, textLength);
  out.push_back(static_cast<char>(offsetSize));
  AppendLe32(&out, entryCount);
  for (char16_t c : text) AppendLe16(&out, c);
  for (u16 o : offsets) AppendLe16(&out, o);
  return out;
}

bool BuildRawTextFile(const std::vector<std::u16string>& entries, std::string* out) {
  std::u16string text;
  std::vector<u16> offsets;
  for (const std::u16string& e : entries) {
    // Tested before appending, so an entry may start at 65535 and run past it; only a further
    // entry then fails.
    if (text.size() > 0xFFFF) return false;
    offsets.push_back(static_cast<u16>(text.size()));
    text += e;
    text.push_back(0);
  }
  *out = RawTextFileBytes(2, static_cast<u32>(text.size()), 2, static_cast<u32>(offsets.size()), text, offsets);
  return true;
}
