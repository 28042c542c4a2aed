/*
 * Turns a POSIX locale name into a Windows language id by two table lookups, first the language
 * and then its region. OsDefaultLanguageId picks the environment variable and leaves the parsing
 * to OsLanguageIdOfLocale. Whatever cannot be matched to a language ends as US English, so callers
 * get a usable id in every case.
 */
#include "platform/os/Locale.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Language {
  const char* code;
  uint16_t primary;
};

const Language kLanguages[] = {
    {"en", 0x09}, {"fr", 0x0C}, {"de", 0x07}, {"es", 0x0A}, {"it", 0x10}, {"nl", 0x13},
    {"pt", 0x16}, {"ru", 0x19}, {"ja", 0x11}, {"zh", 0x04}, {"ko", 0x12}, {"pl", 0x15},
    {"sv", 0x1D}, {"da", 0x06}, {"fi", 0x0B}, {"nb", 0x14}, {"no", 0x14}, {"cs", 0x05},
    {"tr", 0x1F}, {"el", 0x08}, {"hu", 0x0E},
};

// Windows sub-language numbers of the regions a language is spoken in.
struct Region {
  uint16_t primary;
  const char* region;
  uint16_t sub;
};

const Region kRegions[] = {
    {0x09, "US", 1}, {0x09, "GB", 2}, {0x09, "AU", 3}, {0x09, "CA", 4}, {0x09, "NZ", 5},
    {0x09, "IE", 6}, {0x09, "ZA", 7},
    {0x0C, "FR", 1}, {0x0C, "BE", 2}, {0x0C, "CA", 3}, {0x0C, "CH", 4}, {0x0C, "LU", 5},
    {0x0C, "MC", 6},
    {0x0A, "MX", 2}, {0x0A, "ES", 3}, {0x0A, "GT", 4}, {0x0A, "CR", 5}, {0x0A, "PA", 6},
    {0x0A, "DO", 7}, {0x0A, "VE", 8}, {0x0A, "CO", 9}, {0x0A, "PE", 10}, {0x0A, "AR", 11},
    {0x0A, "EC", 12}, {0x0A, "CL", 13}, {0x0A, "UY", 14}, {0x0A, "PY", 15}, {0x0A, "BO", 16},
    {0x0A, "SV", 17}, {0x0A, "HN", 18}, {0x0A, "NI", 19}, {0x0A, "PR", 20}, {0x0A, "US", 21},
    {0x07, "DE", 1}, {0x07, "CH", 2}, {0x07, "AT", 3}, {0x07, "LU", 4}, {0x07, "LI", 5},
    {0x10, "IT", 1}, {0x10, "CH", 2},
    {0x04, "TW", 1}, {0x04, "CN", 2}, {0x04, "HK", 3}, {0x04, "SG", 4}, {0x04, "MO", 5},
    {0x13, "NL", 1}, {0x13, "BE", 2},
    {0x16, "BR", 1}, {0x16, "PT", 2},
    {0x1D, "SE", 1}, {0x1D, "FI", 2},
};

constexpr uint16_t kUsEnglish = 0x0409;

// For "fr_CA" the sub-language is 3 and the primary 0x0C: 3 << 10 is 0x0C00, and the id is 0x0C0C.
uint16_t MakeLanguageId(uint16_t primary, uint16_t sub) { return static_cast<uint16_t>((sub << 10) | primary); }

}  // namespace

uint16_t OsLanguageIdOfLocale(const char* name) {
  // Two characters are required so that name[2] below is at worst the terminator.
  if (!name || std::strlen(name) < 2) return kUsEnglish;
  for (const Language& l : kLanguages) {
    if (name[0] != l.code[0] || name[1] != l.code[1]) continue;
    // "ll", "ll.codeset", "ll@modifier" or "ll_RR...": only a third letter other than '_' ends the match.
    if (name[2] != 0 && name[2] != '_' && name[2] != '.' && name[2] != '@') return kUsEnglish;
    // Testing name[3] and then name[4] for zero keeps a cut-off name such as "de_" from being read
    // past its end.
    if (name[2] == '_' && name[3] && name[4])
      for (const Region& r : kRegions)
        if (r.primary == l.primary && name[3] == r.region[0] && name[4] == r.region[1])
          return MakeLanguageId(l.primary, r.sub);
    // Reached without a region or with one not listed for this language: "pl_PL" gives 0x0415.
    return MakeLanguageId(l.primary, 1);
  }
  return kUsEnglish;
}

uint16_t OsDefaultLanguageId() {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* n : names) {
    const char* value = std::getenv(n);
    // An empty variable counts as unset and the next one is tried; a set one decides, even if its
    // language is unknown.
    if (value && *value) return OsLanguageIdOfLocale(value);
  }
  return kUsEnglish;
}

locale_t OsCLocale() {
  // The static makes newlocale run once, on the first call, even when several threads arrive
  // together.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}
