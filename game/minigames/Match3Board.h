// CMatch3Board: the rules of the MATCH3 board. Gems of K kinds fill a grid;
// the player swaps two neighbouring gems or drags a whole row or column so
// that three or more of a kind line up; lined-up gems are removed and
// scored once each, the gems above fall, new ones drop in, and the param
// is won when the landed score reaches the target. The level class owns
// the board, gives it pointer points in board units (see BoardGrid), reads
// its members to draw and carries out its effects.
#pragma once

#include <vector>

#include "game/minigames/Match3Params.h"
#include "game/minigames/MiniGameGrid.h"
#include "game/minigames/MiniGameModel.h"

enum Match3CellState : i32 {
  eGemFalling = 0,  // still moving into its cell
  eGemPresent = 1,
  eGemRemoved = 2,
};

enum Match3BoardState : i32 {
  eMatch3Idle = 0,      // input allowed
  eMatch3ShiftBack = 1, // a refused row or column slides back
  eMatch3Swap = 2,      // an accepted swap animates
  eMatch3SwapBack = 3,  // a refused swap goes there and back
  eMatch3Falling = 4,   // gems fall into place
  eMatch3Removing = 5,  // lined-up gems shrink away
};

inline constexpr u16 kNoGem = 0xFFFF;  // no selected gem; no line in a slide back
inline constexpr u32 kMatch3Buttons = 10;
inline constexpr u32 kMatch3NoMoveText = 49;  // tutorial entry: no move is left

struct Match3Cell {
  f32 m_FallOffset = 0;  // distance above its cell from which the gem still falls
  u16 m_Kind = 0;        // gem kind = frame of the gem atlas
  u8 m_Reserved1[2] = {};
  i32 m_State = eGemFalling;  // Match3CellState
  u8 m_bHint = 0;             // moving this gem can make a line
  u8 m_Reserved2[3] = {};
};

struct Match3ScoreItem {
  f32 m_Life = 1.0f;  // 1 down to 0, then the value lands on the score
  i32 m_Value = 0;
};

class CMatch3Board : public CBoardModel {
 public:
  explicit CMatch3Board(CMiniGameRandom* random);

  // The param to play, validated (eFailed leaves the board as it was).
  Result SetParams(const Match3Params& params, u32 paramCount);
  const Match3Params& Params() const { return m_Params; }

  // The start of a param: a board dealt with reset charges, both
  // countdowns at their full periods, the completion flow armed.
  void StartParam();
  // Deals a new board. With reset charges the score and the win are
  // cleared and SOLVE and SKIP show charging.
  void Restart(bool resetCharges);
  // Every frame in play, after StepCharges: the redeal, the idle hint and
  // the animation of the board state.
  void Update(f32 factor);
  // Every frame in the completion step, after the completion flow: the
  // floating score items fly and land.
  void StepScoreItems(f32 factor);

  // A click: button is the game button under it (kNoGameButton none), then
  // the board at (x, y). eOK when a swap was started.
  Result Click(u32 button, f32 x, f32 y);
  // The drags of the shift mode; the press is never taken (eFailed).
  Result PointerDown(f32 x, f32 y);
  Result PointerMove(f32 x, f32 y);
  Result PointerUp();

