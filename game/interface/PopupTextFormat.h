// The formatting of popup texts whose format comes from the string files: a
// translated text is never handed to a general formatter. Only its number
// placeholders are filled, from integer arguments counted by the caller.
#pragma once

#include "engine/core/Types.h"

struct SharedInfos;

// Plain texts: "%d" takes the next value and "%%" writes '%'; anything
// else, and a "%d" beyond the values, is copied as it stands. Always
// terminated within capacity units.
void FormatNumbers(const char16_t* format, const i32* values, u32 count, char16_t* out, u32 capacity);

// Texts in the symbol space of a charset font: the symbol of '%' and the
// unit after it are a placeholder for the next value, which is written in
// the symbol space too. Placeholders beyond the values stay as they are.
void FormatSymbolNumbers(SharedInfos* shared, const char16_t* format, const i32* values, u32 count, char16_t* out,
                         u32 capacity);
