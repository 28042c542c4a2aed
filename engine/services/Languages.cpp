#include "engine/services/Languages.h"

#include "platform/os/Locale.h"

namespace {

const char16_t* const kCodes[kLanguageCount] = {u"en", u"fr", u"es", u"de", u"it", u"jp",
                                                u"ch", u"ko", u"ru", u"nl", u"pt", u"sv"};

// The ids of a language: its primary number with the sub-languages from
// firstSub to lastSub (0 is the primary id alone).
struct LanguageIds {
  u16 m_Primary;
  u16 m_FirstSub, m_LastSub;
  i32 m_Index;
};

const LanguageIds kIds[] = {
    {0x0C, 0, 5, 1},  {0x0A, 0, 20, 2}, {0x07, 0, 5, 3}, {0x10, 0, 2, 4},  {0x11, 0, 1, 5},  {0x04, 0, 4, 6},
    {0x12, 0, 1, 7},  {0x19, 0, 1, 8},  {0x13, 1, 1, 9}, {0x16, 1, 2, 10}, {0x1D, 1, 2, 11},
};

// Characters of 0xA1 to 0xFF that the built-in table turns into spaces.
bool IsBlankedLatin1(u32 c) {
  switch (c) {
    case 0xA4: case 0xA6: case 0xA8: case 0xAA: case 0xAC: case 0xAD:
    case 0xAF: case 0xB4: case 0xB6: case 0xB7: case 0xB8:
      return true;
    default:
      return false;
  }
}

}  // namespace

const char16_t* LanguageCode(i32 index) { return index >= 0 && index < kLanguageCount ? kCodes[index] : nullptr; }

i32 LanguageIndexOfId(u16 languageId) {
  const u16 primary = languageId & 0x3FF, sub = languageId >> 10;
  for (const LanguageIds& l : kIds)
    if (l.m_Primary == primary && sub >= l.m_FirstSub && sub <= l.m_LastSub) return l.m_Index;
  return 0;
}

i32 GetSystemLanguageIndex() { return LanguageIndexOfId(OsDefaultLanguageId()); }

char16_t BuiltinSymbol(u32 c) {
  if (c >= 256) return 0;
  if (c == 0x0A || c == 0x0D) return static_cast<char16_t>(c);
  if ((c >= 0x21 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && !IsBlankedLatin1(c))) return static_cast<char16_t>(c);
  return u' ';
}
