// Loading a 30-second stereo 44.1 kHz 16-bit WAV file: through CWaveReader
// into memory, and as a whole sound (reader, device buffer and upload to
// the mixer of a loopback device), against reading the same file's bytes
// with plain fopen/fread. All on a warm page cache.
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/modules/directsound/AudioEngineDX81.h"
#include "engine/modules/directsound/SoundDX81.h"
#include "engine/modules/directsound/WaveReader.h"
#include "platform/dsound/DSoundTestHooks.h"
#include "platform/os/Utf.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSeconds = 30;
constexpr uint32_t kFrames = kRate * kSeconds;
constexpr uint32_t kDataBytes = kFrames * 4;

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

struct WaveFile {
  std::string folder;
  std::string path;
  std::u16string widePath;
  size_t bytes = 0;
};

const WaveFile& TheFile() {
  static WaveFile file = [] {
    WaveFile f;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tracer-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    f.folder = pattern;
    f.path = f.folder + "/music.wav";
    f.widePath = Utf8ToUtf16(f.path.c_str());
    std::string w = "RIFF";
    Put32(w, 4 + 24 + 8 + kDataBytes);
    w += "WAVEfmt ";
    Put32(w, 16);
    Put16(w, 1);
    Put16(w, 2);
    Put32(w, kRate);
    Put32(w, kRate * 4);
    Put16(w, 4);
    Put16(w, 16);
    w += "data";
    Put32(w, kDataBytes);
    w.reserve(w.size() + kDataBytes);
    for (uint32_t i = 0; i < kFrames; ++i) {
      const auto left = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440.0 * i / kRate));
      const auto right = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 660.0 * i / kRate));
      Put16(w, static_cast<uint16_t>(left));
      Put16(w, static_cast<uint16_t>(right));
    }
    std::FILE* out = std::fopen(f.path.c_str(), "wb");
    if (!out || std::fwrite(w.data(), 1, w.size(), out) != w.size() || std::fclose(out) != 0) std::abort();
    f.bytes = w.size();
    return f;
  }();
  return file;
}

void BM_PlainRead(benchmark::State& state) {
  const WaveFile& f = TheFile();
  std::vector<char> buffer(f.bytes);
  for (auto _ : state) {
    std::FILE* in = std::fopen(f.path.c_str(), "rb");
    if (!in || std::fread(buffer.data(), 1, buffer.size(), in) != buffer.size()) {
      state.SkipWithError("read failed");
      if (in) std::fclose(in);
      break;
    }
    std::fclose(in);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

void BM_WaveReader(benchmark::State& state) {
  const WaveFile& f = TheFile();
  std::vector<u8> buffer(kDataBytes);
  for (auto _ : state) {
    CWaveReader reader(nullptr);
    u32 n = 0;
    if (Failed(reader.Open(f.widePath.c_str())) || Failed(reader.Read(buffer.data(), kDataBytes, &n)) ||
        n != kDataBytes) {
      state.SkipWithError("reader failed");
      break;
    }
    reader.Close();
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

void BM_SoundLoad(benchmark::State& state) {
  const WaveFile& f = TheFile();
  DsChooseDevice(DsDeviceChoice::eLoopback);
  SharedInfos shared{};
  CAudioEngineDX81 engine(&shared);
  if (Failed(engine.Load(nullptr))) {
    state.SkipWithError("no loopback device");
    return;
  }
  CSound* sound = engine.CreateSound(0, 0);
  for (auto _ : state) {
    if (Failed(sound->LoadFromFile(f.widePath.c_str(), false))) {
      state.SkipWithError("load failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
  engine.Release();
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatio("wave reader / plain fread", "BM_WaveReader", "BM_PlainRead");
  reporter.PrintRatio("sound load / plain fread", "BM_SoundLoad", "BM_PlainRead");
  std::error_code ec;
  std::filesystem::remove_all(TheFile().folder, ec);
  return 0;
}
