/*
 * Works on 16-bit names without changing them: the name functions return pointers into the
 * caller's path, so those live only as long as it does, while DuplicateWide makes a copy the
 * caller must delete[].
 */
#include "engine/core/StoredName.h"

#include <cstring>
#include <new>

#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"

const char16_t* FileNamePart(const char16_t* path) {
  const char16_t* cut = WStrRChr(path, u'\\');
  if (!cut) cut = WStrRChr(path, u'/');
  return cut ? cut + 1 : path;
}

const char16_t* StoredNameOf(const SharedInfos* shared, const char16_t* path) {
  if (!path) return nullptr;
  const i32 skip = shared->m_FileNameSkip;
  if (skip == -1) return FileNamePart(path);
  if (skip <= 0) return path;
  const size_t n = WStrLen(path);
  // Clamped to the terminator: skipping 10 characters of a 5-character path gives an empty name.
  return path + (static_cast<size_t>(skip) < n ? static_cast<size_t>(skip) : n);
}

bool IsSafeRelativeName(const char16_t* name) {
  if (!name || name[0] == 0) return false;
  if (name[0] == u'\\' || name[0] == u'/') return false;
  if (name[1] == u':') return false;
  const char16_t* p = name;
  while (*p) {
    const char16_t* end = p;
    while (*end && *end != u'\\' && *end != u'/') ++end;
    // Only a component of exactly two dots is refused; "a..b" and "..." pass.
    if (end - p == 2 && p[0] == u'.' && p[1] == u'.') return false;
    p = *end ? end + 1 : end;
  }
  return true;
}

char16_t* DuplicateWide(const char16_t* s) {
  if (!s) return nullptr;
  const size_t n = WStrLen(s);
  char16_t* copy = new (std::nothrow) char16_t[n + 1];
  if (copy) std::memcpy(copy, s, (n + 1) * sizeof(char16_t));
  return copy;
}
