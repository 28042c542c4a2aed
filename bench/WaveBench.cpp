// Loading a 30-second stereo 44.1 kHz 16-bit WAV file. Through the RIFF
// reader (CWaveReader) into memory, against fopen/fread of the same file.
// As a whole sound (reader, device buffer, upload to the mixer of a loopback
// device, and the previous sound given back first), against a bare program
// that reads the file into memory and hands the samples to its own loopback
// device with alBufferData, also giving its previous buffer and source back.
// Both sides check that their samples are the file's. All on a warm page cache.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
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
constexpr size_t kHeaderBytes = 44;  // the canonical header this file has

// Appends the low 16 bits in the little-endian order RIFF requires, whatever the host's order:
// 44100 is 0xAC44 and goes out as 44 AC, and through Put32 as 44 AC 00 00.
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
  std::string bytes;  // the whole file
};

// Builds the file on the first call and hands the same one to later callers. The benchmarks call
// it before their timed loops, so building and writing are not measured.
const WaveFile& TheFile() {
  static WaveFile file = [] {
    WaveFile f;
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp writes the unique name over the six X characters,
    // so it needs the string's own writable buffer.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tracer-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    f.folder = pattern;
    f.path = f.folder + "/music.wav";
    f.widePath = Utf8ToUtf16(f.path.c_str());
    std::string& w = f.bytes;
    w = "RIFF";
    // The RIFF size leaves out the first eight bytes: 4 for WAVE, 24 for the fmt chunk, 8 for the
    // data chunk's header and 5,292,000 of samples make 5,292,036, the file's 5,292,044 less 8.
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
    // fclose is checked too, because buffered bytes may be written only then.
    if (!out || std::fwrite(w.data(), 1, w.size(), out) != w.size() || std::fclose(out) != 0) std::abort();
    return f;
  }();
  return file;
}

// The size must be the full data length before memcmp runs, so a short result fails without a
// comparison. kHeaderBytes has to match what TheFile writes ahead of the samples: 12 + 24 + 8 =
// 44.
bool SameAsFileData(const u8* samples, size_t size) {
  const std::string& b = TheFile().bytes;
  return size == kDataBytes && std::memcmp(samples, b.data() + kHeaderBytes, size) == 0;
}

// --------------------------------------------------------------- reading

