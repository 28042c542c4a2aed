/*
 * Runs the gallery as a small state machine per slot: free, appearing, shown, then escaping or
 * hit, and free again. Step spawns targets, moves the slots along and lands the flying values;
 * Click turns a target to hit. Both create score items, and the score normally changes when an
 * item lands, which is also when a win or a failure is decided. Targets must be set before the
 * param, and the param before the grid points and StartParam.
 */
#include "game/minigames/ShootGallery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Allocate.h"
#include "game/minigames/MiniGameGrid.h"

namespace {

// Draws that are repeated until they fit stop after this many; with a
// fair generator the chance of reaching it is nil.
constexpr u32 kMaxRedraws = 4096;

// Adds in 64 bits so the sum can't overflow, then caps it: 95 + 10 with a most of 100 gives 100.
// There is no floor but the smallest i32, so scores may go negative.
i32 AddClamped(i32 score, i32 value, i32 most) {
  return static_cast<i32>(std::clamp<i64>(std::min<i64>(i64{score} + value, most), INT32_MIN, INT32_MAX));
}

f32 Distance(f32 ax, f32 ay, f32 az, f32 bx, f32 by, f32 bz) {
  return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by) + (az - bz) * (az - bz));
}

}  // namespace

CShootGallery::CShootGallery(CMiniGameRandom* random) : CMiniGameModel(random, kShootButtons) {}

Result CShootGallery::SetTargets(const std::vector<ShootTarget>& targets, const std::vector<ShootPoint>& centres) {
  if (centres.size() != targets.size() || Failed(ValidateShootTargets(targets)))
    return eFailed;
  std::vector<f32> radii;
  // All copies are made before any member changes, so running out of memory keeps the old targets
  // whole.
  if (Failed(VectorAssign(radii, targets.size(), 0.0f))) return eOutOfMemory;
  std::vector<ShootTarget> t;
  std::vector<ShootPoint> c, ic;
  if (Failed(VectorAppend(t, targets.data(), targets.size())) || Failed(VectorAppend(c, centres.data(), centres.size())) ||
      Failed(VectorAppend(ic, centres.data(), centres.size())))
    return eOutOfMemory;
  m_Targets = std::move(t);
  m_Centres = std::move(c);
  m_ItemCentres = std::move(ic);
  m_ItemRadii = std::move(radii);
  // The kind map of the old param was checked against the old targets, so play stays blocked until
  // SetParams runs again.
  m_bHasParams = false;
  return eOK;
}

Result CShootGallery::SetParams(const ShootParams& params, u32 paramCount) {
  if (m_Targets.empty() || Failed(ValidateShootParams(params, m_Targets, paramCount))) return eFailed;
  m_Params = params;
  if (Failed(VectorAssign(m_GridPoints, params.m_bGridMode ? PlaceCount() : 0, ShootPoint{}))) return eOutOfMemory;
  // The number of places may differ under the new param; Restart fills the slots again.
  m_Slots.clear();
  m_bHasParams = true;
  return eOK;
}

void CShootGallery::SetTargetShape(u32 target, const ShootPoint& centre, f32 radius) {
  if (target >= m_Targets.size()) return;
  m_ItemCentres[target] = centre;
  m_ItemRadii[target] = radius;
}

void CShootGallery::BuildGridPoints(f32 referenceWidth, f32 referenceHeight, f32 zoomX, f32 zoomY, f32 menubarWidth) {
  if (!m_Params.m_bGridMode) return;
  const u32 columns = m_Params.m_GridColumns, rows = m_Params.m_GridRows;
  // Dividing by columns + 1 leaves a margin on both sides: a width of 1024 with 3 columns and zoom
  // 1 puts points at 256, 512 and 768, plus the menubar.
  const f32 dx = referenceWidth / static_cast<f32>(columns + 1) * zoomX;
  const f32 dy = referenceHeight / static_cast<f32>(rows + 1) * zoomY;
  for (u32 u = 0; u < rows; ++u)
    for (u32 n = 0; n < columns; ++n)
      m_GridPoints[n + u * columns] = {static_cast<f32>(n + 1) * dx + menubarWidth,
                                       zoomY * m_Params.m_GridTop + static_cast<f32>(u + 1) * dy, 0};
}

