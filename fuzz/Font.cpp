/*
 * Runs one fixed text through measuring, wrapping, drawing and a flush, so glyph lookups meet
 * Latin, Cyrillic, CJK and U+FFFF codes.
 */
#include "fuzz/Font.h"

#include "engine/3d/Font.h"

void FuzzDrawWith(CVellFont* font) {
  const char16_t text[] = u"Tracer \u00e9t\u00e9 \u0416\u0436 \u4e2d\uffff end";
  char16_t wrapped[64];
  font->MeasureText(text, 1.0f, 1.0f);
  font->WordWrap(1.0f, 0.0f, text, wrapped, 64, 200, u' ', u"(", u")");
  const CVector2 pointer{10.0f, 10.0f};
  font->DrawText(text, CVector3{0, 0, 0}, 0, 0xFFFFFFFF, 1.0f, 1.0f, &pointer, nullptr, 0);
  font->Flush(0, nullptr, 0);
}
