/*
 * Works on a flat array of cells, row by row, in which the cells of a moving piece share one
 * origin, shape and piece id. PointerDown finds how far the pressed piece can go, PointerMove
 * keeps the drag within those limits without touching the cells, and PointerUp turns the drag into
 * whole cells and lets MovePiece change the array. When that covers the goals, the solved flag
 * stops further input and StepExit runs the exit until the param is done. SetParams has to succeed
 * and StartParam has to fill the cells before the pointer is handled.
 */
#include "game/minigames/SlidingBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Allocate.h"

CSlidingBoard::CSlidingBoard(CMiniGameRandom* random) : CBoardModel(random, kSlidingButtons) {}

// Refused params leave the board as it was. Accepted ones empty the cells, which were laid out for
// the old board size, so a restart must follow.
Result CSlidingBoard::SetParams(const SlidingParams& params, u32 paramCount) {
  if (Failed(ValidateSlidingParams(params, paramCount))) return eFailed;
  m_Params = params;
  SetBoardSize(params.m_BoardColumns, params.m_BoardRows);
  m_Cells.clear();
  m_bHasParams = true;
  return eOK;
}

void CSlidingBoard::StartParam() {
  // Cleared before Restart, because Layout picks the first or second layout by this flag.
  m_bSolveUsed = 0;
  Restart(true);
  BeginParam();
}

void CSlidingBoard::Restart(bool resetCharges) {
  if (!m_bHasParams) return;
  m_bDone = 0;
  m_bSolved = 0;
  m_Phase = 0;
  // If memory runs out the board is left empty rather than partly filled; CanMoveBy and
  // GetSlideLimits compare their index with the size and then refuse.
  if (Failed(VectorAssign(m_Cells, 0, SlidingCell{})) || Failed(VectorAppend(m_Cells, Layout().data(), Layout().size())))
    m_Cells.clear();
  ShowStartButtons(resetCharges);
  ClearDrag();
}

void CSlidingBoard::ClearDrag() {
  // PressedCell takes -1 in both as no piece pressed.
  m_DragCellH = m_DragCellV = -1;
  m_DragX = m_DragY = 0;
  m_LastX = m_LastY = 0;
  m_SlideMinX = m_SlideMinY = m_SlideMaxX = m_SlideMaxY = 0;
}

// Tests only the place where the piece would end, not the way there. A piece with offsets 0 and 1
// and its origin in column 2 of 5 fits moved by 1 (columns 3 and 4) but not by 2, which needs
// column 5.
Result CSlidingBoard::CanMoveBy(u32 i, i32 dx, i32 dy) const {
  if (i >= m_Cells.size()) return eFailed;
  const SlidingCell& cell = m_Cells[i];
  if (cell.m_Frame == -1 || cell.m_Shape >= m_Params.m_Shapes.size()) return eFailed;
  const i32 columns = static_cast<i32>(m_Grid.m_Columns), rows = static_cast<i32>(m_Grid.m_Rows);
  for (const SlidingOffset& o : m_Params.m_Shapes[cell.m_Shape].m_Offsets) {
    const i32 x = cell.m_OriginColumn + dx + o.m_Column, y = cell.m_OriginRow + dy + o.m_Row;
    if (x < 0 || x >= columns || y < 0 || y >= rows) return eFailed;
    // Free, or a cell of the same piece (an empty cell is of no piece).
    const SlidingCell& target = m_Cells[x + y * columns];
    if (target.m_Frame != -1 && target.m_Piece != cell.m_Piece) return eFailed;
  }
  return eOK;
}

void CSlidingBoard::GetSlideLimits(u32 x, u32 y, f32* minX, f32* minY, f32* maxX, f32* maxY) const {
  *minX = *minY = *maxX = *maxY = 0;
  const u32 i = x + y * m_Grid.m_Columns;
  if (i >= m_Cells.size() || m_Cells[i].m_Frame == -1) return;
  const SlidingCell& cell = m_Cells[i];
  const u8 moves = m_Params.m_Shapes[cell.m_Shape].m_Moves;
  const i32 ox = cell.m_OriginColumn, oy = cell.m_OriginRow;
  const i32 columns = static_cast<i32>(m_Grid.m_Columns), rows = static_cast<i32>(m_Grid.m_Rows);
  i32 left = 0, right = 0, up = 0, down = 0;
  if (moves & eSlidingMovesAcross) {
    // Goes one cell further at a time and stops at the first place that does not fit, so a piece
    // cannot jump over another. With the origin in column 3 and a blocker in column 0, columns 2
    // and 1 succeed and left becomes -2; at a cell width of 40 the limit is -80.
    for (i32 e = ox - 1; e >= 0 && Succeeded(CanMoveBy(i, e - ox, 0)); --e) --left;
    for (i32 e = ox + 1; e < columns && Succeeded(CanMoveBy(i, e - ox, 0)); ++e) ++right;
  }
  if (moves & eSlidingMovesDown) {
    for (i32 e = oy - 1; e >= 0 && Succeeded(CanMoveBy(i, 0, e - oy)); --e) --up;
    for (i32 e = oy + 1; e < rows && Succeeded(CanMoveBy(i, 0, e - oy)); ++e) ++down;
  }
  *minX = static_cast<f32>(left) * m_Grid.m_CellWidth;
  *maxX = static_cast<f32>(right) * m_Grid.m_CellWidth;
  *minY = static_cast<f32>(up) * m_Grid.m_CellHeight;
  *maxY = static_cast<f32>(down) * m_Grid.m_CellHeight;
}

