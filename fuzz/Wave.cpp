// WAV files through the RIFF reader, as a sound's load reads them: open,
// format, back to the data, and the data read whole into a buffer of the
// size the reader reports.
#include <cstdint>
#include <vector>

#include "engine/modules/directsound/WaveReader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = FuzzScratchFile("sound.wav", data, size);
  CWaveReader reader(FuzzShared());
  if (Succeeded(reader.Open(path.c_str())) && Succeeded(reader.ResetToData())) {
    std::vector<u8> samples(reader.GetDataSize());
    u32 length = 0;
    reader.Read(samples.data(), static_cast<u32>(samples.size()), &length);
    // A second pass over the same data, as a buffer restored after a loss.
    if (Succeeded(reader.ResetToData())) reader.Read(samples.data(), static_cast<u32>(samples.size()), &length);
  }
  reader.Close();
  return 0;
}
