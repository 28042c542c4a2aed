// Addresses as libcurl is given them: the engine's 16-bit text in UTF-8,
// with the bytes a URL cannot carry raw percent-encoded. Private to
// platform/inet.
#pragma once

#include <string>

// Spaces, control characters and every byte above 0x7E become %XX;
// everything else, an existing %XX included, is kept.
std::string InetEncodeUrl(const char16_t* url);

// True for an address that names http:// or https:// (any case).
bool InetIsWebScheme(const std::string& url);