// The goals are read from the layout and the key flag from the cells in play, since the key flag
// travels with its piece. A layout without goal cells counts as covered.
bool CSlidingBoard::GoalsCovered(const std::vector<SlidingCell>& layout, const std::vector<SlidingCell>& cells) {
  if (layout.size() != cells.size()) return false;
  for (size_t i = 0; i < layout.size(); ++i) {
    if (!(layout[i].m_Flags & eSlidingGoalCell)) continue;
    if (cells[i].m_Frame == -1 || !(cells[i].m_Flags & eSlidingKeyPiece)) return false;
  }
  return true;
}

bool CSlidingBoard::IsSolved() const { return GoalsCovered(Layout(), m_Cells); }

// Tests nothing itself: the caller must already know that the board is solved.
void CSlidingBoard::CheckWin(bool reward) {
  if (reward) Emit(eEventReward, m_Params.m_HintReward);
  EmitSound(m_Params.m_WinSound);
}

// Copies the piece's cells first, then empties them all, then writes them at the new place. Old
// and new places can overlap: a piece in columns 0 and 1 moved by 1 both leaves and enters column
// 1. Running out of memory while copying returns false before any cell has changed.
bool CSlidingBoard::MovePiece(u32 i, i32 dx, i32 dy) {
  if (Failed(CanMoveBy(i, dx, dy))) return false;
  const i16 piece = m_Cells[i].m_Piece;
  const u32 columns = m_Grid.m_Columns;
  struct Moved {
    u32 m_Index;
    SlidingCell m_Cell;
  };
  std::vector<Moved> moved;
  for (u32 j = 0; j < m_Cells.size(); ++j) {
    if (m_Cells[j].m_Frame == -1 || m_Cells[j].m_Piece != piece) continue;
    if (Failed(VectorAppend(moved, Moved{j, m_Cells[j]}))) return false;
  }
  // The piece leaves its cells: they become empty and lose the key flag,
  // which belongs to the piece; the other flags belong to the place.
  for (const Moved& m : moved) {
    SlidingCell& cell = m_Cells[m.m_Index];
    const u16 placeFlags = cell.m_Flags & static_cast<u16>(~eSlidingKeyPiece);
    cell = SlidingCell{};
    cell.m_Flags = placeFlags;
  }
  for (const Moved& m : moved) {
    // A negative step wraps as unsigned and the sum wraps back: column 3 plus -1 gives 2.
    // CanMoveBy has already shown that the result is on the board.
    const u32 x = m.m_Index % columns + static_cast<u32>(dx), y = m.m_Index / columns + static_cast<u32>(dy);
    SlidingCell& cell = m_Cells[x + y * columns];
    const u16 placeFlags = cell.m_Flags & static_cast<u16>(~eSlidingKeyPiece);
    cell = m.m_Cell;
    // The origin moves along in each cell, as the next CanMoveBy measures the shape from it.
    cell.m_OriginColumn = static_cast<i16>(cell.m_OriginColumn + dx);
    cell.m_OriginRow = static_cast<i16>(cell.m_OriginRow + dy);
    cell.m_Flags = placeFlags | (m.m_Cell.m_Flags & eSlidingKeyPiece);
  }
  return true;
}

Result CSlidingBoard::Click(u32 button) {
  if (!m_bHasParams || IsBusy() || !IsButtonShown(button)) return eFailed;
  switch (button) {
    case eButtonRestart:
      // Leaves the SOLVE flag alone, so a restart after SOLVE deals the second layout again.
      Restart(false);
      break;
    case eButtonSolve:
      // The second layout for the rest of the param, without a reward.
      m_bSolveUsed = 1;
      SetButton(eButtonSolve, false);
      SetButton(eButtonSolveCharging, false);
      Emit(eEventButtonBurst, eButtonSolve);
      // Must follow the flag set above, or the first layout would be dealt.
      Restart(false);
      break;
    case eButtonSkip:
      // Ends the param without passing through the solved state, so there is neither a reward nor
      // an exit of the key pieces.
      m_bDone = 1;
      break;
    default:
      return eFailed;
  }
  EmitSound(m_Params.m_MoveSound);
  return eOK;
}

