// tracer-sample-data FOLDER: writes a small sample game into FOLDER (the
// data folder beside the program): the main resource archive with the font
// the built-in text names, the pictures, texts and sounds the game reads.
#include <cstdio>
#include <filesystem>
#include <new>

#include "engine/core/SharedInfos.h"
#include "platform/os/Utf.h"
#include "tools/PackWriter.h"
#include "tools/sample/SampleContext.h"

namespace {

// The writers of every area, in the order their entries enter the archive.
Result (*const kWriters[])(SampleContext&) = {
    WriteSampleEngine,
    WriteSampleInterfaceB,
    WriteSampleInterfaceC,
    WriteSampleInterfaceA,
    WriteSampleServices,
    WriteSampleMenus,
};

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

  SharedInfos* shared = new (std::nothrow) SharedInfos();
  if (!shared) {
    std::fprintf(stderr, "tracer-sample-data: out of memory\n");
    return 1;
  }
  CPackWriter pack;
  const std::filesystem::path archive = folder / "Tracer_full_Win32.pak";
  SampleContext ctx{folder, work, &pack, shared};
  Result r = pack.Open(Utf8ToUtf16(archive.string().c_str()).c_str());
  for (auto* writer : kWriters)
    if (Succeeded(r)) r = writer(ctx);
  const Result closed = pack.Close();
  delete shared;
  std::filesystem::remove_all(work, ec);
  if (Failed(r) || Failed(closed)) {
    std::fprintf(stderr, "tracer-sample-data: cannot write %s\n", archive.c_str());
    return 1;
  }
  return 0;
}
