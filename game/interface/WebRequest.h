// The text of a web-scoring request: a bounded builder that percent-encodes
// what it is given, and the signature of a request. Pure functions over
// buffers the caller owns; nothing is allocated and nothing is logged.
//
// The signed form. A set_score request is
//   <server address>?action=set_score&login=<v>&password=<v>&plateforme=<v>
//   &jeu=<v>&version=<n>&score1=<n>...&mode1=<story|timeattack>...
//   &date=<YYYY-MM-DD_hhmmss>&crc=<signature>
// where every value <v> is percent-encoded as UTF-8 (every byte but the
// letters, the digits and "-._~" becomes %XX with upper-case digits), and
// in the server address only spaces, control characters and bytes above
// 0x7E are encoded. The request is therefore plain ASCII and goes on the
// wire exactly as built. The signature is the MD5 (RFC 1321) of the three
// signing letters followed by every character of the request before
// "&crc=", written as 32 lower-case hexadecimal digits. It proves only that
// the sender knew the letters, which every copy of the game carries.
#pragma once

#include "engine/core/Types.h"

inline constexpr u32 kSignatureUnits = 33;  // 32 digits and the terminator
inline constexpr u32 kSigningLetters = 3;

class CRequestText {
 public:
  // The text is kept terminated within capacity units.
  CRequestText(char16_t* buffer, u32 capacity);

  void Append(const char16_t* text);         // as it stands
  void AppendAddress(const char16_t* address);  // only what a URL cannot carry raw is encoded
  void AppendValue(const char16_t* value);   // everything but unreserved characters encoded
  void AppendNumber(i32 value);

  // False once anything did not fit: the text is then incomplete and must
  // not be sent.
  bool Fits() const { return m_bFits; }
  u32 Length() const { return m_Length; }
  const char16_t* Text() const { return m_pBuffer; }

 private:
  void Put(char16_t c);
  void PutEncoded(u32 codePoint);  // its UTF-8 bytes as %XX
  // Every code point of text, through keep (raw) or PutEncoded.
  template <typename Keep>
  void AppendWith(const char16_t* text, Keep keep);

  char16_t* m_pBuffer;
  u32 m_Capacity;
  u32 m_Length = 0;
  bool m_bFits;
};

// Three ASCII letters, as the signing text must be.
bool IsSigningText(const char16_t* letters);
// The signature of text (its units' low bytes) under the signing letters
// into out (kSignatureUnits); false (out empty) when the letters are not
// three ASCII letters.
bool ComputeSignature(const char16_t* letters, const char16_t* text, char16_t* out);
// Clears a buffer that held a password, so that it does not linger.
void WipeText(char16_t* buffer, u32 units);