Result CSlidingBoard::PointerDown(f32 x, f32 y) {
  if (!m_bHasParams || IsBusy()) return eFailed;
  ClearDrag();
  u32 column = 0, row = 0;
  if (m_Grid.CellAt(x, y, &column, &row) && m_Cells[column + row * m_Grid.m_Columns].m_Frame != -1) {
    GetSlideLimits(column, row, &m_SlideMinX, &m_SlideMinY, &m_SlideMaxX, &m_SlideMaxY);
    const i32 cell = static_cast<i32>(column + row * m_Grid.m_Columns);
    // Both axes may be noted here; the first real move picks one. A piece that can move on neither
    // stays unnoted and the drag is ignored.
    if (m_SlideMinX != 0 || m_SlideMaxX != 0) m_DragCellH = cell;
    if (m_SlideMinY != 0 || m_SlideMaxY != 0) m_DragCellV = cell;
  }
  PressAt(x, y);
  return eFailed;
}

Result CSlidingBoard::PointerMove(f32 x, f32 y) {
  if (!m_bHasParams || IsBusy()) return eFailed;
  f32 dx = 0, dy = 0;
  MoveTo(x, y, &dx, &dy);
  const i32 pressed = PressedCell();
  // A move of nothing chooses no axis.
  if (pressed == -1 || (dx == 0 && dy == 0)) return eFailed;
  const u8 moves = m_Params.m_Shapes[m_Cells[static_cast<u32>(pressed)].m_Shape].m_Moves;
  const bool acrossFree = m_SlideMinX != 0 || m_SlideMaxX != 0, downFree = m_SlideMinY != 0 || m_SlideMaxY != 0;
  // The larger part of the move picks the axis and a tie goes to down. The other axis loses its
  // cell, so the choice holds until release: after a first move of (5, -3) across, a later (1, 4)
  // does nothing.
  if ((moves & eSlidingMovesAcross) && acrossFree && m_DragCellH != -1 && std::fabs(dy) < std::fabs(dx)) {
    m_DragCellV = -1;
    // The clamped offset is what is stored, so moving back from a limit takes effect at once. With
    // limits -80 and 40, an offset of 30 moved by 20 stays at 40.
    m_DragX = std::clamp(m_DragX + dx, m_SlideMinX, m_SlideMaxX);
  } else if ((moves & eSlidingMovesDown) && downFree && m_DragCellV != -1) {
    m_DragCellH = -1;
    m_DragY = std::clamp(m_DragY + dy, m_SlideMinY, m_SlideMaxY);
  }
  return eFailed;
}

Result CSlidingBoard::PointerUp() {
  const i32 pressed = PressedCell();
  if (!m_bHasParams || IsBusy() || pressed == -1) {
    ClearDrag();
    return eFailed;
  }
  // The drag down is tested first; across only when it moves no cell.
  const i32 dy = CellsOfDrag(m_DragY, m_Grid.m_CellHeight);
  const i32 dx = dy != 0 ? 0 : CellsOfDrag(m_DragX, m_Grid.m_CellWidth);
  const bool moved = (dx != 0 || dy != 0) && MovePiece(static_cast<u32>(pressed), dx, dy);
  // Heard on each release of a pressed piece, even when it falls back to its old place.
  EmitSound(m_Params.m_MoveSound);
  if (moved) {
    m_bSolved = IsSolved() ? 1 : 0;
    if (m_bSolved) CheckWin(!m_bSolveUsed);
  }
  ClearDrag();
  return eFailed;
}

void CSlidingBoard::StepExit(f32 factor) {
  if (!m_bSolved || m_bDone) return;
  m_Phase += factor * 0.05f;
  if (m_Phase <= 1) return;
  m_bDone = 1;
  // Back to 0, which would put the key pieces at their places again; Render leaves them out once
  // the done flag is set.
  m_Phase = 0;
}

// Gives no shift at phase 0. At phase 0.5 and a cell width of 40, an exit to the left gives -20
// across.
void CSlidingBoard::ExitShift(f32* dx, f32* dy) const {
  *dx = *dy = 0;
  switch (ExitDirection()) {
    case eExitUp: *dy = -m_Phase * m_Grid.m_CellHeight; break;
    case eExitDown: *dy = m_Phase * m_Grid.m_CellHeight; break;
    case eExitLeft: *dx = -m_Phase * m_Grid.m_CellWidth; break;
    default: *dx = m_Phase * m_Grid.m_CellWidth; break;
  }
}

bool CSlidingBoard::IsDragged(u32 i) const {
  const i32 pressed = PressedCell();
  // An empty cell is ruled out first, since its piece id means nothing and could equal the dragged
  // one.
  if (pressed == -1 || i >= m_Cells.size() || m_Cells[i].m_Frame == -1) return false;
  return m_Cells[i].m_Piece == m_Cells[static_cast<u32>(pressed)].m_Piece;
}