void CShootGallery::SetSceneTranslation(f32 x, f32 y) {
  m_SceneX = x;
  m_SceneY = y;
}

void CShootGallery::SetBonusStart(f32 x, f32 y) {
  m_BonusX = x;
  m_BonusY = y;
}

void CShootGallery::StartParam() {
  Restart(true);
  BeginParam();
}

void CShootGallery::Restart(bool resetCharges) {
  if (!m_bHasParams) return;
  ShowStartButtons(resetCharges);
  // If memory fails there are no slots at all, and the loops of Step and Click have nothing to
  // visit.
  if (Failed(VectorAssign(m_Slots, PlaceCount(), ShootSlot{}))) m_Slots.clear();
  m_SpawnTicks = 30.0f;
  m_bDone = 0;
  m_Score = 0;
  m_ScoreItems.clear();
  Emit(eEventChargeHints);
}

bool CShootGallery::DrawTarget(u32* target) {
  // Redrawing until a target may appear keeps the choice even among those allowed. The bound ends
  // the loop when none is.
  for (u32 tries = 0; tries < kMaxRedraws; ++tries) {
    *target = RandomBelow(m_pRandom, static_cast<u32>(m_Targets.size()));
    if (m_Targets[*target].m_bMayAppear) return true;
  }
  return false;
}

bool CShootGallery::DrawFreeSlot(u32* slot) {
  for (u32 tries = 0; tries < kMaxRedraws; ++tries) {
    *slot = RandomBelow(m_pRandom, static_cast<u32>(m_Slots.size()));
    if (m_Slots[*slot].m_Target == kFreeSlot) return true;
  }
  return false;
}

bool CShootGallery::PlaceOne() {
  u32 target = 0, slot = 0;
  // The target is drawn before the slot; a scripted random sequence has to supply them in that
  // order.
  if (!DrawTarget(&target) || !DrawFreeSlot(&slot)) return false;
  // No two targets closer than the larger of their radii.
  const ShootPoint& c1 = m_ItemCentres[target];
  for (const ShootSlot& other : m_Slots) {
    if (other.m_Target == kFreeSlot) continue;
    const ShootPoint& c2 = m_ItemCentres[other.m_Target];
    // The distance is between mesh centres, in grid mode too. A target already on the board is at
    // distance 0 from itself, so with a radius above 0 it can't appear twice.
    if (Distance(c1.m_X, c1.m_Y, c1.m_Z, c2.m_X, c2.m_Y, c2.m_Z) <
        std::max(m_ItemRadii[target], m_ItemRadii[other.m_Target]))
      return false;
  }
  ShootSlot& s = m_Slots[slot];
  s.m_Target = static_cast<u8>(target);
  // The maximum is exclusive: 2 and 5 give 2, 3 or 4 seconds, and equal limits give the minimum.
  s.m_Seconds = static_cast<u8>(RandomBelow(m_pRandom, m_Params.m_ShowTimeMax - m_Params.m_ShowTimeMin) +
                                m_Params.m_ShowTimeMin);
  s.m_State = eTargetAppearing;
  s.m_Phase = 0;
  return true;
}

void CShootGallery::SpawnTargets() {
  u32 free = 0;
  for (const ShootSlot& s : m_Slots) free += s.m_Target == kFreeSlot ? 1 : 0;
  // Delays are in seconds at 30 ticks each: limits of 1 and 3 give a wait between 30 and 90 ticks.
  const f64 spread = static_cast<f64>(m_pRandom->Next()) * (m_Params.m_SpawnDelayMax - m_Params.m_SpawnDelayMin) * 30.0 / 4294967296.0;
  m_SpawnTicks = static_cast<f32>(m_Params.m_SpawnDelayMin * 30.0 + spread);
  // The bound is exclusive, so 4 allows 0 to 3 targets. Capping at the free slots also means a
  // full board never searches for one.
  const u32 count = std::min(RandomBelow(m_pRandom, m_Params.m_SpawnCountBound), free);
  for (u32 n = 0; n < count; ++n) {
    // Three attempts; a target that finds no room is not placed.
    for (u32 attempt = 0; attempt < 3; ++attempt)
      if (PlaceOne()) break;
  }
}

