// CSlidingBoard: the rules of the SLIDING puzzle. Pieces made of board
// cells slide across, down or both, as far as the edges and the other
// pieces allow; the param is solved when key pieces cover every goal cell
// of the layout in play, after which the key pieces slide out and the
// param ends. SOLVE switches to the param's easier second layout and gives
// up the reward. The level class owns the board, gives it pointer points
// in board units (see BoardGrid), reads its members to draw and carries
// out its effects.
#pragma once

#include <vector>

#include "game/minigames/MiniGameGrid.h"
#include "game/minigames/MiniGameModel.h"
#include "game/minigames/SlidingParams.h"

inline constexpr u32 kSlidingButtons = 6;

class CSlidingBoard : public CBoardModel {
 public:
  explicit CSlidingBoard(CMiniGameRandom* random);

  Result SetParams(const SlidingParams& params, u32 paramCount);  // validated
  const SlidingParams& Params() const { return m_Params; }

  // The start of a param: the first layout, SOLVE unused, reset charges.
  void StartParam();
  // The layout in play copied into the cells.
  void Restart(bool resetCharges);
  // A click: button is the game button under it; the board itself takes no
  // click. eOK when a button was used.
  Result Click(u32 button);
  Result PointerDown(f32 x, f32 y);  // the handlers never take the pointer (eFailed)
  Result PointerMove(f32 x, f32 y);
  Result PointerUp();
  // The completion step when the completion flow did not run: a solved
  // board lets its key pieces slide out over 20 ticks, then it is done.
  void StepExit(f32 factor);

  // eOK when the piece of cell i fits moved by (dx, dy) cells.
  Result CanMoveBy(u32 i, i32 dx, i32 dy) const;
  // How far the piece in cell (x, y) can slide, in board units: minimum
  // (left, up) zero or negative, maximum (right, down) zero or positive.
  void GetSlideLimits(u32 x, u32 y, f32* minX, f32* minY, f32* maxX, f32* maxY) const;
  bool IsSolved() const;  // every goal cell of the layout in play is covered by a key piece
  void CheckWin(bool reward);

  // What the drawing needs beyond the members.
  const std::vector<SlidingCell>& Layout() const { return m_bSolveUsed ? m_Params.m_SolveLayout : m_Params.m_StartLayout; }
  u32 ExitDirection() const { return m_bSolveUsed ? m_Params.m_SolveExitDirection : m_Params.m_ExitDirection; }
  // The shift of a key piece's cell on its way out: the phase of a cell
  // width across, of a cell height up or down.
  void ExitShift(f32* dx, f32* dy) const;
  // Whether cell i belongs to the piece being dragged.
  bool IsDragged(u32 i) const;

  Result SaveState(CByteWriter* out) const;  // the object is left as it is
  Result LoadState(CDataStream* stream);

  bool IsDone() const override { return m_bDone != 0; }
  i32 NextLevel() const override { return m_Params.m_NextLevel; }
  i32 NextParam() const override { return m_Params.m_NextParam; }

  f32 m_Phase = 0;                 // the key pieces' exit, 0 to 1
  std::vector<SlidingCell> m_Cells;
  u8 m_bSolveUsed = 0;             // the second layout is in play; no reward
  u8 m_bDone = 0;                  // done flag
  u8 m_bSolved = 0;                // the goal cells are covered; the key pieces leave
  i32 m_DragCellH = -1;            // pressed cell when its piece can move across
  i32 m_DragCellV = -1;            // pressed cell when its piece can move down
  f32 m_DragX = 0;                 // offset of the dragged piece
  f32 m_DragY = 0;
  f32 m_SlideMinX = 0, m_SlideMinY = 0;  // limits of the pressed piece
  f32 m_SlideMaxX = 0, m_SlideMaxY = 0;

 private:
  bool IsBusy() const { return IsLevelOver() || m_bSolved || m_bDone; }
  i32 PressedCell() const { return m_DragCellH != -1 ? m_DragCellH : m_DragCellV; }
  bool MovePiece(u32 i, i32 dx, i32 dy);
  static bool GoalsCovered(const std::vector<SlidingCell>& layout, const std::vector<SlidingCell>& cells);
  void ClearDrag();

  SlidingParams m_Params;
  bool m_bHasParams = false;
};
