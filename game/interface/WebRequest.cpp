/*
 * Builds the text of a web request in the caller's buffer and signs it with MD5. All appends of
 * CRequestText end in Put, the one place that checks the room; the first character that does not
 * fit clears m_bFits for good, and later appends add nothing. AppendAddress and AppendValue share
 * AppendWith and differ only in the test for what stays raw.
 */
#include "game/interface/WebRequest.h"

#include "engine/core/Format.h"
#include "engine/core/Md5.h"

namespace {

constexpr char16_t kHex[] = u"0123456789ABCDEF";
constexpr char16_t kLowerHex[] = u"0123456789abcdef";

// '&', '=' and '%' are not in this set, so a value cannot split the query around it.
bool IsUnreserved(u32 c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
         c == u'.' || c == u'_' || c == u'~';
}

// What the platform's HTTP layer would encode itself: spaces, control
// characters and everything above 0x7E.
bool IsRawInAddress(u32 c) { return c > 0x20 && c < 0x7F; }

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

// A null buffer or a capacity of 0 starts as not fitting, which keeps Put from ever writing.
CRequestText::CRequestText(char16_t* buffer, u32 capacity)
    : m_pBuffer(buffer), m_Capacity(capacity), m_bFits(buffer && capacity > 0) {
  if (m_bFits) m_pBuffer[0] = 0;
}

void CRequestText::Put(char16_t c) {
  if (!m_bFits) return;
  // One unit is kept for the terminator: a capacity of 4 takes three characters, and the fourth
  // clears m_bFits.
  if (m_Length + 1 >= m_Capacity) {
    m_bFits = false;
    return;
  }
  m_pBuffer[m_Length++] = c;
  m_pBuffer[m_Length] = 0;
}

// For example U+00E9 takes the two-byte branch: 0xC0 | 3 is C3 and 0x80 | 0x29 is A9, written as
// %C3%A9.
void CRequestText::PutEncoded(u32 cp) {
  u8 bytes[4];
  u32 n = 0;
  if (cp < 0x80) {
    bytes[n++] = static_cast<u8>(cp);
  } else if (cp < 0x800) {
    bytes[n++] = static_cast<u8>(0xC0 | (cp >> 6));
    bytes[n++] = static_cast<u8>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    bytes[n++] = static_cast<u8>(0xE0 | (cp >> 12));
    bytes[n++] = static_cast<u8>(0x80 | ((cp >> 6) & 0x3F));
    bytes[n++] = static_cast<u8>(0x80 | (cp & 0x3F));
  } else {
    bytes[n++] = static_cast<u8>(0xF0 | (cp >> 18));
    bytes[n++] = static_cast<u8>(0x80 | ((cp >> 12) & 0x3F));
    bytes[n++] = static_cast<u8>(0x80 | ((cp >> 6) & 0x3F));
    bytes[n++] = static_cast<u8>(0x80 | (cp & 0x3F));
  }
  for (u32 i = 0; i < n; ++i) {
    Put(u'%');
    Put(kHex[bytes[i] >> 4]);
    Put(kHex[bytes[i] & 0xF]);
  }
}

// A surrogate pair is one code point; a lone surrogate is U+FFFD.
template <typename Keep>
void CRequestText::AppendWith(const char16_t* text, Keep keep) {
  if (!text) return;
  for (const char16_t* p = text; *p && m_bFits; ++p) {
    u32 cp = *p;
    if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Reading p[1] is allowed because
      // *p is not the terminator.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    // Both tests in use accept ASCII only, so the cast to one unit loses nothing.
    if (keep(cp)) {
      Put(static_cast<char16_t>(cp));
    } else {
      PutEncoded(cp);
    }
  }
}

void CRequestText::Append(const char16_t* text) {
  if (!text) return;
  for (const char16_t* p = text; *p && m_bFits; ++p) Put(*p);
}

void CRequestText::AppendAddress(const char16_t* address) { AppendWith(address, IsRawInAddress); }

void CRequestText::AppendValue(const char16_t* value) { AppendWith(value, IsUnreserved); }

void CRequestText::AppendNumber(i32 value) {
  char16_t digits[16];
  Format(digits, u"%d", value);
  Append(digits);
}

bool IsSigningText(const char16_t* letters) {
  if (!letters) return false;
  // The terminator is no letter, so a text that is too short ends the loop before anything behind
  // it is read.
  for (u32 i = 0; i < kSigningLetters; ++i)
    if (!IsLetter(letters[i])) return false;
  return letters[kSigningLetters] == 0;
}

bool ComputeSignature(const char16_t* letters, const char16_t* text, char16_t* out) {
  if (!out) return false;
  out[0] = 0;
  if (!IsSigningText(letters) || !text) return false;
  MD5Context context;
  MD5Init(&context);
  u8 chunk[256];
  for (u32 i = 0; i < kSigningLetters; ++i) chunk[i] = static_cast<u8>(letters[i]);
  MD5Update(&context, chunk, kSigningLetters);
  size_t n = 0;
  for (const char16_t* p = text; *p; ++p) {
    // Only the low byte counts: U+0141 would be hashed as 0x41.
    chunk[n++] = static_cast<u8>(*p & 0xFF);
    if (n == sizeof chunk) {
      MD5Update(&context, chunk, n);
      n = 0;
    }
  }
  // The rest after the full chunks: 300 characters go in as 256 and then 44.
  MD5Update(&context, chunk, n);
  u8 digest[16];
  MD5Final(digest, &context);
  for (u32 i = 0; i < 16; ++i) {
    out[2 * i] = kLowerHex[digest[i] >> 4];
    out[2 * i + 1] = kLowerHex[digest[i] & 0xF];
  }
  out[32] = 0;
  return true;
}

void WipeText(char16_t* buffer, u32 units) {
  // Writes through volatile may not be optimised away, even if the buffer is never read again.
  volatile char16_t* p = buffer;
  for (u32 i = 0; p && i < units; ++i) p[i] = 0;
}
