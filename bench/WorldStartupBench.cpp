// The game world's start-up on the sample game, from a new world to the
// end of its Load (renderer that draws nothing, no audio), against the
// bare work it cannot avoid: one pass over the same archive reading the
// entries the start-up reads, and libpng decoding the pictures among them.
// The entries are the pictures the start-up left as textures, the other
// entries it looked up through the archive lookup (fonts, meshes), its
// construction files, the external parameter file and the string files of
// its language. Both sides are checked once: the start-up succeeds, and
// libpng gives every picture the size the engine's reader gives it.
#include <png.h>

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/3d/Engine3D.h"
#include "engine/3d/Texture.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/List.h"
#include "engine/core/Packer.h"
#include "engine/core/SharedInfos.h"
#include "platform/os/Utf.h"
#include "tools/sample/SampleGame.h"

namespace {

struct Sample {
  std::filesystem::path folder;
  std::set<std::string> names;  // the entries the start-up reads
  bool ok = false;
};

std::set<std::string>* g_Looked = nullptr;

// The engine's list of textures, named through a class of the engine's own
// kind (the list is kept for the engine's classes).
struct TextureList : C3DEngine {
  static CRefList* C3DEngine::*Member() { return &TextureList::m_plistTextures; }
};

Result RecordingLookup(const char16_t* name, PackerEntry* packer) {
  const Result r = FindPackerEntry(name, packer);
  if (Succeeded(r) && g_Looked) g_Looked->insert(Utf16ToUtf8(name));
  return r;
}

u32 Le32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

// libpng's simplified reader into 8-bit RGBA; the size, or 0 x 0 when it fails.
std::pair<u32, u32> DecodePng(const std::vector<u8>& bytes, std::vector<u8>* pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {0, 0};
  image.format = PNG_FORMAT_RGBA;
  pixels->resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) {
    png_image_free(&image);
    return {0, 0};
  }
  return {image.width, image.height};
}

// One pass over the archive: the wanted entries read, their pictures
// decoded. Calls seen(name, bytes, size) for each; false on a short file.
template <typename Seen>
bool ReadWanted(const Sample& s, Seen seen) {
  std::FILE* file = std::fopen((s.folder / "Tracer_full_Win32.pak").c_str(), "rb");
  if (!file) return false;
  std::vector<u8> data, pixels;
  u8 header[8];
  char name[kMaxPath + 1];
  bool ok = true;
  while (std::fread(header, 1, 8, file) == 8) {
    const u32 size = Le32(header), length = Le32(header + 4);
    if (length > kMaxPath || std::fread(name, 1, length, file) != length) {
      ok = false;
      break;
    }
    ScramblePackerName(reinterpret_cast<u8*>(name), length);
    name[length] = 0;
    if (!s.names.count(name)) {
      std::fseek(file, size, SEEK_CUR);
      continue;
    }
    data.resize(size);
    if (std::fread(data.data(), 1, size, file) != size) {
      ok = false;
      break;
    }
    const bool picture = length > 4 && std::strcmp(name + length - 4, ".png") == 0;
    seen(name, data, picture ? DecodePng(data, &pixels) : std::pair<u32, u32>{0, 0});
  }
  std::fclose(file);
  return ok;
}

const Sample& TheSample() {
  static Sample sample = [] {
    Sample s;
    static const std::string root = std::filesystem::temp_directory_path() / "tracer-world-startup-bench";
    s.folder = root + "/data";
    setenv("APPDATA", (root + "/user").c_str(), 1);
    if (std::system((std::string(TRACER_SAMPLE_BUILDER) + " " + s.folder.string() + " >/dev/null").c_str()) != 0)
      return s;
    CSampleGame game(s.folder);
    game.SetLookup(RecordingLookup);
    g_Looked = &s.names;
    const Result started = game.Start();
    g_Looked = nullptr;
    if (Failed(started)) return s;
    const std::string language = Utf16ToUtf8(game.World()->GetLanguageCode());
    // Pictures looked up only to see that they exist are not read: the
    // pictures are those the engine holds as textures.
    for (auto it = s.names.begin(); it != s.names.end();)
      it = it->size() > 4 && it->compare(it->size() - 4, 4, ".png") == 0 ? s.names.erase(it) : std::next(it);
    CRefList* textures = game.World()->m_p3DEngine->*TextureList::Member();
    for (uintptr_t v = textures->First(); v; v = textures->Next())
      if (const char16_t* name = reinterpret_cast<C3DTexture*>(v)->GetName()) s.names.insert(Utf16ToUtf8(name));
    game.Stop();
    // What the start-up opens by name: its construction files, the external
    // parameter file and the language's string files.
    for (const char* raw : {"_construct.raw", "_level_0.raw", "_tooltip_0.raw", "_tooltip_1.raw", "_labels_0.raw",
                            "_timer_0.raw", "_menu_tuto.raw", "_menu_hint.raw", "_menu_stars.raw", "_menu_0.raw",
                            "_menu_1.raw"})
      s.names.insert(std::string("_raw.full.Win32/") + raw);
    s.names.insert("HiddenObjects.External.Desktop.ini");
    s.names.insert("strings/_strings." + language + ".utf8.ucs2.raw");
    s.names.insert("strings/_strings." + language + ".commons.utf8.ucs2.raw");
    // libpng must give each picture the size the game's reader gives it.
    SharedInfos* shared = new SharedInfos();
    bool same = true;
    u32 pictures = 0;
    ReadWanted(s, [&](const char* name, const std::vector<u8>& bytes, std::pair<u32, u32> size) {
      if (!size.first) return;
      C3DTextureRaw picture(shared);
      ++pictures;
      if (picture.MakeFromAddress(bytes.data(), static_cast<u32>(bytes.size()), Utf8ToUtf16(name).c_str()) != eOK ||
          picture.Width() != size.first || picture.Height() != size.second)
        same = false;
      picture.Release();
    });
    delete shared;
    s.ok = same && pictures > 0;
    std::printf("start-up reads %zu entries, %u of them pictures\n", s.names.size(), pictures);
    return s;
  }();
  return sample;
}

void StartupOurs(benchmark::State& state) {
  const Sample& s = TheSample();
  if (!s.ok) {
    state.SkipWithError("the sample does not start");
    return;
  }
  for (auto _ : state) {
    CSampleGame game(s.folder);
    const auto start = std::chrono::steady_clock::now();
    const Result r = game.Start();
    const auto end = std::chrono::steady_clock::now();
    if (Failed(r)) state.SkipWithError("start-up");
    game.Stop();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void StartupBare(benchmark::State& state) {
  const Sample& s = TheSample();
  if (!s.ok) {
    state.SkipWithError("the sample does not start");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    u64 pixels = 0;
    const bool ok = ReadWanted(s, [&](const char*, const std::vector<u8>&, std::pair<u32, u32> size) {
      pixels += static_cast<u64>(size.first) * size.second;
    });
    const auto end = std::chrono::steady_clock::now();
    if (!ok) state.SkipWithError("read");
    benchmark::DoNotOptimize(pixels);
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

BENCHMARK(StartupOurs)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(StartupBare)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv,
                                 {{"game start-up to the end of Load / its files read and pictures decoded",
                                   "StartupOurs", "StartupBare", 1.5}});
}
