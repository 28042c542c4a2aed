#include "engine/core/Format.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "platform/os/Locale.h"

namespace {

// Writes into a fixed buffer, remembering whether anything was dropped.
struct Sink {
  char16_t* dst;
  size_t cap;
  size_t len = 0;
  bool cut = false;

  void Put(char16_t c) {
    if (len + 1 < cap) dst[len++] = c;
    else cut = true;
  }
  void Repeat(char16_t c, int n) {
    for (int i = 0; i < n; ++i) Put(c);
  }
};

// Formats one number through the C library in the C locale.
int FormatNumber(char* out, size_t size, const char* spec, int width, int precision, auto value) {
  const locale_t previous = uselocale(OsCLocale());
  const int n = std::snprintf(out, size, spec, width, precision, value);
  uselocale(previous);
  return n;
}

struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;
  int precision = -1;
  int size = 0;  // 0 default, 1 h, 2 l (32-bit), 3 ll / I64, 4 z
};

// Pads a piece of text to the width, as printf does for strings and characters.
template <typename Unit>
void PutText(Sink& sink, const Spec& spec, const Unit* text, size_t n) {
  const int pad = spec.width > static_cast<int>(n) ? spec.width - static_cast<int>(n) : 0;
  if (!spec.left) sink.Repeat(u' ', pad);
  for (size_t i = 0; i < n; ++i) {
    if constexpr (sizeof(Unit) == 1) sink.Put(static_cast<unsigned char>(text[i]));
    else sink.Put(text[i]);
  }
  if (spec.left) sink.Repeat(u' ', pad);
}

template <typename Unit>
size_t BoundedLength(const Unit* s, int precision) {
  size_t n = 0;
  while (s[n] && (precision < 0 || n < static_cast<size_t>(precision))) ++n;
  return n;
}

}  // namespace

bool FormatV(char16_t* dst, size_t cap, const char16_t* format, va_list args) {
  if (!dst || cap == 0) return false;
  Sink sink{dst, cap};
  bool bad = false;
  if (!format) format = u"";

  for (const char16_t* p = format; *p; ++p) {
    if (*p != u'%') {
      sink.Put(*p);
      continue;
    }
    const char16_t* start = p++;
    Spec spec;
    for (;; ++p) {
      if (*p == u'-') spec.left = true;
      else if (*p == u'+') spec.plus = true;
      else if (*p == u' ') spec.space = true;
      else if (*p == u'#') spec.alt = true;
      else if (*p == u'0') spec.zero = true;
      else break;
    }
    if (*p == u'*') {
      spec.width = va_arg(args, int);
      if (spec.width < 0) {
        spec.left = true;
        spec.width = -spec.width;
      }
      ++p;
    } else {
      for (; *p >= u'0' && *p <= u'9'; ++p)
        spec.width = (spec.width < 0 ? 0 : spec.width) * 10 + (*p - u'0');
    }
    if (*p == u'.') {
      ++p;
      if (*p == u'*') {
        spec.precision = va_arg(args, int);
        ++p;
      } else {
        spec.precision = 0;
        for (; *p >= u'0' && *p <= u'9'; ++p) spec.precision = spec.precision * 10 + (*p - u'0');
      }
    }
    if (spec.width > 4096) spec.width = 4096;
    if (spec.precision > 4096) spec.precision = 4096;
    if (*p == u'h') spec.size = 1, ++p;
    else if (*p == u'l' && p[1] == u'l') spec.size = 3, p += 2;
    else if (*p == u'l') spec.size = 2, ++p;
    else if (*p == u'I' && p[1] == u'6' && p[2] == u'4') spec.size = 3, p += 3;
    else if (*p == u'z') spec.size = 4, ++p;

    const char16_t conv = *p;
    // The numeric part is handed to the C library with the same flags.
    char numSpec[32];
    size_t k = 0;
    numSpec[k++] = '%';
    if (spec.left) numSpec[k++] = '-';
    if (spec.plus) numSpec[k++] = '+';
    if (spec.space) numSpec[k++] = ' ';
    if (spec.alt) numSpec[k++] = '#';
    if (spec.zero) numSpec[k++] = '0';
    numSpec[k++] = '*';
    numSpec[k++] = '.';
    numSpec[k++] = '*';
    char number[4200];
    int n = -1;
    switch (conv) {
      case u'd':
      case u'i': {
        std::strcpy(numSpec + k, "lld");
        long long v = spec.size == 3 ? va_arg(args, long long)
                    : spec.size == 4 ? static_cast<long long>(va_arg(args, ptrdiff_t))
                                     : va_arg(args, int);
        if (spec.size == 1) v = static_cast<short>(v);
        n = FormatNumber(number, sizeof number, numSpec, spec.width, spec.precision, v);
        break;
      }
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        numSpec[k] = 'l';
        numSpec[k + 1] = 'l';
        numSpec[k + 2] = static_cast<char>(conv);
        numSpec[k + 3] = 0;
        unsigned long long v = spec.size == 3 ? va_arg(args, unsigned long long)
                             : spec.size == 4 ? va_arg(args, size_t)
                                              : va_arg(args, unsigned int);
        if (spec.size == 1) v = static_cast<unsigned short>(v);
        n = FormatNumber(number, sizeof number, numSpec, spec.width, spec.precision, v);
        break;
      }
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G': {
        numSpec[k] = static_cast<char>(conv);
        numSpec[k + 1] = 0;
        const double v = va_arg(args, double);
        n = FormatNumber(number, sizeof number, numSpec, spec.width, spec.precision, v);
        break;
      }
      case u'p': {
        const void* v = va_arg(args, void*);
        n = std::snprintf(number, sizeof number, "%p", v);
        break;
      }
      case u'c':
      case u'C': {
        const int v = va_arg(args, int);
        if (conv == u'C' || spec.size == 1) {
          const char c = static_cast<char>(v);
          PutText(sink, spec, &c, 1);
        } else {
          const char16_t c = static_cast<char16_t>(v);
          PutText(sink, spec, &c, 1);
        }
        continue;
      }
      case u's':
      case u'S': {
        const bool narrow = (conv == u'S' && spec.size != 2) || (conv == u's' && spec.size == 1);
        if (narrow) {
          const char* s = va_arg(args, const char*);
          if (!s) s = "(null)";
          PutText(sink, spec, s, BoundedLength(s, spec.precision));
        } else {
          const char16_t* s = va_arg(args, const char16_t*);
          if (!s) s = u"(null)";
          PutText(sink, spec, s, BoundedLength(s, spec.precision));
        }
        continue;
      }
      case u'%':
        sink.Put(u'%');
        continue;
      default:
        // An unknown conversion is copied as it stands and marks the result.
        bad = true;
        for (const char16_t* q = start; q <= p && *q; ++q) sink.Put(*q);
        if (!*p) --p;
        continue;
    }
    if (n < 0) {
      bad = true;
      continue;
    }
    if (static_cast<size_t>(n) >= sizeof number) {
      n = sizeof number - 1;
      sink.cut = true;
    }
    for (int i = 0; i < n; ++i) sink.Put(static_cast<unsigned char>(number[i]));
  }
  dst[sink.len] = 0;
  return !sink.cut && !bad;
}

bool Format(char16_t* dst, size_t cap, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = FormatV(dst, cap, format, args);
  va_end(args);
  return ok;
}
