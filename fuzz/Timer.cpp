// Timer files ("%s_timer_%d.raw"): the ".raw" header, then
// CGameTimer::ReadRaw; a timer it takes runs its countdown and its saved
// progress, which must load back unchanged.
#include <cstdint>
#include <cstdlib>

#include "engine/core/RawHeader.h"
#include "fuzz/WorldFuzz.h"
#include "game/world/BufferStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  world_fuzz::CFuzzWorld world;
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open()) || ReadRawHeader(&stream, kRawFileVersion, "Tracer") != eRawHeaderOK) return 0;
  CGameTimer timer(&world.m_Shared, 0, &world);
  if (Failed(timer.Create())) return 0;
  if (Succeeded(timer.ReadRaw(&stream))) {
    timer.Start(2);
    for (int frame = 0; frame < 70; ++frame) timer.Update(1.0f);
    CBufferStream first, second;
    if (Failed(timer.SaveProgress(&first))) std::abort();
    CMemoryStream back(eStreamRead, first.Bytes().data(), static_cast<u32>(first.Bytes().size()));
    if (Failed(back.Open()) || Failed(timer.LoadProgress(&back, 79)) || Failed(timer.SaveProgress(&second)) ||
        first.Bytes() != second.Bytes()) {
      std::abort();
    }
  }
  timer.Release();
  return 0;
}
