// Tooltip files ("%s_tooltip_%d.raw"): a first byte that picks the class
// (even: the object list, odd: the zones), the ".raw" header, then
// CTooltipBase::ReadRaw in a construction of three scene levels, with
// meshes of one square per item in place of the archive's. A tooltip it
// takes then hears of every linked object, opens with every key, is
// clicked on every item, slides, draws and hints, and its saved progress
// must load back unchanged.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/3d/Object.h"
#include "engine/core/RawHeader.h"
#include "fuzz/WorldFuzz.h"
#include "game/world/BufferStream.h"
#include "game/world/ObjectListTooltip.h"
#include "game/world/ZoneTooltip.h"

namespace {

constexpr u32 kMaxSquares = 64;  // items past these have no subset

// Square i spans x 100 i to 100 i + 80 and y 0 to 80.
void BuildSquares(C3DObject* mesh, u32 n) {
  if (Failed(mesh->Create(n, 4 * n, 6 * n))) return;
  mesh->Lock();
  const f32 corners[4][2] = {{0, 0}, {80, 0}, {80, 80}, {0, 80}};
  const u32 quad[6] = {0, 1, 2, 0, 2, 3};
  for (u32 s = 0; s < n; ++s) {
    for (u32 k = 0; k < 4; ++k) mesh->SetVertex(4 * s + k, 100.0f * s + corners[k][0], corners[k][1], 0, 0, 0, 0, 0, 0, 1, 0);
    for (u32 k = 0; k < 6; ++k) mesh->SetIndex(6 * s + k, quad[k]);
    mesh->SetSubset(s, 4 * s, 4, 6 * s, 6, 2, ePrimTriangleList, 0, kNoSubset);
  }
  mesh->Unlock(1);
}

template <typename T>
class CFuzzTooltip : public T {
 public:
  using T::T;
  Result LoadObjectFromPacker(C3DObject* mesh, const char16_t*) override {
    const u32 items = this->GetItemCount();
    BuildSquares(mesh, items < kMaxSquares ? items : kMaxSquares);
    return eOK;
  }
};

// Everything a played tooltip goes through.
void Play(world_fuzz::CFuzzWorld& world, CTooltipBase* tooltip) {
  SharedInfos& s = world.m_Shared;
  tooltip->LoadSounds();
  auto* zones = dynamic_cast<CZoneTooltip*>(tooltip);
  for (u32 i = 0; i < tooltip->GetEntryCount() && i < 32; ++i) {
    const TooltipEntry* e = tooltip->GetEntry(i);
    tooltip->OnObjectFound(e->m_Level, e->m_Object, i % 2 == 0);
    tooltip->CheckComplete();
    const ZoneEntry* zone = zones ? zones->Zone(i) : nullptr;
    const i32 key = zone && !zone->m_Keys.empty() ? static_cast<i32>(zone->m_Keys[0]) : -1;
    world.m_State.m_CurrentLevel = key >= 0 ? static_cast<i32>(static_cast<u32>(key) >> 16) : 0;
    tooltip->Open(key);
    tooltip->ShowHint();
    for (int frame = 0; frame < 12; ++frame) tooltip->UpdateFrame();
    for (u32 item = 0; item < tooltip->GetItemCount() && item < 16; ++item) {
      s.m_MouseDownPos[0] = 100.0f * item + 40;
      s.m_MouseDownPos[1] = 40;
      tooltip->OnClick(s.m_MouseDownPos[0], s.m_MouseDownPos[1]);
      tooltip->OnOpenClick(s.m_MouseDownPos[0], s.m_MouseDownPos[1]);
    }
  }
  tooltip->Render();
  tooltip->RenderSlid(true);
  for (; tooltip->PeekText() != -1; tooltip->PopText()) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 0xFFFFFFFFu) return 0;
  world_fuzz::CFuzzWorld world;
  world.Build(3, 0, 4, 1);
  world.m_pData->m_ObjectsFadeOutSpeed = 0.3f;
  world.m_pData->m_bDeveloperMode = world.m_pData->m_bCollisionDisplay = 1;
  CMemoryStream stream(eStreamRead, data + 1, static_cast<u32>(size - 1));
  if (Failed(stream.Open()) || ReadRawHeader(&stream, kRawFileVersion, "Tracer") != eRawHeaderOK) return 0;
  std::unique_ptr<CTooltipBase> made;
  if (data[0] % 2 == 0) made = std::make_unique<CFuzzTooltip<CObjectListTooltip>>(&world.m_Shared, 0, &world);
  else made = std::make_unique<CFuzzTooltip<CZoneTooltip>>(&world.m_Shared, 0, &world);
  CTooltipBase* tooltip = made.get();
  world.m_Tooltips.push_back(std::move(made));  // released with the world
  if (Failed(tooltip->Create())) return 0;
  if (Succeeded(tooltip->ReadRaw(&stream))) {
    Play(world, tooltip);
    CBufferStream first, second;
    if (Failed(tooltip->SaveProgress(&first))) std::abort();
    CMemoryStream back(eStreamRead, first.Bytes().data(), static_cast<u32>(first.Bytes().size()));
    if (Failed(back.Open()) || Failed(tooltip->LoadProgress(&back, 79)) || Failed(tooltip->SaveProgress(&second)) ||
        first.Bytes() != second.Bytes()) {
      std::abort();
    }
  }
  return 0;
}
