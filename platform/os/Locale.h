// The user's language as a Windows language id (primary language in the
// low 10 bits, sub-language above), read from LC_ALL, LC_MESSAGES or LANG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <locale.h>

// The id of the first of LC_ALL, LC_MESSAGES and LANG that is set: the
// language from its first two letters, the sub-language from the region
// after '_' ("nl_BE.UTF-8" gives 0x0813, Belgian Dutch). A region the
// table does not know gives the language's default sub-language 1; an
// unknown language, "C" or nothing set gives 0x0409 (US English).
uint16_t OsDefaultLanguageId();
// The same for a locale name as the variables hold it.
uint16_t OsLanguageIdOfLocale(const char* name);

// The C locale, for reading and writing numbers with a "." whatever the
// user's locale is (created once, never freed).
locale_t OsCLocale();
