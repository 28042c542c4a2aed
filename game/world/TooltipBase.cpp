/*
 * Runs a sliding panel as a small state machine: clicks, found objects and other panels change the
 * state, and UpdateFrame turns it into slide progress and a mesh position. Item fades run in the
 * same frame step, with flags and alpha that drawing then reads. The collision mesh has no
 * position of its own; it borrows the visible mesh's matrix for each hit test or display. Create
 * must come first, since placing the panel uses the mesh scale it computes.
 */
#include "game/world/TooltipBase.h"

#include <cmath>

#include "engine/3d/Object.h"
#include "game/world/Action.h"
#include "engine/core/Allocate.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Particules.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/LevelBase.h"

namespace {

// At a frame factor of 1 a full slide takes about ten frames.
constexpr f32 kSlideStep = 0.1f;  // progress per frame factor
constexpr f32 kHalfPi = 1.57079632679f;
constexpr ColorARGB kWhite = 0xFFFFFFFFu;
constexpr u32 kFades = eItemFadingIn | eItemFadingOut;

// Alpha must lie in 0 to 1. 0.5 gives 127.5, cut to 127, so the colour is 0x7FFFFFFF.
ColorARGB WhiteWithAlpha(f32 alpha) { return (static_cast<u32>(alpha * 255.0f) << 24) | 0x00FFFFFFu; }

}  // namespace

CTooltipBase::CTooltipBase(SharedInfos* shared, u16 index, CElementHost* host)
    : CClickableElement(shared, index, host) {
  m_Kind = kTooltipKindBase;
}

CTooltipBase::~CTooltipBase() = default;

CGameHost& CTooltipBase::Host() const { return GameHostOf(m_pSharedInfos); }

GameData* CTooltipBase::Data() const { return m_pSharedInfos ? m_pSharedInfos->m_pGameData : nullptr; }

CLevelBase* CTooltipBase::CurrentScene() const {
  CGameHost& host = Host();
  const i32 current = host.GetCurrentLevel();
  CLevelBase* level = current >= 0 ? host.GetLevel(static_cast<u32>(current)) : nullptr;
  return level && level->GetKind() == eLevelScene ? level : nullptr;
}

// A reference size of zero would make the scale infinite: such a game keeps
// the meshes at their own size.
Result CTooltipBase::Create() {
  if (Failed(CClickableElement::Create())) return eFailed;
  const GameData* data = Data();
  const f32 refW = data ? data->m_ReferenceSize[0] : 0.0f, refH = data ? data->m_ReferenceSize[1] : 0.0f;
  m_MeshScale = 1.0f;
  if (refW > 0.0f && refH > 0.0f) {
    const f32 sx = m_pSharedInfos->m_VirtualWidth / refW, sy = m_pSharedInfos->m_VirtualHeight / refH;
    // The larger ratio wins, so the scaled reference size covers the screen in both directions. A
    // reference of 800 x 600 on 1280 x 720 gives 1.6 and 1.2, so the scale is 1.6.
    m_MeshScale = sx > sy ? sx : sy;
  }
  for (C3DObject* mesh : {m_pVisible, m_pCollision}) {
    mesh->SetIdentity();
    mesh->ScaleUniform(m_MeshScale);
  }
  return eOK;
}

Result CTooltipBase::Release() {
  FreeClassData();
  // FindItem walks the entries up to this count, so it must drop to zero once they are freed.
  m_EntryCount = 0;
  m_TextQueue = {};
  return CClickableElement::Release();
}

// --- Texts and state ---------------------------------------------------------------------------

void CTooltipBase::PopText() {
  if (!m_TextQueue.empty()) m_TextQueue.erase(m_TextQueue.begin());
}

void CTooltipBase::PushText(i32 text) { VectorAppend(m_TextQueue, text); }

bool CTooltipBase::Open(i32) {
  // The progress is kept, so a panel caught while closing turns round where it is. The key is
  // ignored here.
  if (m_State == eTooltipClosed || m_State == eTooltipClosing) m_State = eTooltipOpening;
  CGameHost& host = Host();
  for (u32 i = 0; i < host.GetTooltipCount(); ++i) {
    auto* other = dynamic_cast<CTooltipBase*>(host.GetTooltip(i));
    if (other && other != this) other->Close();
  }
  return true;
}

void CTooltipBase::Close() {
  // A panel still opening counts as open, so at progress 0.4 it slides back from there.
  if (IsOpen()) m_State = eTooltipClosing;
}

void CTooltipBase::ResetSlide() {
  m_SlideProgress = 0.0f;
  m_Slide = 0.0f;
  m_State = eTooltipClosed;
}

