// tracer-sample-data FOLDER: writes a small sample game into FOLDER (the
// data folder beside the program): the main resource archive with the font
// the built-in text names and the pictures the engine starts from.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/3d/TextureRaw.h"
#include "engine/core/SharedInfos.h"
#include "platform/os/Utf.h"
#include "tools/PackWriter.h"

namespace {

constexpr const char* kFontSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A white picture with an opaque border, as the blank texture the sprites use.
bool WriteBlankPicture(SharedInfos* shared, const std::string& path) {
  const u16 size = 16;
  std::vector<u8> pixels(size * size * 4, 0xFF);
  C3DTextureRaw picture(shared);
  if (Failed(picture.CreateCopy(size, size, 32, pixels.data()))) return false;
  const bool ok = Succeeded(picture.SaveToPng(Utf8ToUtf16(path.c_str()).c_str()));
  picture.Release();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tracer-sample-data DATA_FOLDER\n");
    return 2;
  }
  // Engine names resolve relative paths beside the program: hand it absolute ones.
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path work = folder / ".sample-work";
  std::filesystem::create_directories(work, ec);

  auto* shared = new (std::nothrow) SharedInfos();
  if (!shared) {
    std::fprintf(stderr, "tracer-sample-data: out of memory\n");
    return 1;
  }
  const std::string blank = (work / "blank.png").string();
  const bool pictures = WriteBlankPicture(shared, blank);
  delete shared;
  if (!pictures) {
    std::fprintf(stderr, "tracer-sample-data: cannot write the sample pictures\n");
    return 1;
  }

  CPackWriter pack;
  const std::u16string archive = Utf8ToUtf16((folder / "Tracer_full_Win32.pak").string().c_str());
  Result r = pack.Open(archive.c_str());
  if (Succeeded(r)) r = pack.AddFile("fonts/EFFLB.TTF", Utf8ToUtf16(kFontSource).c_str());
  if (Succeeded(r)) r = pack.AddFile("textures/blank.png", Utf8ToUtf16(blank.c_str()).c_str());
  const Result closed = pack.Close();
  std::filesystem::remove_all(work, ec);
  if (Failed(r) || Failed(closed)) {
    std::fprintf(stderr, "tracer-sample-data: cannot write %s\n", (folder / "Tracer_full_Win32.pak").c_str());
    return 1;
  }
  return 0;
}
