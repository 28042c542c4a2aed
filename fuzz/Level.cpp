// Level files, the common part: the ".raw" header, then CLevelBase::ReadRaw
// of a level of the common param record only, in a construction of three
// levels and two tooltips. A level it takes then starts and leaves each of
// its params, so the actions it read run against the world, and its saved
// blocks must load back unchanged.
#include <cstdint>
#include <cstdlib>

#include "engine/core/RawHeader.h"
#include "fuzz/WorldFuzz.h"
#include "game/world/BufferStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  world_fuzz::CFuzzWorld world;
  world.Build(3, 2, 4, 1);
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open()) || ReadRawHeader(&stream, kRawFileVersion, "Tracer") != eRawHeaderOK) return 0;
  world_fuzz::CFuzzLevel level(&world.m_Shared, 0, &world);
  if (Failed(level.Create())) return 0;
  if (Succeeded(level.ReadRaw(&stream))) {
    if (level.GetParamCount() != 0 && level.GetCurrentParam() >= level.GetParamCount()) std::abort();
    for (u32 p = 0; p < level.GetParamCount() && p < 8; ++p) {
      level.SetCurrentParam(p);
      level.SetMode(eModeStart);
      level.LoadSounds();
      level.UpdateAmbientSounds();
      level.LeaveParam();
    }
    CBufferStream first, second;
    if (Failed(level.SaveProgress(&first))) std::abort();
    CMemoryStream back(eStreamRead, first.Bytes().data(), static_cast<u32>(first.Bytes().size()));
    if (Failed(back.Open()) || Failed(level.LoadProgress(&back, 79)) || Failed(level.SaveProgress(&second)) ||
        first.Bytes() != second.Bytes()) {
      std::abort();
    }
  }
  level.Release();
  return 0;
}
