// The user's language as a Windows language id (primary language in the
// low 10 bits, sub-language above), read from LC_ALL, LC_MESSAGES or LANG.
#pragma once

#include <cstddef>
#include <cstdint>

uint16_t OsDefaultLanguageId();
