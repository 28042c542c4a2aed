// CMiniGameModel: what the rules of the four mini-game boards share, with
// no renderer and no level protocol: the show flags of the game buttons,
// the SOLVE and SKIP countdowns (kept in the game data, reached through
// MiniGameCharges), the completion flow that runs once per param, the
// queue of effects for the level class (sounds, rewards, texts, bursts)
// and the tail of every saved state. Each board derives from it; the level
// class that owns a board translates pointer events into board units,
// drains the effects and draws.
#pragma once

#include "engine/3d/ByteWriter.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"
#include "engine/services/SoundsManager.h"  // kNoSound: no sound
#include "game/minigames/MiniGameGrid.h"
#include "game/minigames/MiniGameRandom.h"

class CFieldReader;

// Game-button ids: frames of the games-button texture.
enum MiniGameButton : u32 {
  eButtonRestart = 0,
  eButtonRestartOff = 1,     // never shown
  eButtonSolve = 2,          // charged, clickable
  eButtonSolveCharging = 3,
  eButtonSkip = 4,
  eButtonSkipCharging = 5,
  eButtonFirstMode = 6,      // active; 7 offers it (MATCH3 shift, JIGSAW slide)
  eButtonSecondMode = 8,     // active; 9 offers it (swap)
  eButtonTurnMode = 10,      // active; 11 offers it (JIGSAW)
  eButtonFlipMode = 12,      // active; 13 offers it (JIGSAW)
};
inline constexpr u32 kMaxGameButtons = 14;
inline constexpr u32 kNoGameButton = 30;  // no button under the click

// The countdowns of the game data: the running values and the full
// periods, in ticks. The level class points the board at the game data's
// fields once.
struct MiniGameCharges {
  f32* m_pSolveCharge = nullptr;
  f32* m_pSkipCharge = nullptr;
  f32 m_SolveChargeTicks = 0;
  f32 m_SkipChargeTicks = 0;
};

// A text record of a param: shown once unless repeat is set.
struct MiniGameText {
  i32 m_Id = -1;  // -1 none
  u8 m_bRepeat = 0;
  i32 m_Spare = 0;
  u8 m_bShown = 0;
};

// An effect for the level class to carry out.
enum MiniGameEventKind : u32 {
  eEventSound,        // m_Value: sound-list index to play (never kNoSound)
  eEventReward,       // m_Value: hints to add (the win reward)
  eEventText,         // m_Value: text id to queue
  eEventHintStar,     // m_Value: particle quad; m_X, m_Y: board point of a new hint star; the old one goes
  eEventHintStarOff,  // the hint star goes
  eEventButtonBurst,  // m_Value: id of the button (SOLVE or SKIP) whose burst goes off
  eEventHitBurst,     // m_Value: particle kind; m_X, m_Y: screen point
  eEventShowPreview,  // the goal picture opens
  eEventChargeHints,  // the hints charge up fully
};

struct MiniGameEvent {
  u32 m_Kind = eEventSound;
  i32 m_Value = 0;
  f32 m_X = 0;
  f32 m_Y = 0;
};

// Effects since the level class last drained them. A call of a board
// raises only a few; the queue holds far more and needs no memory.
class CMiniGameEvents {
 public:
  static constexpr u32 kCapacity = 64;

  void Push(const MiniGameEvent& event);  // counted as dropped when full
  u32 Count() const { return m_Count; }
  const MiniGameEvent& At(u32 i) const { return m_Events[i]; }
  u32 Dropped() const { return m_Dropped; }
  void Clear() { m_Count = 0; }

 private:
  MiniGameEvent m_Events[kCapacity];
  u32 m_Count = 0;
  u32 m_Dropped = 0;
};

// The end of every saved state: the game-button flags, then the two
// countdowns.
struct MiniGameStateEnd {
  u8 m_Flags[kMaxGameButtons] = {};
  f32 m_SolveCharge = 0;
  f32 m_SkipCharge = 0;
};

// What the world tells the completion flow each frame.
struct CompletionInputs {
  bool m_bWorldBusy = false;    // the level's last step or a tooltip is busy
  bool m_bHeld = false;         // the time-attack countdown ran out
  bool m_bPreviewOpen = false;  // the goal picture is shown or about to be
  bool m_bBonusMode = false;    // the game runs from the bonus menu
  u32 m_LevelCount = 0;         // levels of the construction
};

enum CompletionAction : u32 {
  eCompletionNone,          // nothing this frame
  eCompletionBonusMenu,     // back to the bonus menu
  eCompletionGameCompleted, // the last level is done: the game ends
  eCompletionRequestLevel,  // go to level *target
  eCompletionRequestParam,  // go to param *target
  eCompletionFinish,        // the level enters its finished mode (arrows)
};

