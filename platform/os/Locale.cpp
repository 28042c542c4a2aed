#include "platform/os/Locale.h"

#include <cstdlib>
#include <cstring>

uint16_t OsDefaultLanguageId() {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  const char* value = nullptr;
  for (const char* n : names) {
    value = std::getenv(n);
    if (value && *value) break;
  }
  struct Language {
    const char* code;
    uint16_t primary;
  };
  static const Language table[] = {
      {"en", 0x09}, {"fr", 0x0C}, {"de", 0x07}, {"es", 0x0A}, {"it", 0x10}, {"nl", 0x13},
      {"pt", 0x16}, {"ru", 0x19}, {"ja", 0x11}, {"zh", 0x04}, {"ko", 0x12}, {"pl", 0x15},
      {"sv", 0x1D}, {"da", 0x06}, {"fi", 0x0B}, {"nb", 0x14}, {"no", 0x14}, {"cs", 0x05},
      {"tr", 0x1F}, {"el", 0x08}, {"hu", 0x0E},
  };
  const uint16_t english = 0x0409;
  if (!value || std::strlen(value) < 2) return english;
  for (const Language& l : table)
    if (value[0] == l.code[0] && value[1] == l.code[1]) return static_cast<uint16_t>((1 << 10) | l.primary);
  return english;
}

locale_t OsCLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}