  // The rules, each as named by the game.
  bool CanPlaceInRow(u32 x, u32 y, u32 n, u16 kind) const;
  bool CanPlaceInColumn(u32 x, u32 y, u32 n, u16 kind) const;
  // kind at (x, y) would have n equal present neighbours along the row,
  // reading the row rotated by k; cells a and b stop the scan.
  bool IsRowRun(i32 x, i32 y, i32 k, i32 n, u16 kind, u32 a, u32 b) const;
  bool IsColumnRun(i32 x, i32 y, i32 k, i32 n, u16 kind, u32 a, u32 b) const;
  bool IsRunAt(i32 x, i32 y, i32 n, u16 kind, u32 a, u32 b) const;
  // Whether swapping neighbours e and f makes a line.
  bool SwapMakesRun(u32 e, u32 f) const;
  // Whether rotating the column (row -1) or the row (column -1) by k makes
  // a line of three within the line's ends.
  bool ShiftMakesRun(i32 column, i32 row, i32 k) const;
  u32 FindRuns();      // gems newly removed; scores them
  u32 ApplyGravity();  // gems moved or new
  u32 ReplaceCellState(i32 from, i32 to);
  u32 HasMove();       // hint flags set; 0: no move is left
  i32 ClearMostFrequent();  // the SOLVE action: the kind removed, or -1
  void SwapWithNeighbour(u32 a, u32 b, bool accepted);
  void StartShiftBack(i32 column, i32 row, f32 offset);
  void AddScoreItem(i32 value);
  Result CheckWin();  // eOK won (now or before), eFailed not yet

  // What the drawing needs beyond the members.
  static f32 BounceOut(f32 t);
  // How far above its cell the gem of cell i is drawn while falling.
  f32 FallDrop(u32 i) const;
  // How far a swapped gem still is from its own cell, 0 to 1 of the way.
  f32 SwapRatio() const;
  // Atlas frame of cell (x, y) in the goal picture; -1 past the atlas.
  i32 GoalFrame(u32 x, u32 y) const;
  bool IsShiftActive() const { return IsButtonShown(eButtonFirstMode); }
  bool IsSwapActive() const { return IsButtonShown(eButtonSecondMode); }

  // The saved state after the level's own block; LoadState takes nothing
  // from a refused block.
  Result SaveState(CByteWriter* out) const;
  Result LoadState(CDataStream* stream);

  bool IsDone() const override { return m_bWon != 0; }
  i32 NextLevel() const override { return m_Params.m_NextLevel; }
  i32 NextParam() const override { return m_Params.m_NextParam; }

  f32 m_Phase = 0;              // animation phase of the board state, 0 to 1
  i32 m_BoardState = eMatch3Idle;
  i32 m_CellA = -1;             // first swapped cell; the column of a slide back (kNoGem none)
  i32 m_CellB = -1;             // second swapped cell; the row of a slide back (kNoGem none)
  f32 m_ShiftOffset = 0;        // offset from which a refused line slides back
  f32 m_IdleTicks = 0;          // ticks since the last successful move
  bool m_bHintStar = false;     // a hint star is shown
  std::vector<Match3Cell> m_Cells;  // row-major: column + row x C
  i32 m_Score = 0;
  u8 m_bWon = 0;                // done flag
  u8 m_bRedeal = 0;             // deal again at the next update
  u16 m_Selected = kNoGem;      // gem selected for a swap
  i32 m_PressColumn = -1;       // cell pressed at the start of a drag
  i32 m_PressRow = -1;
  f32 m_DragX = 0;              // offset of the dragged row
  f32 m_DragY = 0;              // offset of the dragged column
  std::vector<Match3ScoreItem> m_ScoreItems;

 private:
  u16 NextKind(u16 kind) const;
  void Deal();
  void ShowModeButtons();
  void PlaceHintStar();
  void RemoveHintStar();
  void AdvanceState();
  bool LineRun(bool alongRow, i32 x, i32 y, i32 k, i32 n, u16 kind, u32 a, u32 b) const;
  void FlagGem(u32 i, u32* count);
  void FlagShiftMoves(bool rows, u32* count);
  // Whether position pos of the row (or column) line rotated by k
  // completes a line; *source is the cell that the rotation brings there.
  bool ShiftRunAt(bool row, u32 line, i32 k, u32 pos, u32* source) const;
  u32 MarkRuns(u32 first, u32 stride, u32 length);
  bool AreNeighbours(u32 a, u32 b) const;
  bool IsIdle() const { return !IsLevelOver() && m_BoardState == eMatch3Idle && !m_bWon; }
  void ClearDrag();

  Match3Params m_Params;
  bool m_bHasParams = false;
};