class CMiniGameModel {
 public:
  CMiniGameModel(CMiniGameRandom* random, u32 buttonCount);
  virtual ~CMiniGameModel() = default;

  void SetCharges(const MiniGameCharges& charges) { m_Charges = charges; }
  // Both countdowns, first thing every frame in play: a countdown that
  // reaches 0 from above (exactly 0 included) stops at 0, turns its button
  // to charged and raises its burst. A countdown already at 0 stays there.
  void StepCharges(f32 factor);

  // The level's finished mode (6): input is refused and nothing is scored.
  void SetLevelOver(bool over) { m_bLevelOver = over; }
  bool IsLevelOver() const { return m_bLevelOver; }

  // The completion flow: once the board is done and the world is idle it
  // answers once per param with where to go; every other call answers none.
  CompletionAction StepCompletionFlow(const CompletionInputs& in, i32* target);

  bool IsButtonShown(u32 id) const { return id < m_ButtonCount && m_ButtonFlags[id] != 0; }
  // The shown ids in increasing order into ids (room for kMaxGameButtons).
  u32 ShownButtons(u32* ids) const;
  u32 ButtonCount() const { return m_ButtonCount; }

  CMiniGameEvents& Events() { return m_Events; }

  virtual bool IsDone() const = 0;       // the param is over (won or skipped)
  virtual i32 NextLevel() const = 0;     // -1 none
  virtual i32 NextParam() const = 0;     // -1 none
  virtual bool WaitsForPreview() const { return true; }

 protected:
  void SetButton(u32 id, bool shown);
  // Exactly one flag of the pair (active, active + 1).
  void SetModePair(u32 active, bool inUse);
  void ClearModePair(u32 active);
  // The restart button shown; with reset charges SOLVE and SKIP charging.
  void ShowStartButtons(bool resetCharges);
  // The start of every param: the flow may run again and both countdowns
  // begin their full periods.
  void BeginParam();
  // SOLVE back to charging with its countdown at the full period.
  void RechargeSolve();
  f32 SolveCharge() const { return *m_Charges.m_pSolveCharge; }

  void Emit(u32 kind, i32 value = 0, f32 x = 0, f32 y = 0);
  void EmitSound(u16 sound);

  // The end of a saved state. The button flags hold 0 or 1, the restart
  // button shown, SOLVE and SKIP never both charged and charging (with
  // solveMayHide, both SOLVE ids may be hidden). A countdown above its
  // period (the period was changed since) comes back at the period; a
  // negative or non-finite one is refused.
  bool ReadStateEnd(CFieldReader& in, MiniGameStateEnd* end, bool solveMayHide) const;
  void WriteStateEnd(CByteWriter* out) const;
  void CommitStateEnd(const MiniGameStateEnd& end);
  // Whether a pair of mode flags from a saved state shows exactly one flag
  // when the mode is allowed and none otherwise.
  static bool ModePairValid(const u8* flags, u32 active, bool allowed);

  CMiniGameRandom* m_pRandom;  // not owned
  CMiniGameEvents m_Events;

 private:
  MiniGameCharges m_Charges;
  f32 m_OwnCharges[2] = {0, 0};  // the countdowns until the level class points elsewhere
  u8 m_ButtonFlags[kMaxGameButtons] = {};
  u32 m_ButtonCount;
  bool m_bLevelOver = false;
  bool m_bCompletionRun = false;  // the flow has answered for this param
};

// A mini-game played on a grid of cells (MATCH3, SLIDING, JIGSAW): the
// grid in board units and the pointer of the previous press or move.
class CBoardModel : public CMiniGameModel {
 public:
  using CMiniGameModel::CMiniGameModel;

  // The cell size found by the board building.
  void SetCellSize(f32 width, f32 height);
  const BoardGrid& Grid() const { return m_Grid; }

  f32 m_LastX = 0;  // pointer of the previous press or move
  f32 m_LastY = 0;

 protected:
  void SetBoardSize(u32 columns, u32 rows);
  u32 Index(u32 x, u32 y) const { return x + y * m_Grid.m_Columns; }
  // A press: the next move is measured from (x, y).
  void PressAt(f32 x, f32 y);
  // A move to (x, y), held inside the board: how far it went since the
  // last press or move.
  void MoveTo(f32 x, f32 y, f32* dx, f32* dy);

  BoardGrid m_Grid;
};

// The next fields of a param: next param -1 or one of the level's params,
// next level -1 or a level index.
bool NextFieldsValid(i32 nextParam, i32 nextLevel, u32 paramCount);
// A finite duration or size, zero or more.
bool IsFiniteNonNegative(f32 v);
