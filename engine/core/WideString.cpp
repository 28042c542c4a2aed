/*
 * Copies, compares and searches zero-terminated 16-bit text one unit at a time, with no locale or
 * surrogate handling. The copying routines refuse a null or zero-sized destination and read a null
 * source as empty text. The comparing and searching routines use their pointers unchecked, except
 * that WStrStr takes a null sub as empty.
 */
#include "engine/core/WideString.h"

size_t WStrLen(const char16_t* s) {
  if (!s) return 0;
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

bool WStrCopy(char16_t* dst, size_t cap, const char16_t* src) {
  if (!dst || cap == 0) return false;
  size_t i = 0;
  if (src) {
    // One place is kept for the terminator: with cap 4 and src "abcd", i stops at 3, dst becomes
    // "abc" and src[3] is still 'd', so the result is false.
    for (; src[i] && i + 1 < cap; ++i) dst[i] = src[i];
  }
  dst[i] = 0;
  return !src || src[i] == 0;
}

bool WStrCat(char16_t* dst, size_t cap, const char16_t* src) {
  if (!dst || cap == 0) return false;
  size_t len = 0;
  while (len < cap && dst[len]) ++len;
  if (len == cap) {  // not terminated: make it so, report truncation
    dst[cap - 1] = 0;
    return false;
  }
  return WStrCopy(dst + len, cap - len, src);
}

bool WStrCopyFromBytes(char16_t* dst, size_t cap, const char* src) {
  if (!dst || cap == 0) return false;
  size_t i = 0;
  if (src) {
    for (; src[i] && i + 1 < cap; ++i) dst[i] = static_cast<unsigned char>(src[i]);
  }
  dst[i] = 0;
  return !src || src[i] == 0;
}

int WStrCmp(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (!*a) return 0;
  }
}

int WStrNCmp(const char16_t* a, const char16_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (!a[i]) return 0;
  }
  return 0;
}

static char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 32 : c; }

int WStrICmp(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    const char16_t x = FoldAscii(*a), y = FoldAscii(*b);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

const char16_t* WStrChr(const char16_t* s, char16_t c) {
  for (; *s; ++s)
    if (*s == c) return s;
  // Searching for 0 finds the terminator itself, as strchr does.
  return c == 0 ? s : nullptr;
}

const char16_t* WStrRChr(const char16_t* s, char16_t c) {
  const char16_t* last = nullptr;
  for (; *s; ++s)
    if (*s == c) last = s;
  return c == 0 ? s : last;
}

const char16_t* WStrStr(const char16_t* s, const char16_t* sub) {
  const size_t n = WStrLen(sub);
  if (n == 0) return s;
  // WStrNCmp stops at the first difference, so near the end of s it meets the terminator and reads
  // no further.
  for (; *s; ++s)
    if (WStrNCmp(s, sub, n) == 0) return s;
  return nullptr;
}
