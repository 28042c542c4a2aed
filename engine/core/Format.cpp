/*
 * Walks the format once, copying plain units and expanding each % field into a fixed buffer.
 * Numbers go through snprintf with a rebuilt narrow format under the C locale; 16-bit and 8-bit
 * text is padded and copied here. Output that doesn't fit is dropped while parsing goes on, and
 * the terminator is written once at the end. The result is true only when nothing was cut and no
 * field failed.
 */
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

  // One place is kept back for the terminator: with cap 4, three units are stored and the fourth
  // sets cut. So len stays below cap and the final write of 0 is in bounds.
  void Put(char16_t c) {
    if (len + 1 < cap) dst[len++] = c;
    else cut = true;
  }
  void Repeat(char16_t c, int n) {
    for (int i = 0; i < n; ++i) Put(c);
  }
};

// Formats one number through the C library in the C locale.
int FormatNumber(char* out, size_t size, const char* format, int width, int precision, auto value) {
  // uselocale changes only the calling thread, and the previous locale is put back straight after
  // the conversion.
  const locale_t previous = uselocale(OsCLocale());
  const int n = std::snprintf(out, size, format, width, precision, value);
  uselocale(previous);
  return n;
}

struct Field {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;
  // -1 means not given. snprintf takes a negative precision as omitted and a negative width as
  // left-aligned with the positive width.
  int precision = -1;
  int size = 0;  // 0 default, 1 h, 2 l (32-bit), 3 ll / I64, 4 z
};

