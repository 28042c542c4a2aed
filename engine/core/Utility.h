// Small free functions used across the system: in-place edits of 16-bit
// strings, the file-name part of a path, the reversible bit inversion of the
// options file, and the byte-wise conversions between 16-bit and 8-bit text.
#pragma once

#include "engine/core/Types.h"

// Bytes before the terminator; 0 for null.
size_t StrLenA(const char* s);
// The last occurrence of c becomes the terminator; returns its position, or
// null (string unchanged) when c does not occur.
char16_t* TruncateAtLastChar(char16_t* s, char16_t c);
// The part after the last '\\'; without one, after the last '/'; without
// either, the whole path. Points into path; null gives null.
const char16_t* GetFileNameFromPath(const char16_t* path);
char16_t* GetFileNameFromPath(char16_t* path);
// Complements every unit up to the terminator; applying it twice restores
// the text (a unit 0xFFFF would end the inverted text early).
void InvertStringBits(char16_t* s);
// Returns the number of units replaced.
int ReplaceChar(char16_t* s, char16_t from, char16_t to);
int CountChar(const char16_t* s, char16_t c);
// Keeps the low byte of each unit. Writes at most cap - 1 bytes and a
// terminator; false when src did not fit (or cap is 0).
bool WideToNarrow(const char16_t* src, char* dst, size_t cap);
// Widens each byte with its sign: 0x80 to 0xFF become 0xFF80 to 0xFFFF.
// Bounded and terminated as WideToNarrow.
bool NarrowToWide(const char* src, char16_t* dst, size_t cap);

template <size_t N>
bool WideToNarrow(const char16_t* src, char (&dst)[N]) { return WideToNarrow(src, dst, N); }
template <size_t N>
bool NarrowToWide(const char* src, char16_t (&dst)[N]) { return NarrowToWide(src, dst, N); }
