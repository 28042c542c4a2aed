#include "game/interface/PopupTextFormat.h"

#include "engine/core/Format.h"
#include "game/interface/UiServices.h"

namespace {

constexpr u32 kNumberSize = 16;  // "-2147483648$" and its terminator fit

// Appends units to a fixed buffer, dropping what does not fit; the text in
// it stays terminated.
class CBoundedText {
 public:
  CBoundedText(char16_t* out, u32 capacity) : m_pOut(out), m_Capacity(capacity) {
    if (capacity) out[0] = 0;
  }
  void Put(char16_t c) {
    if (m_Length + 1 >= m_Capacity) return;
    m_pOut[m_Length++] = c;
    m_pOut[m_Length] = 0;
  }
  void Put(const char16_t* s) {
    for (; *s; ++s) Put(*s);
  }

 private:
  char16_t* m_pOut;
  u32 m_Capacity;
  u32 m_Length = 0;
};

}  // namespace

void FormatNumbers(const char16_t* format, const i32* values, u32 count, char16_t* out, u32 capacity) {
  CBoundedText text(out, capacity);
  if (!format) return;
  u32 next = 0;
  for (const char16_t* p = format; *p; ++p) {
    if (p[0] == u'%' && p[1] == u'%') {
      text.Put(u'%');
      ++p;
    } else if (p[0] == u'%' && p[1] == u'd' && next < count) {
      char16_t number[kNumberSize];
      Format(number, u"%d", values[next++]);
      text.Put(number);
      ++p;
    } else {
      text.Put(*p);
    }
  }
}

void FormatSymbolNumbers(SharedInfos* shared, const char16_t* format, const i32* values, u32 count, char16_t* out,
                         u32 capacity) {
  CBoundedText text(out, capacity);
  if (!format) return;
  const char16_t percent = ServiceGetSymbol(shared, u'%'), dollar = ServiceGetSymbol(shared, u'$');
  u32 next = 0;
  for (const char16_t* p = format; *p; ++p) {
    if (*p != percent || next >= count) {
      text.Put(*p);
      continue;
    }
    // The number is written with its end mark and mapped as a whole, then
    // copied up to the mark.
    char16_t number[kNumberSize];
    Format(number, u"%d$", values[next++]);
    ServiceRemap(shared, number);
    for (const char16_t* n = number; *n && *n != dollar; ++n) text.Put(*n);
    if (p[1] != 0) ++p;
  }
}