void BM_PlainRead(benchmark::State& state) {
  const WaveFile& f = TheFile();
  std::vector<char> buffer(f.bytes.size());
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
  // Checked after the loop, outside the timing; the buffer then holds the last pass's bytes.
  if (!SameAsFileData(reinterpret_cast<const u8*>(buffer.data()) + kHeaderBytes, kDataBytes))
    state.SkipWithError("plain read gave other bytes");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_WaveReader(benchmark::State& state) {
  const WaveFile& f = TheFile();
  std::vector<u8> buffer(kDataBytes);
  for (auto _ : state) {
    CWaveReader reader(nullptr);
    u32 n = 0;
    // n is compared as well, so a read that succeeds with fewer bytes still counts as a failure.
    if (Failed(reader.Open(f.widePath.c_str())) || Failed(reader.Read(buffer.data(), kDataBytes, &n)) ||
        n != kDataBytes) {
      state.SkipWithError("reader failed");
      break;
    }
    reader.Close();
    benchmark::DoNotOptimize(buffer.data());
  }
  if (!SameAsFileData(buffer.data(), buffer.size())) state.SkipWithError("reader gave other bytes");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

// ------------------------------------------------------------ sound load

void BM_SoundLoad(benchmark::State& state) {
  const WaveFile& f = TheFile();
  DsChooseDevice(DsDeviceChoice::eLoopback);
  SharedInfos shared{};
  CAudioEngineDX81 engine(&shared);
  if (Failed(engine.Load(nullptr))) {
    state.SkipWithError("no loopback device");
    return;
  }
  auto* sound = static_cast<CSoundDX81*>(engine.CreateSound(0, 0));
  for (auto _ : state) {
    if (Failed(sound->LoadFromFile(f.widePath.c_str(), false))) {
      state.SkipWithError("load failed");
      break;
    }
  }
  // The device buffer holds the file's samples.
  IDirectSoundBuffer* buffer = sound->Buffer();
  void* region = nullptr;
  DWORD bytes = 0;
  // A null buffer or a failed lock ends the chain before the comparison. The lock starts at offset
  // 0, so there is no wrapped second part to ask for.
  if (!buffer || FAILED(buffer->Lock(0, kDataBytes, &region, &bytes, nullptr, nullptr, 0)) ||
      !SameAsFileData(static_cast<const u8*>(region), bytes)) {
    state.SkipWithError("sound holds other samples");
  }
  if (buffer && region) buffer->Unlock(region, bytes, nullptr, 0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
  engine.Release();
}

// A loopback device of the bare program's own, like the one the sound uses.
struct BareDevice {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  BareDevice() {
    // The loopback call is an OpenAL Soft extension and has to be fetched at run time; when it is
    // missing, device and context stay null and the benchmark is skipped.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    device = open ? open(nullptr) : nullptr;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, static_cast<ALCint>(kRate), 0};
    if (device) context = alcCreateContext(device, attributes);
  }
  ~BareDevice() {
    // OpenAL's order: a context must not be current when it is destroyed, and a device closes only
    // once its contexts are gone.
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }
};

void BM_BareSoundLoad(benchmark::State& state) {
  const WaveFile& f = TheFile();
  BareDevice bare;
  if (!bare.context || !alcMakeContextCurrent(bare.context)) {
    state.SkipWithError("no loopback device");
    return;
  }
  ALuint buffer = 0, source = 0;
  std::unique_ptr<u8[]> samples;
  for (auto _ : state) {
    // The source goes first, since a buffer still attached to a source cannot be deleted. Both are
    // 0 on the first pass.
    if (source) alDeleteSources(1, &source);
    if (buffer) alDeleteBuffers(1, &buffer);
    // Zeroed so that a break on a failed read does not lead to a second delete after the loop.
    source = buffer = 0;
    std::FILE* in = std::fopen(f.path.c_str(), "rb");
    // new u8[] leaves the bytes uninitialised, so no time goes into clearing memory that fread
    // fills. The new block is allocated before reset frees the old one.
    samples.reset(new u8[f.bytes.size()]);
    const bool read = in && std::fread(samples.get(), 1, f.bytes.size(), in) == f.bytes.size();
    if (in) std::fclose(in);
    if (!read) {
      state.SkipWithError("read failed");
      break;
    }
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_STEREO16, samples.get() + kHeaderBytes, kDataBytes, kRate);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  }
  ALint size = 0;
  alGetBufferi(buffer, AL_SIZE, &size);
  // OpenAL keeps an error until it is read, so this one call also catches a failure in an earlier
  // pass.
  if (alGetError() != AL_NO_ERROR || size != static_cast<ALint>(kDataBytes) ||
      !SameAsFileData(samples.get() + kHeaderBytes, kDataBytes)) {
    state.SkipWithError("bare load failed");
  }
  if (source) alDeleteSources(1, &source);
  if (buffer) alDeleteBuffers(1, &buffer);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

// These function names are repeated as strings in main to pair the results; a renamed function
// needs its string changed too.
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSoundLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before the benchmarks open a device, so that OpenAL Soft picks its null driver; the last 0
  // keeps a value already in the environment.
  setenv("ALSOFT_DRIVERS", "null", 0);
  const int code = RunBenchmarksWithRatios(
      argc, argv,
      {{"WAV through the RIFF reader / fread", "BM_WaveReader", "BM_PlainRead", 1.1},
       {"WAV loaded as a sound / fread + alBufferData", "BM_SoundLoad", "BM_BareSoundLoad", 1.1}});
  std::error_code ec;
  // With the error_code form a failed removal does not throw, and the exit code stays that of the
  // benchmarks.
  std::filesystem::remove_all(TheFile().folder, ec);
  return code;
}
