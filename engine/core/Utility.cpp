/*
 * Each function makes a single pass over zero-terminated text and accepts a null string. The edits
 * work in place and never lengthen the text; the conversions write to a buffer whose capacity
 * includes the terminator.
 */
#include "engine/core/Utility.h"

size_t StrLenA(const char* s) {
  if (s == nullptr) return 0;
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

char16_t* TruncateAtLastChar(char16_t* s, char16_t c) {
  if (s == nullptr || c == 0) return nullptr;
  char16_t* last = nullptr;
  for (char16_t* p = s; *p != 0; ++p)
    if (*p == c) last = p;
  if (last != nullptr) *last = 0;
  return last;
}

const char16_t* GetFileNameFromPath(const char16_t* path) {
  if (path == nullptr) return nullptr;
  const char16_t* afterBackslash = nullptr;
  const char16_t* afterSlash = nullptr;
  for (const char16_t* p = path; *p != 0; ++p) {
    if (*p == u'\\') afterBackslash = p + 1;
    else if (*p == u'/') afterSlash = p + 1;
  }
  // A backslash wins even when a slash follows it: "a\b/c" gives "b/c".
  if (afterBackslash != nullptr) return afterBackslash;
  if (afterSlash != nullptr) return afterSlash;
  return path;
}

char16_t* GetFileNameFromPath(char16_t* path) {
  // The inner cast selects the const overload; without it this function would call itself forever.
  // Casting const away is sound because the caller passed a writable path.
  return const_cast<char16_t*>(GetFileNameFromPath(static_cast<const char16_t*>(path)));
}

void InvertStringBits(char16_t* s) {
  if (s == nullptr) return;
  for (; *s != 0; ++s) *s = static_cast<char16_t>(~*s);
}

int ReplaceChar(char16_t* s, char16_t from, char16_t to) {
  if (s == nullptr || from == 0) return 0;
  int count = 0;
  for (; *s != 0; ++s) {
    if (*s == from) {
      *s = to;
      ++count;
    }
  }
  return count;
}

int CountChar(const char16_t* s, char16_t c) {
  if (s == nullptr || c == 0) return 0;
  int count = 0;
  for (; *s != 0; ++s)
    if (*s == c) ++count;
  return count;
}

bool WideToNarrow(const char16_t* src, char* dst, size_t cap) {
  if (cap == 0) return false;
  size_t n = 0;
  if (src != nullptr) {
    for (; src[n] != 0; ++n) {
      // Keeps one unit for the terminator: with cap 4, "abc" fits, while "abcd" leaves "abc" and
      // returns false.
      if (n + 1 >= cap) {
        dst[n] = 0;
        return false;
      }
      dst[n] = static_cast<char>(static_cast<u8>(src[n] & 0xFF));
    }
  }
  dst[n] = 0;
  return true;
}

bool NarrowToWide(const char* src, char16_t* dst, size_t cap) {
  if (cap == 0) return false;
  size_t n = 0;
  if (src != nullptr) {
    for (; src[n] != 0; ++n) {
      if (n + 1 >= cap) {
        dst[n] = 0;
        return false;
      }
      // Byte 0xE9 becomes 0xFFE9, and WideToNarrow's low-byte mask turns it back into 0xE9.
      dst[n] = static_cast<char16_t>(static_cast<i16>(static_cast<i8>(src[n])));
    }
  }
  dst[n] = 0;
  return true;
}
