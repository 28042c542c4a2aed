// Labels files ("%s_labels_%d.raw"): the ".raw" header, then
// CGameLabels::ReadRaw; every label it takes is drawn over a mesh of two
// subsets, whatever subset and side the file gives it.
#include <cstdint>

#include "engine/3d/Object.h"
#include "engine/core/RawHeader.h"
#include "fuzz/WorldFuzz.h"
#include "game/world/GameLabels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  world_fuzz::CFuzzWorld world;
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open()) || ReadRawHeader(&stream, kRawFileVersion, "Tracer") != eRawHeaderOK) return 0;
  CGameLabels labels(&world.m_Shared, 0, &world);
  if (Failed(labels.Create())) return 0;
  if (Succeeded(labels.ReadRaw(&stream)) && Succeeded(labels.GetVisibleMesh()->Create(2, 4, 6))) {
    for (u32 i = 0; i <= labels.GetLabelCount() && i < 64; ++i) labels.RenderLabel(static_cast<i32>(i), 0.5f);
  }
  labels.Release();
  return 0;
}
