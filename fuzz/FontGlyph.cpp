// Glyph fonts: the ".glyph" table from memory, an archive entry and a file
// (the atlas picture is the PNG harness's), then text drawn with it.
#include <cstdint>

#include "engine/3d/Font.h"
#include "fuzz/Font.h"
#include "fuzz/FuzzSupport.h"

namespace {

template <typename Load>
void WithFont(Load load) {
  CVellFont font(FuzzShared());
  if (Succeeded(font.Create(eFontScreen, 64)) && Succeeded(load(font))) FuzzDrawWith(&font);
  font.Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  WithFont([&](CVellFont& font) { return font.MakeGlyphDataFromAddress(data, static_cast<u32>(size)); });
  WithFont([&](CVellFont& font) {
    PackerEntry entry;
    const Result r = FuzzOpenEntry(&entry, u"fonts/main.glyph", data, size) ? font.LoadFontGlyphFromPacker(nullptr, &entry)
                                                                            : eFailed;
    FuzzCloseEntry(&entry);
    return r;
  });
  const std::u16string path = FuzzScratchFile("main.glyph", data, size);
  WithFont([&](CVellFont& font) { return font.LoadGlyphDataFromFile(path.c_str()); });
  return 0;
}
