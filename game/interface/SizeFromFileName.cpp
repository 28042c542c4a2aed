#include "game/interface/SizeFromFileName.h"

#include "engine/core/WideString.h"

namespace {

constexpr i32 kMaxDigits = 6;  // sizes up to 999,999

// A run of 1 to kMaxDigits digits from p; p moves past it.
bool ReadNumber(const char16_t*& p, const char16_t* end, i32* out) {
  i32 value = 0, digits = 0;
  for (; p < end && *p >= u'0' && *p <= u'9'; ++p) {
    if (++digits > kMaxDigits) return false;
    value = value * 10 + (*p - u'0');
  }
  *out = value;
  return digits > 0;
}

}  // namespace

void GetSizeFromFileName(const char16_t* name, i32* width, i32* height) {
  *width = *height = -1;
  if (!name) return;
  const char16_t* extension = WStrRChr(name, u'.');
  if (!extension) return;
  const char16_t* part = extension;
  while (part > name && part[-1] != u'.') --part;
  if (part == name) return;  // no '.' before the size
  i32 w = 0, h = 0;
  const char16_t* p = part;
  if (!ReadNumber(p, extension, &w) || p >= extension || *p != u'x') return;
  ++p;
  if (!ReadNumber(p, extension, &h) || p != extension) return;
  *width = w;
  *height = h;
}
