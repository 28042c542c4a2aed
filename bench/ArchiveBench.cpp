// Archive lookups against the bare C runtime: a 3,000-entry archive opened
// and 1,500 of its entries found with FindPackerEntry and read where it
// leaves the file, against opening the same file and seeking it to the same
// offsets and reading the same bytes with fseek/fread. Both sides count the
// open and the close, and both check what they read. Warm page cache.
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Packer.h"
#include "platform/os/Utf.h"
#include "tools/PackWriter.h"

namespace {

constexpr int kEntries = 3000;
constexpr int kLookups = 1500;

struct Wanted {
  std::u16string name;
  long offset;  // of the first data byte
  u32 size;
};

struct Archive {
  std::string folder;
  std::string path;
  std::vector<Wanted> lookups;  // every second entry, shuffled
};

Archive& TheArchive() {
  static Archive archive = [] {
    Archive a;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tracer-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    a.folder = pattern;
    a.path = a.folder + "/bench.pak";

    static const char* const kFolders[] = {"textures/objects/", "textures/scenes/", "sounds/", "models/", "data/"};
    CPackWriter writer;
    if (Failed(writer.Open(Utf8ToUtf16(a.path.c_str()).c_str()))) std::abort();
    std::vector<Wanted> all;
    std::string data;
    long offset = 0;
    for (int i = 0; i < kEntries; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "%sitem_%04d.bin", kFolders[i % 5], i);
      const u32 size = 256 + static_cast<u32>(i * 37 % 3840);
      data.assign(size, static_cast<char>(i));
      if (Failed(writer.Add(name, data.data(), size))) std::abort();
      const long nameLength = static_cast<long>(std::char_traits<char>::length(name));
      offset += 8 + nameLength;
      all.push_back({Utf8ToUtf16(name), offset, size});
      offset += size;
    }
    if (Failed(writer.Close())) std::abort();
    for (int i = 0; i < kEntries; i += 2) a.lookups.push_back(all[i]);
    std::shuffle(a.lookups.begin(), a.lookups.end(), std::mt19937(1));
    return a;
  }();
  return archive;
}

// Each read's first and last byte, summed: the same for both sides when
// they read the same bytes.
u64 Check(const std::vector<char>& buffer, u32 size) {
  return static_cast<u8>(buffer[0]) + (static_cast<u64>(static_cast<u8>(buffer[size - 1])) << 8);
}

u64 g_OursCheck = 0, g_BareCheck = 0;

// The archive opened (its index built) and closed in every iteration.
void BM_ArchiveLookup(benchmark::State& state) {
  const Archive& archive = TheArchive();
  const std::u16string path = Utf8ToUtf16(archive.path.c_str());
  std::vector<char> buffer(4096);
  for (auto _ : state) {
    PackerEntry packer;
    if (Failed(OpenPacker(&packer, path.c_str(), 0))) {
      state.SkipWithError("cannot open the archive");
      break;
    }
    u64 check = 0;
    for (const Wanted& w : archive.lookups) {
      if (Failed(FindPackerEntry(w.name.c_str(), &packer)) ||
          std::fread(buffer.data(), 1, packer.m_EntrySize, packer.m_File) != w.size) {
        state.SkipWithError("lookup failed");
        break;
      }
      check += Check(buffer, w.size);
    }
    ClosePacker(&packer);
    g_OursCheck = check;
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}

// The same file opened and closed in every iteration, the offsets known.
void BM_PlainSeekRead(benchmark::State& state) {
  const Archive& archive = TheArchive();
  std::vector<char> buffer(4096);
  for (auto _ : state) {
    std::FILE* file = std::fopen(archive.path.c_str(), "rb");
    if (!file) {
      state.SkipWithError("cannot open the archive");
      break;
    }
    u64 check = 0;
    for (const Wanted& w : archive.lookups) {
      if (std::fseek(file, w.offset, SEEK_SET) != 0 || std::fread(buffer.data(), 1, w.size, file) != w.size) {
        state.SkipWithError("read failed");
        break;
      }
      check += Check(buffer, w.size);
    }
    std::fclose(file);
    g_BareCheck = check;
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}

// The open alone: where the index is built.
void BM_OpenPacker(benchmark::State& state) {
  const std::u16string path = Utf8ToUtf16(TheArchive().path.c_str());
  for (auto _ : state) {
    PackerEntry packer;
    if (Failed(OpenPacker(&packer, path.c_str(), 0))) {
      state.SkipWithError("cannot open the archive");
      break;
    }
    ClosePacker(&packer);
  }
}

BENCHMARK(BM_OpenPacker)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArchiveLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSeekRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int code = RunBenchmarksWithRatios(
      argc, argv, {{"archive open + 1,500 lookups and reads / fopen + fseek + fread", "BM_ArchiveLookup",
                    "BM_PlainSeekRead", 1.2}});
  if (g_OursCheck != g_BareCheck) {
    std::fprintf(stderr, "the archive reads gave other bytes than the plain reads\n");
    return 1;
  }
  std::error_code ec;
  std::filesystem::remove_all(TheArchive().folder, ec);
  return code;
}
