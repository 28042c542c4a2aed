// The construction file "%s_construct.raw": the ".raw" header, then the
// build number, the level and tooltip kinds and the two flags, read as the
// game world's start-up reads them. A construction it takes has no more
// kinds than its bytes hold, and each of its levels is made through the
// kind table (the scene kind as the common level, the others refused) and
// released again.
#include <cstdint>
#include <cstdlib>

#include "engine/core/RawHeader.h"
#include "fuzz/WorldFuzz.h"
#include "game/world/CommonLevel.h"
#include "game/world/ConstructFile.h"
#include "game/world/LevelKinds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open()) || ReadRawHeader(&stream, kRawFileVersion, "Tracer") != eRawHeaderOK) return 0;
  ConstructFile construct;
  if (Failed(ReadConstructFile(&stream, &construct))) return 0;
  const size_t kinds = construct.m_LevelKinds.size() + construct.m_TooltipKinds.size();
  if (kinds * 4 + 14 > size) std::abort();
  world_fuzz::CFuzzWorld world;
  CLevelKindTable table;
  table.Register(0x4001, CreateCommonLevel);
  // A few levels are enough to reach every kind's path.
  for (size_t i = 0; i < construct.m_LevelKinds.size() && i < 16; ++i) {
    CLevelBase* level = nullptr;
    const Result r = CreateLevelOfKind(table, &world.m_Shared, construct.m_LevelKinds[i], static_cast<u16>(i), &world,
                                       &level);
    if (Succeeded(r) != (construct.m_LevelKinds[i] == 0x4001) || (level != nullptr) != Succeeded(r)) std::abort();
    if (level) {
      level->Release();
      delete level;
    }
  }
  return 0;
}
