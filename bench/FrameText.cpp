/*
 * Repeats a 45-character sentence and cuts it off so that the result has exactly the requested
 * length.
 */
#include "bench/FrameText.h"

std::u16string FrameText(size_t glyphs) {
  std::u16string text;
  const char16_t* words = u"The quick brown fox jumps over the lazy dog. ";
  while (text.size() < glyphs) {
    for (const char16_t* p = words; *p && text.size() < glyphs; ++p) text += *p;
    if (text.size() % 80 == 0) text += u'\n';
  }
  text.resize(glyphs);
  return text;
}