// Pads a piece of text to the width, as printf does for strings and characters.
template <typename Unit>
void PutText(Sink& sink, const Field& field, const Unit* text, size_t n) {
  const int pad = field.width > static_cast<int>(n) ? field.width - static_cast<int>(n) : 0;
  if (!field.left) sink.Repeat(u' ', pad);
  for (size_t i = 0; i < n; ++i) {
    // Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    if constexpr (sizeof(Unit) == 1) sink.Put(static_cast<unsigned char>(text[i]));
    else sink.Put(text[i]);
  }
  if (field.left) sink.Repeat(u' ', pad);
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
    // Remembers the '%' so that an unknown conversion can be copied out whole.
    const char16_t* start = p++;
    Field field;
    for (;; ++p) {
      if (*p == u'-') field.left = true;
      else if (*p == u'+') field.plus = true;
      else if (*p == u' ') field.space = true;
      else if (*p == u'#') field.alt = true;
      else if (*p == u'0') field.zero = true;
      else break;
    }
    if (*p == u'*') {
      field.width = va_arg(args, int);
      // A negative width argument means left alignment: -8 pads on the right to 8 units.
      if (field.width < 0) {
        field.left = true;
        field.width = -field.width;
      }
      ++p;
    } else {
      for (; *p >= u'0' && *p <= u'9'; ++p)
        field.width = (field.width < 0 ? 0 : field.width) * 10 + (*p - u'0');
    }
    if (*p == u'.') {
      ++p;
      if (*p == u'*') {
        field.precision = va_arg(args, int);
        ++p;
      } else {
        // A '.' with no digits is precision 0, so "%.s" prints no text.
        field.precision = 0;
        for (; *p >= u'0' && *p <= u'9'; ++p) field.precision = field.precision * 10 + (*p - u'0');
      }
    }
    // The caps bound the padding loops and keep integer output, even with sign or prefix, inside
    // the 4200-byte number buffer.
    if (field.width > 4096) field.width = 4096;
    if (field.precision > 4096) field.precision = 4096;
    if (*p == u'h') field.size = 1, ++p;
    else if (*p == u'l' && p[1] == u'l') field.size = 3, p += 2;
    else if (*p == u'l') field.size = 2, ++p;
    else if (*p == u'I' && p[1] == u'6' && p[2] == u'4') field.size = 3, p += 3;
    else if (*p == u'z') field.size = 4, ++p;

    const char16_t conv = *p;
    // The numeric part is handed to the C library with the same flags.
    char numberFormat[32];
    size_t k = 0;
    numberFormat[k++] = '%';
    if (field.left) numberFormat[k++] = '-';
    if (field.plus) numberFormat[k++] = '+';
    if (field.space) numberFormat[k++] = ' ';
    if (field.alt) numberFormat[k++] = '#';
    if (field.zero) numberFormat[k++] = '0';
    // Width and precision are always passed as arguments, given or not: "%-8.3d" becomes
    // "%-*.*lld" with 8 and 3.
    numberFormat[k++] = '*';
    numberFormat[k++] = '.';
    numberFormat[k++] = '*';
    char number[4200];
    int n = -1;
    switch (conv) {
      case u'd':
      case u'i': {
        // Each integer is widened to 64 bits, so one format serves all sizes. The argument must
        // still be fetched with the type the caller passed; plain and l both read an int.
        std::strcpy(numberFormat + k, "lld");
        long long v = field.size == 3 ? va_arg(args, long long)
                    : field.size == 4 ? static_cast<long long>(va_arg(args, ptrdiff_t))
                                     : va_arg(args, int);
        // A short arrives promoted to int, so h cuts it back: 65535 prints as -1.
        if (field.size == 1) v = static_cast<short>(v);
        n = FormatNumber(number, sizeof number, numberFormat, field.width, field.precision, v);
        break;
      }
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        numberFormat[k] = 'l';
        numberFormat[k + 1] = 'l';
        numberFormat[k + 2] = static_cast<char>(conv);
        numberFormat[k + 3] = 0;
        unsigned long long v = field.size == 3 ? va_arg(args, unsigned long long)
                             : field.size == 4 ? va_arg(args, size_t)
                                              : va_arg(args, unsigned int);
        if (field.size == 1) v = static_cast<unsigned short>(v);
        n = FormatNumber(number, sizeof number, numberFormat, field.width, field.precision, v);
        break;
      }
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G': {
        numberFormat[k] = static_cast<char>(conv);
        numberFormat[k + 1] = 0;
        const double v = va_arg(args, double);
        n = FormatNumber(number, sizeof number, numberFormat, field.width, field.precision, v);
        break;
      }
      case u'p': {
        const void* v = va_arg(args, void*);
        // Flags, width and precision are not applied to pointers.
        n = std::snprintf(number, sizeof number, "%p", v);
        break;
      }
      case u'c':
      case u'C': {
        const int v = va_arg(args, int);
        if (conv == u'C' || field.size == 1) {
          const char c = static_cast<char>(v);
          PutText(sink, field, &c, 1);
        } else {
          const char16_t c = static_cast<char16_t>(v);
          PutText(sink, field, &c, 1);
        }
        // Text is already in the sink, so this skips the numeric output below and moves to the
        // next format unit.
        continue;
      }
      case u's':
      case u'S': {
        // %S and %hs read 8-bit text; %s, %ls and %lS read 16-bit text. A mismatch would read the
        // argument through the wrong pointer type.
        const bool narrow = (conv == u'S' && field.size != 2) || (conv == u's' && field.size == 1);
        if (narrow) {
          const char* s = va_arg(args, const char*);
          if (!s) s = "(null)";
          PutText(sink, field, s, BoundedLength(s, field.precision));
        } else {
          const char16_t* s = va_arg(args, const char16_t*);
          if (!s) s = u"(null)";
          PutText(sink, field, s, BoundedLength(s, field.precision));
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
        // The format ended inside a field. Stepping back lets the loop's ++p land on the
        // terminator instead of running past it.
        if (!*p) --p;
        continue;
    }
    if (n < 0) {
      bad = true;
      continue;
    }
    // A large double can exceed the buffer: 1e308 with precision 4096 needs 309 + 1 + 4096 = 4406
    // characters. snprintf stored 4199 of them, and the loss counts as a cut.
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
