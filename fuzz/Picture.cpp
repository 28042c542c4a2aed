/*
 * Decodes one input from three sources in turn, each into a picture of its own, so that nothing
 * left by one load can affect the next.
 */
#include "fuzz/Picture.h"

#include <string>

#include "engine/3d/TextureRaw.h"
#include "fuzz/FuzzSupport.h"
#include "platform/os/Utf.h"

namespace {

template <typename Load>
void Decode(Load load) {
  C3DTextureRaw picture(FuzzShared());
  load(picture);
  // Release runs whether or not the load succeeded.
  picture.Release();
}

}  // namespace

void FuzzPicture(const char* extension, const uint8_t* data, size_t size) {
  // The readers take a 32-bit size, so a larger input is dropped, not truncated.
  if (size > 0xFFFFFFFFu) return;
  const std::string file = std::string("picture") + extension;
  const std::u16string name = Utf8ToUtf16(file.c_str());
  Decode([&](C3DTextureRaw& p) { p.MakeFromAddress(data, static_cast<u32>(size), name.c_str()); });
  Decode([&](C3DTextureRaw& p) {
    PackerEntry entry;
    if (FuzzOpenEntry(&entry, name.c_str(), data, size)) p.LoadFromPacker(&entry);
    FuzzCloseEntry(&entry);
  });
  const std::u16string path = FuzzScratchFile(file.c_str(), data, size);
  Decode([&](C3DTextureRaw& p) { p.LoadFromFile(path.c_str()); });
}
