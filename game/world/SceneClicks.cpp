// The scene's input: pointer events for the flashlight, and the click that
// finds, carries or misses an object; the zone tooltips the scene opens
// and closes.
#include <cmath>

#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Flashlight.h"
#include "game/interface/Particules.h"
#include "game/interface/Toolbar.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/ZoneTooltip.h"

namespace {

// floor(n x t) kept within the n texels of a row or column: a coordinate on
// the far edge (1.0) or beyond takes the last texel, one below 0 the first.
u32 Texel(u32 n, f32 t) {
  // For 256 texels, 0.5 gives 128 and 1.0 gives 256, which the last line turns into 255. The range
  // tests run on the float, because converting a negative or NaN value to u32 is undefined.
  const f32 f = std::floor(static_cast<f32>(n) * t);
  if (!(f > 0.0f)) return 0;  // also NaN
  return f >= static_cast<f32>(n) ? n - 1 : static_cast<u32>(f);
}

}  // namespace

// Reads one bit per texel, row after row, the lowest bit of each 32-bit word first. Row 0 of the
// mask is the one at v = 1, so v is turned over: in a 64 by 32 mask, u = 0 and v = 0 give row 31
// and bit 1984, which is bit 0 of word 62. A bit past the end of the words reads as unset.
bool CHiddenObjectsScene::MaskBit(const ClickMask& mask, u32 width, u32 height, f32 u, f32 v) {
  // A height of 0 would make the row subtraction below wrap.
  if (width == 0 || height == 0) return false;
  const u64 row = height - Texel(height, v) - 1;
  const u64 k = u64{width} * row + Texel(width, u);
  const u64 word = k / 32;
  return word < mask.m_Words.size() && ((mask.m_Words[word] >> (k % 32)) & 1u);
}

// ---------------------------------------------------------------- flashlight

Result CHiddenObjectsScene::OnPointerDown(f32 x, f32 y) {
  CFlashlight* light = IsFlashlightMode() ? Host().GetFlashlight() : nullptr;
  if (!light) return eFailed;
  light->OnPointerDown(x, y);
  return eOK;
}

// eFailed tells the caller that no flashlight took the event.
Result CHiddenObjectsScene::OnPointerMove(f32 x, f32 y, f32) {
  CFlashlight* light = IsFlashlightMode() ? Host().GetFlashlight() : nullptr;
  if (!light) return eFailed;
  light->OnPointerMove(x, y);
  return eOK;
}

Result CHiddenObjectsScene::OnPointerUp(f32 x, f32 y) {
  CFlashlight* light = IsFlashlightMode() ? Host().GetFlashlight() : nullptr;
  if (!light) return eFailed;
  light->OnPointerUp(x, y);
  return eOK;
}

// ------------------------------------------------------------------ tooltips

void CHiddenObjectsScene::CloseZoneTooltips() {
  CGameHost& host = Host();
  for (u32 i = 0; i < host.GetTooltipCount(); ++i) {
    CClickableElement* t = host.GetTooltip(i);
    if (t && t->GetKind() == kTooltipKindZone) static_cast<CTooltipBase*>(t)->Close();
  }
}

void CHiddenObjectsScene::CloseAllTooltips() {
  CGameHost& host = Host();
  for (u32 i = 0; i < host.GetTooltipCount(); ++i) {
    CClickableElement* t = host.GetTooltip(i);
    // Dropping the low four bits matches a whole family of kinds, where CloseZoneTooltips wants
    // one exact kind.
    if (t && (t->GetKind() & ~0xFu) == kTooltipKindBase) static_cast<CTooltipBase*>(t)->Close();
  }
}

// A non-null result means the zone has already been opened for the object, so the caller has to go
// on and carry it. m_Link counts tooltips from 1, with 0 for none: a link of 3 is tooltip 2.
CZoneTooltip* CHiddenObjectsScene::AcceptingZone(u32 object) {
  const ElementItem* it = GetItem(object);
  if (!it || it->m_Link == 0) return nullptr;
  CClickableElement* t = Host().GetTooltip(it->m_Link - 1u);
  if (!t || t->GetKind() != kTooltipKindZone) return nullptr;
  auto* zone = static_cast<CZoneTooltip*>(t);
  // The scene index goes above the low 16 bits and the object into them: scene 2, object 5 gives
  // 131077. A locked zone is not asked to open.
  if (zone->IsLocked() || !zone->Open(static_cast<i32>(u32{m_Index} * 65536u + object))) return nullptr;
  return zone;
}

// ------------------------------------------------------------------- clicks

void CHiddenObjectsScene::RemoveSparkle(SceneParam* p, u32 object) {
  if (object >= p->m_Sparkles.size() || !p->m_Sparkles[object]) return;
  if (CParticules* particles = Host().GetParticules()) particles->RemoveParticule(p->m_Sparkles[object]);
  // Carry adds a sparkle only to an empty slot, so the slot has to be cleared with the removal.
  p->m_Sparkles[object] = nullptr;
  if (object < p->m_SparkleRemoved.size()) p->m_SparkleRemoved[object] = 1;
}