void CShootGallery::Step(f32 factor) {
  if (!m_bHasParams) return;
  if (!IsLevelOver()) {
    m_SpawnTicks -= factor;
    if (m_SpawnTicks < 0) SpawnTargets();
  }
  // Targets on the board still fade out once the level is finished.
  const f32 f = factor / 30.0f;
  for (u32 i = 0; i < m_Slots.size(); ++i) {
    ShootSlot& s = m_Slots[i];
    if (s.m_Target == kFreeSlot) continue;
    const ShootKind& kind = KindOf(s.m_Target);
    switch (s.m_State) {
      case eTargetAppearing:
        // The phase rises from 0 to 1 while a target appears and doubles as its opacity.
        s.m_Phase += StageStep(f, kind.m_FadeInSeconds);
        if (s.m_Phase > 1) {
          s.m_State = eTargetShown;
          s.m_Phase = 1;
        }
        break;
      case eTargetShown:
        // Here the phase is a timer running from 1 to 0; SlotAlpha ignores it and keeps the target
        // opaque.
        s.m_Phase -= StageStep(f, s.m_Seconds);
        if (s.m_Phase < 0) {
          s.m_State = eTargetEscaping;
          s.m_Phase = 1;
        }
        break;
      default:
        s.m_Phase -= StageStep(f, kind.m_FadeOutSeconds);
        if (s.m_Phase < 0) {
          // An escape is scored when the fade ends, a hit already at the click. The item must be
          // made before the slot is freed, as it looks up the target through the slot.
          if (s.m_State == eTargetEscaping && !IsLevelOver()) AddTargetScoreItem(i);
          s.m_Target = kFreeSlot;
        }
        break;
    }
  }
  for (size_t i = 0; i < m_ScoreItems.size();) {
    ShootScoreItem& item = m_ScoreItems[i];
    item.m_Life -= StageStep(f, item.m_FlightTime);
    if (!(item.m_Life < 0)) {
      ++i;
      continue;
    }
    m_Score = AddClamped(m_Score, item.m_Value, m_Params.m_TargetScore);
    // The landed item goes first: a decision may restart the param, which
    // empties the list, and the walk ends there.
    m_ScoreItems.erase(m_ScoreItems.begin() + static_cast<std::ptrdiff_t>(i));
    // A win also ends the walk; values still in flight carry on in the next step.
    if (!IsLevelOver() && Succeeded(CheckResult())) return;
  }
}

Result CShootGallery::CheckResult() {
  // Won or skipped: nothing more is decided, and the reward comes once.
  if (m_bDone) return eOK;
  if (m_Score >= m_Params.m_TargetScore) {
    m_bDone = 1;
    EmitSound(m_Params.m_WinSound);
    Emit(eEventReward, m_Params.m_HintReward);
    return eOK;
  }
  // The limit itself fails: with -10, a score of -9 plays on and -10 restarts. eFailed here means
  // undecided, not lost.
  if (m_Score > m_Params.m_FailLimit) return eFailed;
  // The text comes at every failure: its shown byte is not changed.
  if (m_Params.m_FailText.m_bShown == 0 && m_Params.m_FailText.m_Id != -1) Emit(eEventText, m_Params.m_FailText.m_Id);
  // The button charges are kept, unlike at StartParam.
  Restart(false);
  return eOK;
}

void CShootGallery::AddItem(const ShootScoreItem& item) {
  // Without memory for the flight the value lands at once.
  if (Failed(VectorAppend(m_ScoreItems, item))) m_Score = AddClamped(m_Score, item.m_Value, m_Params.m_TargetScore);
}

