// Charset fonts: the ".charset" file from memory, an archive entry and a
// file, then text remapped, measured, wrapped and drawn over its pages.
#include <cstdint>

#include "engine/3d/CharsetFont.h"
#include "fuzz/Font.h"
#include "fuzz/FuzzSupport.h"

namespace {

template <typename Load>
void WithFont(Load load) {
  CCharsetFont font(FuzzShared());
  if (Succeeded(font.Create(eFontScreen, 64)) && Succeeded(load(font))) {
    char16_t text[] = u"Remap \u0100\u0101\u0416 \u4e2d\uffff";
    font.RemapChars(text);
    FuzzDrawWith(&font);
  }
  font.Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  WithFont([&](CCharsetFont& font) { return font.MakeFontCharsetFromAddress(data, static_cast<u32>(size)); });
  WithFont([&](CCharsetFont& font) {
    PackerEntry entry;
    const Result r = FuzzOpenEntry(&entry, u"fonts/main.charset", data, size) ? font.LoadFontCharsetFromPacker(&entry)
                                                                              : eFailed;
    FuzzCloseEntry(&entry);
    return r;
  });
  const std::u16string path = FuzzScratchFile("main.charset", data, size);
  WithFont([&](CCharsetFont& font) { return font.LoadFontCharsetFromFile(path.c_str()); });
  return 0;
}
