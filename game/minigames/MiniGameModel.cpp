/*
 * Runs the state the mini-game boards share: button flags, two countdowns, completion and the
 * queue of effects. BeginParam opens a param, StepCharges then turns the buttons to charged as
 * time passes, and StepCompletionFlow answers once when the board is done. Nothing is played or
 * drawn here; effects wait in the queue until the owner drains it. A saved tail is read and
 * checked first, and only CommitStateEnd puts it into the model.
 */
#include "game/minigames/MiniGameModel.h"

#include <cmath>

#include "game/minigames/MiniGameFields.h"

void CMiniGameEvents::Push(const MiniGameEvent& event) {
  // A full queue keeps the 64 events it has and loses the new one; Clear leaves the dropped count
  // standing.
  if (m_Count == kCapacity) {
    ++m_Dropped;
    return;
  }
  m_Events[m_Count++] = event;
}

// The count is capped because it bounds the loops and copies over the fixed flag arrays.
CMiniGameModel::CMiniGameModel(CMiniGameRandom* random, u32 buttonCount)
    : m_pRandom(random), m_ButtonCount(buttonCount < kMaxGameButtons ? buttonCount : kMaxGameButtons) {
  // The countdown pointers need a target from the start, since they are dereferenced without a
  // null check; SetCharges may point them elsewhere later.
  m_Charges.m_pSolveCharge = &m_OwnCharges[0];
  m_Charges.m_pSkipCharge = &m_OwnCharges[1];
}

namespace {

// One countdown; true when it reached 0 in this step.
bool StepCountdown(f32* charge, f32 factor) {
  if (!(*charge > 0)) return false;
  *charge -= factor;
  // With a charge of 1.5 and steps of 1, the first step leaves 0.5 and gives false, the second
  // stops at 0 and gives true, and later ones give false, so the burst is raised once.
  if (*charge > 0) return false;
  *charge = 0;
  return true;
}

}  // namespace

void CMiniGameModel::StepCharges(f32 factor) {
  if (StepCountdown(m_Charges.m_pSolveCharge, factor)) {
    SetButton(eButtonSolve, true);
    SetButton(eButtonSolveCharging, false);
    Emit(eEventButtonBurst, eButtonSolve);
  }
  if (StepCountdown(m_Charges.m_pSkipCharge, factor)) {
    SetButton(eButtonSkip, true);
    SetButton(eButtonSkipCharging, false);
    Emit(eEventButtonBurst, eButtonSkip);
  }
}

CompletionAction CMiniGameModel::StepCompletionFlow(const CompletionInputs& in, i32* target) {
  // While something blocks the flow the run flag stays unset, so the question is put again next
  // frame. Once set, it holds until BeginParam; without it the same request would be repeated
  // every frame.
  if (m_bCompletionRun || in.m_bWorldBusy || in.m_bHeld || !IsDone()) return eCompletionNone;
  if (WaitsForPreview() && in.m_bPreviewOpen) return eCompletionNone;
  m_bCompletionRun = true;
  if (in.m_bBonusMode) return eCompletionBonusMenu;
  const i32 level = NextLevel(), param = NextParam();
  // A next level equal to the count lies one past the last index and ends the game: with 20
  // levels, 19 is requested and 20 completes. A next level is taken before a next param, and
  // *target is written only for those two requests.
  if (level != -1 && static_cast<u32>(level) == in.m_LevelCount) return eCompletionGameCompleted;
  if (level != -1) {
    *target = level;
    return eCompletionRequestLevel;
  }
  if (param != -1) {
    *target = param;
    return eCompletionRequestParam;
  }
  return eCompletionFinish;
}

u32 CMiniGameModel::ShownButtons(u32* ids) const {
  u32 n = 0;
  for (u32 id = 0; id < m_ButtonCount; ++id)
    if (m_ButtonFlags[id]) ids[n++] = id;
  return n;
}

void CMiniGameModel::SetButton(u32 id, bool shown) {
  if (id < m_ButtonCount) m_ButtonFlags[id] = shown ? 1 : 0;
}

// Relies on the button ids keeping each pair side by side: eButtonSolve with inUse false hides 2
// and shows 3, the charging button.
void CMiniGameModel::SetModePair(u32 active, bool inUse) {
  SetButton(active, inUse);
  SetButton(active + 1, !inUse);
}

void CMiniGameModel::ClearModePair(u32 active) {
  SetButton(active, false);
  SetButton(active + 1, false);
}

void CMiniGameModel::ShowStartButtons(bool resetCharges) {
  SetButton(eButtonRestart, true);
  SetButton(eButtonRestartOff, false);
  // Only the flags change here; the countdowns are refilled by BeginParam or RechargeSolve.
  if (!resetCharges) return;
  SetModePair(eButtonSolve, false);
  SetModePair(eButtonSkip, false);
}