void CShootGallery::AddTargetScoreItem(u32 slot) {
  const ShootSlot& s = m_Slots[slot];
  if (s.m_Target == kFreeSlot) return;
  const ShootKind& kind = KindOf(s.m_Target);
  // The slot's state picks the value, so callers must set it first; a value of 0 sends nothing
  // flying.
  const i32 value = s.m_State == eTargetEscaping ? kind.m_EscapeValue : s.m_State == eTargetHit ? kind.m_HitValue : 0;
  if (value == 0) return;
  // The flight lasts as long as the fade, so the value of a hit lands at about the time the target
  // is gone.
  ShootScoreItem item{1.0f, kind.m_FadeOutSeconds, 0, 0, value};
  if (m_Params.m_bGridMode) {
    item.m_X = m_GridPoints[slot].m_X;
    item.m_Y = m_GridPoints[slot].m_Y;
  } else {
    item.m_X = m_Centres[s.m_Target].m_X + m_SceneX;
    item.m_Y = m_Centres[s.m_Target].m_Y + m_SceneY;
  }
  AddItem(item);
}

void CShootGallery::AddScoreItem() {
  if (m_Params.m_SolveBonus != 0)
    AddItem({1.0f, m_Params.m_SolveFlightTime, m_BonusX, m_BonusY, m_Params.m_SolveBonus});
}

Result CShootGallery::Click(u32 button, f32 x, f32 y, CShootHitTest* hits) {
  if (!m_bHasParams || IsLevelOver() || m_bDone) return eFailed;
  if (IsButtonShown(button)) {
    if (button == eButtonRestart) {
      Restart(false);
      EmitSound(m_Params.m_ClickSound);
    } else if (button == eButtonSolve) {
      RechargeSolve();
      AddScoreItem();
      EmitSound(m_Params.m_ClickSound);
    } else if (button == eButtonSkip) {
      m_bDone = 1;
      EmitSound(m_Params.m_ClickSound);
    }
  }
  // The shots are tested whatever the button did.
  for (u32 i = 0; i < m_Slots.size(); ++i) {
    ShootSlot& s = m_Slots[i];
    // A target counts once, but one still appearing or already escaping can be hit.
    if (s.m_Target == kFreeSlot || s.m_State == eTargetHit) continue;
    const ShootPoint& c = m_Centres[s.m_Target];
    f32 d = 0, px = x, py = y;
    if (m_Params.m_bGridMode) {
      const ShootPoint& g = m_GridPoints[i];
      d = Distance(g.m_X, g.m_Y, 0, x, y, 0);
      // Brings the click from the grid slot back to where the mesh item lies: a click at (510,
      // 405) on grid point (500, 400), with centre (300, 200) and no scene shift, becomes (310,
      // 205).
      px = x - (g.m_X - c.m_X) + m_SceneX;
      py = y - (g.m_Y - c.m_Y) + m_SceneY;
    } else {
      d = Distance(c.m_X + m_SceneX, c.m_Y + m_SceneY, 0, x, y, 0);
    }
    // The circle test comes first and spares the mesh test for targets far from the click.
    if (!(d < m_ItemRadii[s.m_Target]) || !hits || !hits->IsItemHit(m_Targets[s.m_Target].m_Item, px, py)) continue;
    // A shown target's phase is its timer, so the fade must start from 1. In the other states it
    // is the opacity, and the fade continues from there without a jump.
    if (s.m_State == eTargetShown) s.m_Phase = 1.0f;
    // Set before the score item, which then takes the hit value; it also stops an escaping target
    // from scoring its escape.
    s.m_State = eTargetHit;
    AddTargetScoreItem(i);
    const ShootKind& kind = KindOf(s.m_Target);
    Emit(eEventHitBurst, kind.m_Burst + 4, x, y);
    EmitSound(kind.m_HitSound);
    return eOK;
  }
  EmitSound(m_Params.m_MissSound);
  return eFailed;
}

u8 CShootGallery::SlotAlpha(u32 slot) const {
  const ShootSlot& s = m_Slots[slot];
  if (s.m_State == eTargetShown) return 255;
  // The clamp keeps the result within a byte: a phase of 0.5 gives 127.
  return static_cast<u8>(std::clamp(s.m_Phase, 0.0f, 1.0f) * 255.0f);
}
