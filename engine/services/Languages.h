// The twelve languages of the game in their fixed order (the language index
// is the position), the choice of a language from a Windows language id,
// and the built-in symbol table used when texts are not drawn with a
// charset font. Plain tables; the strings manager reads them.
#pragma once

#include "engine/core/Types.h"

inline constexpr i32 kLanguageCount = 12;
inline constexpr i32 kKeepLanguage = 12;  // "keep the current language"
inline constexpr u32 kSymbolCount = 257;  // symbols of characters 0 to 256

// "en", "fr", "es", "de", "it", "jp", "ch", "ko", "ru", "nl", "pt", "sv";
// null outside 0 to 11.
const char16_t* LanguageCode(i32 index);

// The language index of a Windows language id; 0 (English) for every id
// the table does not name, Belgian Dutch (0x0813) included.
i32 LanguageIndexOfId(u16 languageId);
// The index of the user's language (the locale, through the OS layer).
i32 GetSystemLanguageIndex();

// Entry c of the built-in table for c from 0 to 256: c itself for the
// printable characters, 10 and 13 kept, a space for the rest, 0 for 256.
char16_t BuiltinSymbol(u32 c);