// The object goes with the pointer to the open zone tooltip, with a sparkle
// of effect when it has none; the one carried before loses its sparkle.
void CHiddenObjectsScene::Carry(u32 object, i32 effect) {
  SceneParam* p = CurrentSceneParam();
  if (!p) return;
  if (m_CarriedObject >= 0 && static_cast<u32>(m_CarriedObject) != object) {
    const u32 old = static_cast<u32>(m_CarriedObject);
    RemoveSparkle(p, old);
    // RemoveSparkle sets this flag only when there was a sparkle to remove; an object carried
    // without one is marked here.
    if (old < p->m_SparkleRemoved.size()) p->m_SparkleRemoved[old] = 1;
  }
  m_CarriedObject = static_cast<i32>(object);
  CParticules* particles = Host().GetParticules();
  const ElementItem* it = GetItem(object);
  if (effect < 0 || !particles || !it || object >= p->m_Sparkles.size() || p->m_Sparkles[object]) return;
  const CVector3 point = SparklePoint(*it);
  p->m_Sparkles[object] = particles->AddPulseEffect(&point, 2, static_cast<u32>(effect) + 16, 3, 4.0f, false,
                                                    &Data()->m_matScene);
}

bool CHiddenObjectsScene::IsKeyListed(u32 object) {
  CToolbar* toolbar = Host().GetToolbar();
  const ElementItem* it = GetItem(object);
  return toolbar && it && toolbar->IsItemListed(it->m_ObjectId, m_Index, static_cast<u16>(object)) != 0;
}

// Looks one step along the aliases: an alias of an alias does not make the object listed.
bool CHiddenObjectsScene::IsObjectListed(SceneParam* p, u32 object) {
  if (IsKeyListed(object)) return true;
  if (object >= p->m_Aliases.size()) return false;
  for (u32 j : p->m_Aliases[object].m_Objects) {
    if (IsKeyListed(j)) return true;
  }
  return false;
}

// A BG object whose mask is set under the pointer blocks the click.
bool CHiddenObjectsScene::IsBlockedByMask(u32 object) {
  const ElementItem* it = GetItem(object);
  const u32 mask = it ? it->m_ClassBytes[1] : 0;
  if (mask >= m_Masks.size() || m_Masks[mask].m_Words.empty() || !m_pVisible) return false;
  const C3DTexture* picture = m_pVisible->GetSubsetTexture(object, 0);
  if (!picture) return false;
  const f32* pos = m_pSharedInfos->m_MousePos;
  f32 u = 0.0f, v = 0.0f;
  if (Failed(HitTestObject(object, pos[0], pos[1], &u, &v))) return false;
  return MaskBit(m_Masks[mask], picture->GetWidth(), picture->GetHeight(), u, v);
}

// The press and the present pointer position must both hit, so a press that began off the object
// and was dragged onto it does not count.
bool CHiddenObjectsScene::IsHitAtBoth(u32 object) {
  const SharedInfos* s = m_pSharedInfos;
  return Succeeded(HitTestObject(object, s->m_MousePos[0], s->m_MousePos[1], nullptr, nullptr)) &&
         Succeeded(HitTestObject(object, s->m_MouseDownPos[0], s->m_MouseDownPos[1], nullptr, nullptr));
}

// eOK means the click was used or swallowed, as it is while the scene is busy, during a follow-up
// and in the running sweep. Stars are tried first, then ghosts if the param allows them in arrow
// mode, then arrows, then the objects of the mode.
Result CHiddenObjectsScene::OnClick(f32 x, f32 y) {
  if (m_bBusy || m_FollowUpObject != -1) return eOK;
  if (m_Mode == eModeQuizz) return eFailed;
  if (m_bSweep && m_SweepClock > 0.0f) return eOK;
  if (Succeeded(OnStarClick(x, y))) return eOK;
  SceneParam* p = CurrentSceneParam();
  if (!p) return eFailed;
  const u32 n = GetItemCount();
  if (m_Mode == eModeArrows && p->m_bGhostsInArrows) {
    // Objects are drawn in rising index order, so counting down tries the topmost first.
    for (u32 i = n; i-- > 0;) {
      const ElementItem& it = m_Items[i];
      if (it.m_ObjectKind != kObjectKindGhost || !IsSearchable(it, false) || !IsHitAtBoth(i)) continue;
      if (CZoneTooltip* zone = AcceptingZone(i)) {
        m_pOpenZone = zone;
        Carry(i, p->m_GhostSparkle);
      } else {
        OnObjectFound(i, 0, kNoSourceObject);
      }
      return eOK;
    }
  }
  if (Succeeded(OnArrowClick(x, y))) return eOK;
  if (m_Mode == eModeArrows) return eFailed;
  const SceneModeBlock* block = ModeBlock(m_Mode);
  const bool ghosts = m_Mode > eModeBonus || (block && block->m_bGhostsClickable);
  for (u32 i = n; i-- > 0;) {
    const ElementItem& it = m_Items[i];
    // This stands before the flag tests, so a background object blocks whatever has a lower index
    // under its mask, active or not, while the objects above it have already had their turn.
    if (it.m_ObjectKind == kObjectKindBackground && IsHitAtBoth(i) && IsBlockedByMask(i)) return eFailed;
    // A pending object has been found already and must not be found again while it fades.
    if ((it.m_Flags & (eItemActive | eItemPending)) != eItemActive) continue;
    const bool ghost = it.m_ObjectKind == kObjectKindGhost;
    if (!(it.m_ObjectKind == static_cast<u32>(m_Mode) || (ghost && ghosts))) continue;
    if (!((it.m_Flags & eItemClickable) || ghost || IsObjectListed(p, i))) continue;
    if (!IsHitAtBoth(i)) continue;
    if (CZoneTooltip* zone = AcceptingZone(i)) {
      m_pOpenZone = zone;
      Carry(i, block ? block->m_SparkleEffect : -1);
    } else {
      OnObjectFound(i, 0, kNoSourceObject);
    }
    return eOK;
  }
  return eFailed;
}