void CTooltipBase::PlayListSound(u16 sound) {
  CGameHost& host = Host();
  if (sound == kTooltipNoSound || sound >= host.GetSoundCount() || !host.HasAudio() || host.GetSoundsVolume() == 0.0f)
    return;
  host.PlaySound(sound);
}

void CTooltipBase::PlaySound() {
  if (const TooltipData* data = GetData()) PlayListSound(data->m_Sound);
}

// --- Items -------------------------------------------------------------------------------------

i32 CTooltipBase::FindItem(u32 level, u32 object) {
  for (u32 i = 0; i < m_EntryCount; ++i) {
    const TooltipEntry* e = GetEntry(i);
    // An item index past the item count is passed over, so the caller can index m_Items with any
    // result that isn't negative.
    if (e && e->m_Item != kTooltipNoItem && e->m_Level == level && e->m_Object == object && e->m_Item < GetItemCount())
      return e->m_Item;
  }
  return -1;
}

i32 CTooltipBase::OnObjectFound(u32 level, u32 object, bool animate) {
  const i32 item = FindItem(level, object);
  if (item < 0) return -1;
  ElementItem& it = m_Items[static_cast<u32>(item)];
  if (animate) {
    StartVisibilityFade(&it);
  } else {
    it.m_Flags ^= eItemVisible;
    // A fade left running would let UpdateFrame change the visibility again after this switch.
    it.m_Flags &= ~kFades;
  }
  it.m_Flags |= eItemPending;
  // The state is set directly, not through Open, so other open panels stay open. A locked panel
  // still updates the item but does not slide out.
  if (!m_bLocked && !IsOpen()) m_State = eTooltipOpening;
  return item;
}

bool CTooltipBase::UpdateItemFlags(u32, u32 skipIndex) {
  if (!m_bHasSnapshot) return false;
  for (u32 i = 0; i < m_Snapshot.size() && i < GetItemCount(); ++i) {
    if (i != skipIndex) m_Items[i].m_Flags = m_Snapshot[i];
  }
  return true;
}

// --- Frame -------------------------------------------------------------------------------------

void CTooltipBase::PlaceAt(f32 slide) {
  if (!m_pVisible) return;
  const f32 menubar = Host().GetMenubarWidth();
  m_pVisible->UseOwnMatrix();
  // Every placement starts from identity, so neither scale nor movement builds up from frame to
  // frame.
  m_pVisible->SetIdentity();
  m_pVisible->ScaleUniform(m_MeshScale);
  // The menubar width is divided by the mesh scale, the slide distance is not. With a width of
  // 160, a scale of 1.6 and a distance of 20, the full move is 100 + 20 = 120.
  const CVector3 move = {slide * (menubar / m_MeshScale + m_SlideDistance), 0.0f, 0.0f};
  m_pVisible->Translate(&move);
}

u32 CTooltipBase::UpdateFrame() {
  const f32 f = static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  bool moved = false;
  if (m_State == eTooltipOpening) {
    moved = true;
    m_SlideProgress += kSlideStep * f;
    if (m_SlideProgress > 1.0f) {
      m_SlideProgress = 1.0f;
      m_State = eTooltipOpen;
    }
  } else if (m_State == eTooltipClosing) {
    moved = true;
    m_SlideProgress -= kSlideStep * f;
    if (m_SlideProgress < 0.0f) {
      m_SlideProgress = 0.0f;
      m_State = eTooltipClosed;
    }
  }
  // The sine makes the panel start fast and settle gently when opening: progress 0.5 already gives
  // a slide of about 0.71. At rest the slide is set to exactly 0 or 1.
  if (m_State == eTooltipOpening || m_State == eTooltipClosing) m_Slide = std::sin(m_SlideProgress * kHalfPi);
  else m_Slide = m_State == eTooltipOpen ? 1.0f : 0.0f;

  // A fade that lands exactly on its end is over too: left flagged at
  // alpha 0 the item would be drawn fully visible again.
  const GameData* data = Data();
  // Without game data the step is 0 and a running fade stands still.
  const f32 step = f * (data ? data->m_ObjectsFadeOutSpeed : 0.0f);
  for (ElementItem& it : m_Items) {
    if ((it.m_Flags & eItemFadingOut) && it.m_Alpha > 0.0f) {
      moved = true;
      it.m_Alpha -= step;
      if (it.m_Alpha <= 0.0f) {
        it.m_Alpha = 0.0f;
        it.m_Flags &= ~(eItemVisible | kFades);
      }
    } else if ((it.m_Flags & eItemFadingIn) && it.m_Alpha < 1.0f) {
      moved = true;
      it.m_Alpha += step;
      if (it.m_Alpha >= 1.0f) {
        it.m_Alpha = 1.0f;
        it.m_Flags = (it.m_Flags | eItemVisible) & ~kFades;
      }
    }
  }
  // Placed even when nothing moved, so that a state set from outside, as by ResetSlide, reaches
  // the mesh.
  PlaceAt(m_Slide);
  return moved ? kTooltipBusy : 0;
}

