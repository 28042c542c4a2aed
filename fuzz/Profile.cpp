// Profiles: a full load over the bytes into a small construction (two
// levels, two tooltips, the timer). A refused profile must leave the world
// exactly as it was (its own save unchanged byte for byte); a taken one
// must save to bytes that load and save again unchanged.
#include <cstdint>
#include <cstdlib>

#include "fuzz/WorldFuzz.h"
#include "game/world/BufferStream.h"
#include "game/world/PlayTime.h"
#include "game/world/Profiles.h"

namespace {

std::vector<u8> Save(CProfiles& profiles, GameData* data) {
  CBufferStream out;
  if (Failed(profiles.SaveProfile(&out, &data->m_Profiles[0][0]))) std::abort();
  return out.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  world_fuzz::CFuzzWorld world;
  world.Build(2, 2, 3, 2);
  CProfiles profiles(&world.m_Shared, world.m_pData, &world, {kCollectionName, u"Tracer"});
  for (auto& mode : world.m_pData->m_Profiles) {
    for (ProfileEntry& entry : mode) AllocLevelTimes(&entry, 2);
  }
  world.m_pData->m_Profiles[0][0].m_bUsed = 1;
  const std::vector<u8> before = Save(profiles, world.m_pData);
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open())) return 0;
  if (Failed(profiles.LoadProfile(&stream, &world.m_pData->m_Profiles[0][0], true, false))) {
    if (Save(profiles, world.m_pData) != before) std::abort();
    return 0;
  }
  const std::vector<u8> taken = Save(profiles, world.m_pData);
  CMemoryStream again(eStreamRead, taken.data(), static_cast<u32>(taken.size()));
  if (Failed(again.Open()) || Failed(profiles.LoadProfile(&again, &world.m_pData->m_Profiles[0][0], true, true)) ||
      Save(profiles, world.m_pData) != taken) {
    std::abort();
  }
  return 0;
}
