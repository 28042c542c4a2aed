// The user's language as a Windows language id (primary language in the
// low 10 bits, sub-language above), read from LC_ALL, LC_MESSAGES or LANG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <locale.h>

uint16_t OsDefaultLanguageId();

// The C locale, for reading and writing numbers with a "." whatever the
// user's locale is (created once, never freed).
locale_t OsCLocale();
