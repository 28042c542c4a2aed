// Archive lookups against the bare C runtime: 1,500 entries of a
// 3,000-entry archive found with FindPackerEntry and read where it leaves
// the file, against seeking the same file to the same offsets and reading
// the same bytes with fseek/fread. Both run on a warm page cache.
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

void BM_ArchiveLookup(benchmark::State& state) {
  const Archive& archive = TheArchive();
  PackerEntry packer;
  if (Failed(OpenPacker(&packer, Utf8ToUtf16(archive.path.c_str()).c_str(), 0))) {
    state.SkipWithError("cannot open the archive");
    return;
  }
  std::vector<char> buffer(4096);
  for (auto _ : state) {
    for (const Wanted& w : archive.lookups) {
      if (Failed(FindPackerEntry(w.name.c_str(), &packer)) ||
          std::fread(buffer.data(), 1, packer.m_EntrySize, packer.m_File) != w.size) {
        state.SkipWithError("lookup failed");
        break;
      }
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
  ClosePacker(&packer);
}

void BM_PlainSeekRead(benchmark::State& state) {
  const Archive& archive = TheArchive();
  std::FILE* file = std::fopen(archive.path.c_str(), "rb");
  if (!file) {
    state.SkipWithError("cannot open the archive");
    return;
  }
  std::vector<char> buffer(4096);
  for (auto _ : state) {
    for (const Wanted& w : archive.lookups) {
      if (std::fseek(file, w.offset, SEEK_SET) != 0 || std::fread(buffer.data(), 1, w.size, file) != w.size) {
        state.SkipWithError("read failed");
        break;
      }
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
  std::fclose(file);
}

// The one-time cost the index moves to the opening of the archive.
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

BENCHMARK(BM_ArchiveLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSeekRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenPacker)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatio("archive lookup + read / plain fseek + fread", "BM_ArchiveLookup", "BM_PlainSeekRead");
  std::error_code ec;
  std::filesystem::remove_all(TheArchive().folder, ec);
  return 0;
}
