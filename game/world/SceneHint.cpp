// The hint of a scene: the open zone tooltip's own hint, or the pointer at
// a random listed object of the mode and the camera's glide to it.
#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Flashlight.h"
#include "game/interface/Hint.h"
#include "game/interface/Toolbar.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/ZoneTooltip.h"

namespace {

constexpr f32 kFarEdge = 65535.0f;  // a camera target beyond the scene's top or bottom edge

}  // namespace

// Both flag bits are tested with one mask: the object must be active and must not be pending.
// OnHint calls this in two passes, so the answer must not change between them.
bool CHiddenObjectsScene::IsHintCandidate(u32 object) {
  const ElementItem* it = GetItem(object);
  return it && it->m_ObjectKind == static_cast<u32>(m_Mode) && (it->m_Flags & (eItemActive | eItemPending)) == eItemActive &&
         IsKeyListed(object);
}

void CHiddenObjectsScene::OnHint() {
  CLevelBase::OnHint();
  if (m_pOpenZone && m_pOpenZone->IsOpen()) {
    m_pOpenZone->ShowHint();
    return;
  }
  const u32 n = GetItemCount();
  u32 count = 0;
  for (u32 i = 0; i < n; ++i) count += IsHintCandidate(i) ? 1 : 0;
  if (count == 0) return;
  // Scales a 32-bit draw to 0..count-1 by taking the upper half of a 64-bit product. With count 3,
  // a draw of 0x80000000 gives 1. The u64 cast keeps the product from wrapping.
  const u32 pick = static_cast<u32>((static_cast<u64>(RandomNext(m_pSharedInfos)) * count) >> 32);
  u32 object = 0;
  // Only candidates advance seen, and pick is below count, so the loop breaks before object
  // reaches n and m_Items can be indexed.
  for (u32 seen = 0; object < n; ++object) {
    if (IsHintCandidate(object) && seen++ == pick) break;
  }
  const ElementItem& it = m_Items[object];
  CGameHost& host = Host();
  const GameData* data = Data();
  CToolbar* toolbar = host.GetToolbar();
  if (toolbar && data && data->m_bDeveloperMode) toolbar->HighlightItem(it.m_ObjectId, m_Index, static_cast<u16>(object));
  const CVector3 at = {it.m_Centre[0], it.m_Centre[1], ClassWordFloat(it, 3)};
  if (CHint* hint = host.GetHint()) hint->ShowPointer(&at, it.m_ParallaxOffset[0], it.m_ParallaxOffset[1], false);
  if (IsFlashlightMode()) {
    const f32 fill = host.GetFillZoom(), menubar = host.GetMenubarWidth();
    // Scene to screen: with a fill zoom of 2 and a menubar 100 wide, x = 50 becomes 200.
    if (CFlashlight* light = host.GetFlashlight()) light->OnPointerDown(menubar + at.x * fill, at.y * fill);
  }
  // A target in the upper half sends the camera up, otherwise down: at height 768, y = 300 gives
  // -65535.
  const f32 half = static_cast<f32>(m_pSharedInfos->m_VirtualHeight) / 2.0f;
  host.StartCameraMove({at.x, at.y <= half ? -kFarEdge : kFarEdge, at.z}, -1.0f);
  CloseAllTooltips();
}
