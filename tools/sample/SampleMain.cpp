// tracer-sample-data FOLDER: writes a small sample game into FOLDER (the
// data folder beside the program): the main resource archive with the font
// the built-in text names, the pictures, texts, sounds and construction
// files the game reads. The game is then started on what was written, and
// its virgin profile added.
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    WriteSampleWorld,
};

constexpr char kUsage[] =
    "usage: tracer-sample-data DATA_FOLDER\n"
    "Writes the sample game into DATA_FOLDER (created when missing): the archive\n"
    "Tracer_full_Win32.pak, the sounds and the developer file beside it. The game\n"
    "is then started on it to check it and to write its virgin profile.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A folder name that looks like an option is refused rather than made.
  if (argc != 2 || argv[1][0] == '-' || argv[1][0] == 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Engine names resolve relative paths beside the program: hand it absolute ones.
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path work = folder / ".sample-work";
  std::filesystem::create_directories(work, ec);
  // The game started for the check keeps its per-user files in the scratch
  // folder, away from the player's.
  setenv("APPDATA", (work / "user").string().c_str(), 1);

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
  if (Succeeded(r) && Succeeded(closed)) r = CheckSampleGame(ctx);
  delete shared;
  std::filesystem::remove_all(work, ec);
  if (Failed(r) || Failed(closed)) {
    std::fprintf(stderr, "tracer-sample-data: cannot write %s\n", archive.c_str());
    return 1;
  }
  return 0;
}
