// TrueType fonts: the atlas built from a font in memory at the main font's
// sizes, as the game does at start-up, then text drawn with it.
#include <cstdint>

#include "engine/3d/Font.h"
#include "fuzz/Font.h"
#include "fuzz/FuzzSupport.h"

// The atlas is built in a child process where only FreeType and our layout
// run: a sanitizer error there is a finding.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzChildErrorsAreFindings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  CVellFont font(FuzzShared());
  if (Succeeded(font.Create(eFontScreen, 64)) &&
      Succeeded(font.MakeFontTTFFromAddress(u"fonts/EFFLB.TTF", data, static_cast<u32>(size), 30, 3))) {
    FuzzDrawWith(&font);
  }
  font.Release();
  return 0;
}