// --- Drawing -----------------------------------------------------------------------------------

void CTooltipBase::DrawItems() {
  if (!m_pVisible) return;
  // Item i is drawn as subset i, so the loop stays within both counts.
  const u32 n = PairedItemCount() < GetItemCount() ? PairedItemCount() : GetItemCount();
  for (u32 i = 0; i < n; ++i) {
    const ElementItem& it = m_Items[i];
    if (((it.m_Flags & eItemFadingOut) && it.m_Alpha > 0.0f) || ((it.m_Flags & eItemFadingIn) && it.m_Alpha < 1.0f)) {
      m_pVisible->SetColor(WhiteWithAlpha(it.m_Alpha));
    } else if (it.m_Flags & eItemVisible) {
      m_pVisible->SetColor(kWhite);
    } else {
      continue;
    }
    m_pVisible->RenderSubset(i);
  }
}

void CTooltipBase::DrawCollision() {
  if (!m_pCollision || !m_pVisible) return;
  m_pCollision->SetMatrixPointer(m_pVisible->GetMatrix());
  const u32 subsets = m_pCollision->GetSubsetCount();
  for (u32 i = 0; i < subsets && i < GetItemCount(); ++i) {
    m_pCollision->SetColor(CollisionColor(i));
    m_pCollision->RenderSubset(i);
  }
  // Ends the loan of the visible mesh's matrix, which is needed only while the subsets are drawn.
  m_pCollision->UseOwnMatrix();
}

void CTooltipBase::Render() {
  if (m_bLocked) return;
  DrawItems();
  const GameData* data = Data();
  if (data && data->m_bDeveloperMode && data->m_bCollisionDisplay) DrawCollision();
}

void CTooltipBase::RenderSlid(bool open) {
  PlaceAt(open ? 1.0f : 0.0f);
  DrawItems();
  // Puts the mesh back at the slide of the last frame, since hit tests read its matrix.
  PlaceAt(m_Slide);
}

// --- Clicks ------------------------------------------------------------------------------------

bool CTooltipBase::HitsButton(f32 x, f32 y) {
  if (!m_pCollision || !m_pVisible) return false;
  const f32 pressX = m_pSharedInfos->m_MouseDownPos[0], pressY = m_pSharedInfos->m_MouseDownPos[1];
  m_pCollision->SetMatrixPointer(m_pVisible->GetMatrix());
  bool hit = false;
  for (u32 i = 0; i < GetItemCount() && !hit; ++i) {
    const ElementItem& it = m_Items[i];
    if (!(it.m_Flags & eItemActive) || (it.m_Flags & eItemPending) || it.m_ObjectKind != kTooltipItemButton) continue;
    // The press and the given point must hit the same button. Pressing on one and ending on
    // another, or beside it, doesn't count.
    hit = Succeeded(HitTestObject(i, pressX, pressY, nullptr, nullptr)) &&
          Succeeded(HitTestObject(i, x, y, nullptr, nullptr));
  }
  m_pCollision->UseOwnMatrix();
  return hit;
}

Result CTooltipBase::OnClick(f32 x, f32 y) {
  if (m_bLocked || !IsOpen()) return eFailed;
  const CParticules* particules = Host().GetParticules();
  // While any particle is alive the close button is refused. OnOpenClick has no such check.
  if (particules && !particules->IsEmpty()) return eFailed;
  if (!HitsButton(x, y)) return eFailed;
  Close();
  PlaySound();
  return eOK;
}

Result CTooltipBase::OnOpenClick(f32 x, f32 y) {
  // A closing panel no longer counts as open, so its button can bring it back before the slide has
  // ended.
  if (m_bLocked || IsOpen() || !HitsButton(x, y)) return eFailed;
  Open(kTooltipNoKey);
  PlaySound();
  return eOK;
}

// --- Actions -----------------------------------------------------------------------------------

void DeleteTooltipActions(TooltipActions* actions) {
  for (CAction*& a : actions->m_p) {
    delete a;
    // Cleared so that a second call deletes nothing twice and RunTooltipActions skips the slot.
    a = nullptr;
  }
}

void RunTooltipActions(const TooltipActions& actions, const u32* slots, u32 count, i32 ref) {
  for (u32 i = 0; i < count; ++i) {
    // A slot without an action is skipped. Slots {2, 0} run the hide action before the param
    // action, whatever the file order; each slot must be below kTooltipActions.
    if (CAction* a = actions.m_p[slots[i]]) a->Execute(ref);
  }
}
