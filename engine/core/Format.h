// The one bounded formatter for 16-bit text. Format strings follow the
// Windows wide convention they are written in:
//   %s  16-bit string (char16_t*)      %S  8-bit string (char*)
//   %c  16-bit unit (passed as int)    %C  8-bit character
//   %d %i %u %x %X %o %f %F %e %E %g %G %p %%
//   flags "-+ #0", width and precision as numbers or "*",
//   length modifiers h (also makes %s 8-bit), l (32-bit, as on Windows;
//   %ls is 16-bit), ll and I64 (64-bit), z.
// Numbers use the C locale whatever the process locale is. The output is
// always terminated; false means it was cut to fit (or the format was bad).
#pragma once

#include <cstdarg>

#include "engine/core/Types.h"

bool FormatV(char16_t* dst, size_t cap, const char16_t* format, va_list args);
bool Format(char16_t* dst, size_t cap, const char16_t* format, ...);

template <size_t N>
bool Format(char16_t (&dst)[N], const char16_t* format, auto... args) {
  return Format(dst, N, format, args...);
}