void CMiniGameModel::BeginParam() {
  m_bCompletionRun = false;
  m_bLevelOver = false;
  *m_Charges.m_pSolveCharge = m_Charges.m_SolveChargeTicks;
  *m_Charges.m_pSkipCharge = m_Charges.m_SkipChargeTicks;
}

void CMiniGameModel::RechargeSolve() {
  SetModePair(eButtonSolve, false);
  *m_Charges.m_pSolveCharge = m_Charges.m_SolveChargeTicks;
}

void CMiniGameModel::Emit(u32 kind, i32 value, f32 x, f32 y) { m_Events.Push({kind, value, x, y}); }

void CMiniGameModel::EmitSound(u16 sound) {
  if (sound != kNoSound) Emit(eEventSound, sound);
}

// Fills only *end and leaves the model alone, so a state refused here or later in the load has
// changed nothing yet.
bool CMiniGameModel::ReadStateEnd(CFieldReader& in, MiniGameStateEnd* end, bool solveMayHide) const {
  const u8* flags = end->m_Flags;
  if (!in.Bytes(end->m_Flags, m_ButtonCount) || !in.F32(&end->m_SolveCharge) || !in.F32(&end->m_SkipCharge))
    return false;
  for (u32 id = 0; id < m_ButtonCount; ++id)
    if (flags[id] > 1) return in.Fail();
  const u32 solveShown = flags[eButtonSolve] + flags[eButtonSolveCharging];
  if (flags[eButtonRestart] != 1 || flags[eButtonRestartOff] != 0 || !(solveShown == 1 || (solveMayHide && solveShown == 0)) ||
      flags[eButtonSkip] + flags[eButtonSkipCharging] != 1)
    return in.Fail();
  // This test must come before the fmin below, which drops a NaN and would turn it into a full
  // period.
  if (!IsFiniteNonNegative(end->m_SolveCharge) || !IsFiniteNonNegative(end->m_SkipCharge)) return in.Fail();
  end->m_SolveCharge = std::fmin(end->m_SolveCharge, m_Charges.m_SolveChargeTicks);
  end->m_SkipCharge = std::fmin(end->m_SkipCharge, m_Charges.m_SkipChargeTicks);
  return true;
}

// Order and sizes must match ReadStateEnd. The number of flag bytes is the button count, so
// changing a board's count changes its saved layout.
void CMiniGameModel::WriteStateEnd(CByteWriter* out) const {
  out->Bytes(m_ButtonFlags, m_ButtonCount);
  PutF32(out, *m_Charges.m_pSolveCharge);
  PutF32(out, *m_Charges.m_pSkipCharge);
}

// Checks nothing itself, so it should be given only an end that ReadStateEnd accepted.
void CMiniGameModel::CommitStateEnd(const MiniGameStateEnd& end) {
  for (u32 id = 0; id < m_ButtonCount; ++id) m_ButtonFlags[id] = end.m_Flags[id];
  *m_Charges.m_pSolveCharge = end.m_SolveCharge;
  *m_Charges.m_pSkipCharge = end.m_SkipCharge;
}

bool CMiniGameModel::ModePairValid(const u8* flags, u32 active, bool allowed) {
  return flags[active] + flags[active + 1] == (allowed ? 1 : 0);
}

void CBoardModel::SetCellSize(f32 width, f32 height) {
  m_Grid.m_CellWidth = width;
  m_Grid.m_CellHeight = height;
}

void CBoardModel::SetBoardSize(u32 columns, u32 rows) {
  m_Grid.m_Columns = columns;
  m_Grid.m_Rows = rows;
}

void CBoardModel::PressAt(f32 x, f32 y) {
  m_LastX = x;
  m_LastY = y;
}

void CBoardModel::MoveTo(f32 x, f32 y, f32* dx, f32* dy) {
  // Clamping comes first, so travel outside the board is not counted: from x = 100, a pointer held
  // at 320 gives dx = 220, and the next move is measured from 320.
  m_Grid.Clamp(&x, &y);
  *dx = x - m_LastX;
  *dy = y - m_LastY;
  m_LastX = x;
  m_LastY = y;
}

bool NextFieldsValid(i32 nextParam, i32 nextLevel, u32 paramCount) {
  const bool paramOk = nextParam == -1 || (nextParam >= 0 && static_cast<u32>(nextParam) < paramCount);
  // The level has no upper limit here because the level count is not known, and StepCompletionFlow
  // gives a level equal to that count its own meaning.
  return paramOk && nextLevel >= -1;
}

bool IsFiniteNonNegative(f32 v) { return std::isfinite(v) && v >= 0; }
