/*
 * Percent-encodes 16-bit address text as ASCII for a request and recognises web addresses by
 * prefix alone.
 */
#include "platform/inet/InetUrl.h"

#include <strings.h>

#include "platform/os/Utf.h"

std::string InetEncodeUrl(const char16_t* url) {
  static const char kHex[] = "0123456789ABCDEF";
  const std::string utf8 = Utf16ToUtf8(url);
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // A space gives %20; '%' itself (0x25) passes, so an existing %20 is not encoded twice.
    if (byte <= 0x20 || byte >= 0x7F) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

bool InetIsWebScheme(const std::string& url) {
  return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}
