// Helpers for the engine's 16-bit strings (char16_t, terminated by 0).
// Every copy into a fixed buffer takes the buffer's capacity, always
// terminates, and reports truncation by returning false.
#pragma once

#include "engine/core/Types.h"

size_t WStrLen(const char16_t* s);
// Copies at most cap - 1 units and a terminator; false when src did not fit.
bool WStrCopy(char16_t* dst, size_t cap, const char16_t* src);
// Appends src to the text already in dst; false when it did not fit.
bool WStrCat(char16_t* dst, size_t cap, const char16_t* src);
// Widens 8-bit text byte by byte (bytes taken unsigned: 0xE9 becomes 0x00E9).
bool WStrCopyFromBytes(char16_t* dst, size_t cap, const char* src);
int WStrCmp(const char16_t* a, const char16_t* b);
int WStrNCmp(const char16_t* a, const char16_t* b, size_t n);
// Compares with ASCII letters folded to lower case.
int WStrICmp(const char16_t* a, const char16_t* b);
const char16_t* WStrChr(const char16_t* s, char16_t c);
const char16_t* WStrRChr(const char16_t* s, char16_t c);
const char16_t* WStrStr(const char16_t* s, const char16_t* sub);

template <size_t N>
bool WStrCopy(char16_t (&dst)[N], const char16_t* src) { return WStrCopy(dst, N, src); }
template <size_t N>
bool WStrCat(char16_t (&dst)[N], const char16_t* src) { return WStrCat(dst, N, src); }
