// Conversions between the engine's UTF-16 text and the UTF-8 that the
// operating system speaks. Used only at the edges: paths, environment,
// window title, message boxes, standard error and the log.
#pragma once

#include <string>

std::string Utf16ToUtf8(const char16_t* text);
std::string Utf16ToUtf8(const char16_t* text, size_t length);
std::u16string Utf8ToUtf16(const char* text);
