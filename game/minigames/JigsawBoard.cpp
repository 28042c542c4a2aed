/*
 * Deals, shuffles, tests and animates the cells of the puzzle. SetParams has to succeed first;
 * Start then puts every piece home and Shuffle scrambles them, partly through the same Swap,
 * Rotate, Flip and line shifts that the player's input uses. A move changes m_Cells at once, while
 * m_AnimKind, m_CellA, m_CellB and m_Phase tell the drawing how to show it arriving. Update runs
 * that animation and tests for a solved board at its end; moves without an animation are tested by
 * the input code.
 */
#include "game/minigames/JigsawBoard.h"

#include <cmath>

#include "engine/core/Allocate.h"

namespace {

// The draws a shuffle may use before it gives up; a fair generator needs
// a tiny part of them for any board the params allow.
constexpr u32 kShuffleDraws = 1u << 20;

}  // namespace

CJigsawBoard::CJigsawBoard(CMiniGameRandom* random) : CBoardModel(random, kJigsawButtons) {}

// Refused params leave the current ones and the cells as they were. Accepted ones empty the cells,
// so Start must follow before a cell is read.
Result CJigsawBoard::SetParams(const JigsawParams& params, u32 paramCount) {
  if (Failed(ValidateJigsawParams(params, paramCount))) return eFailed;
  m_Params = params;
  SetBoardSize(params.m_BoardColumns, params.m_BoardRows);
  m_Cells.clear();
  m_bHasParams = true;
  return eOK;
}

Result CJigsawBoard::StartParam() {
  const Result r = Start(true);
  BeginParam();
  return r;
}

void CJigsawBoard::ChooseMode(u32 activeButton) {
  // Every mode the param allows offers itself, the chosen one is active;
  // a mode it does not allow shows neither button.
  const struct {
    u32 m_Button;
    u16 m_Option;
  } modes[] = {{eButtonFirstMode, eJigsawSlide},
               {eButtonSecondMode, eJigsawSwap},
               {eButtonTurnMode, eJigsawTurn},
               {eButtonFlipMode, eJigsawFlip}};
  // The first button of a pair is shown while its mode is active, which is what IsSlideActive and
  // its siblings read; the button after it is the one Click takes as choosing the mode.
  for (const auto& m : modes) {
    if (m_Params.m_Options & m.m_Option) SetModePair(m.m_Button, m.m_Button == activeButton);
    else ClearModePair(m.m_Button);
  }
}

Result CJigsawBoard::Start(bool resetCharges) {
  if (!m_bHasParams) return eFailed;
  m_bSolved = 0;
  m_Selected = kNoPiece;
  const u16 o = m_Params.m_Options;
  ChooseMode((o & eJigsawSwap)    ? eButtonSecondMode
             : (o & eJigsawSlide) ? eButtonFirstMode
             : (o & eJigsawTurn)  ? eButtonTurnMode
                                  : eButtonFlipMode);
  ShowStartButtons(resetCharges);
  // On failure the cells are emptied, so loops over them do nothing.
  if (Failed(VectorAssign(m_Cells, m_Params.CellCount(), JigsawCell{}))) {
    m_Cells.clear();
    return eOutOfMemory;
  }
  for (u32 i = 0; i < m_Cells.size(); ++i) m_Cells[i].m_Piece = static_cast<u16>(i);
  const Result r = Shuffle();
  // The shuffle's own Swap and Rotate calls leave an animation marked. Without this reset the
  // board would open busy and refuse clicks until Update had played it out.
  m_CellA = m_CellB = -1;
  m_AnimKind = eJigsawStill;
  m_Phase = 0;
  ClearDrag();
  return r;
}

// Still returns a number once the budget is spent; the callers' loops are what stop at 0.
u32 CJigsawBoard::Draw(u32* budget) {
  if (*budget != 0) --*budget;
  return m_pRandom->Next();
}

Result CJigsawBoard::Shuffle() {
  // With no move allowed the loop below could never leave the solved board, so it stays solved and
  // counts as success.
  if (m_Params.m_Options == 0) return eOK;
  u32 budget = kShuffleDraws;
  // A series of moves; a board that comes out of it solved again gets
  // single moves until it is not, so a series that always undoes itself
  // (two flips of the only piece) still ends.
  for (u32 made = 0; made < m_Params.m_ShuffleMoves || IsSolved();) {
    if (budget == 0) return eFailed;
    // A kind the param does not allow makes no move and is not counted, but it has used at least
    // one draw, so the loop always ends.
    if (ShuffleMove(&budget)) ++made;
  }
  return eOK;
}

bool CJigsawBoard::ShuffleMove(u32* budget) {
  const u16 o = m_Params.m_Options;
  const u32 columns = m_Grid.m_Columns, rows = m_Grid.m_Rows, cells = m_Grid.CellCount();
  // The top two bits pick one of four kinds: 0 hole or line, 1 swap, 2 turn, 3 flip.
  const u32 kind = Draw(budget) >> 30;
  if (kind == 0 && m_Params.ShufflesHole()) {
    const i32 hole = HoleCell();
    if (hole < 0) return false;
    const u32 c = static_cast<u32>(hole) % columns, w = static_cast<u32>(hole) / columns;
    while (*budget != 0) {
      const u32 direction = Draw(budget) >> 30;
      // The hole walks only along the axes the param allows the player. A direction that is barred
      // or leaves the board is drawn again.
      const bool down = o & eJigsawDown, across = o & eJigsawAcross;
      i32 other = -1;
      if (direction == 0 && down && w > 0) other = static_cast<i32>(Index(c, w - 1));
      if (direction == 1 && down && w + 1 < rows) other = static_cast<i32>(Index(c, w + 1));
      if (direction == 2 && across && c > 0) other = static_cast<i32>(Index(c - 1, w));
      if (direction == 3 && across && c + 1 < columns) other = static_cast<i32>(Index(c + 1, w));
      if (other < 0) continue;
      std::swap(m_Cells[static_cast<u32>(hole)], m_Cells[static_cast<u32>(other)]);
      return true;
    }
    return false;
  }
  if (kind == 0 && m_Params.ShufflesLines()) {
    while (*budget != 0) {
      const u32 axis = Draw(budget) >> 30;
      // The amount of a shift is drawn along the line that moves.
      if (axis < 2 && m_Params.CanMoveDown()) {
        const u32 column = static_cast<u32>((u64{Draw(budget)} * columns) >> 32);
        // The amount runs from 1 to rows - 1, so the shift is never a full circle: with 4 rows the
        // product gives 0 to 2, and the added 1 makes it 1 to 3.
        RotateColumn(column, static_cast<i32>(((u64{Draw(budget)} * (rows - 1)) >> 32) + 1));
        return true;
      }
      if (axis >= 2 && m_Params.CanMoveAcross()) {
        const u32 row = static_cast<u32>((u64{Draw(budget)} * rows) >> 32);
        RotateRow(row, static_cast<i32>(((u64{Draw(budget)} * (columns - 1)) >> 32) + 1));
        return true;
      }
    }
    return false;
  }
  // Scales a 32-bit draw to 0 to n - 1 without a division: for n = 6, a draw of 0x80000000 gives
  // 3.
  auto below = [&](u32 n) { return static_cast<u32>((u64{Draw(budget)} * n) >> 32); };
  if (kind == 1 && (o & eJigsawSwap)) {
    const u32 a = below(cells);
    u32 b = below(cells);
    while (b == a && *budget != 0) b = below(cells);
    // Still equal means the budget ran out before a second cell was found.
    if (a == b) return false;
    Swap(a, b);
    return true;
  }
  if (kind == 2 && (o & eJigsawTurn)) {
    Rotate(below(cells));
    return true;
  }
  if (kind == 3 && (o & eJigsawFlip)) {
    Flip(below(cells));
    return true;
  }
  return false;
}

// A column starts at its own index and steps by the column count: with 4 columns, column 2 is
// cells 2, 6, 10 and so on.
void CJigsawBoard::RotateColumn(u32 column, i32 n) {
  RotateLine(m_Cells.data(), column, m_Grid.m_Columns, m_Grid.m_Rows, n);
}

void CJigsawBoard::RotateRow(u32 row, i32 n) { RotateLine(m_Cells.data(), row * m_Grid.m_Columns, 1, m_Grid.m_Columns, n); }

void CJigsawBoard::Update(f32 factor) {
  if (m_AnimKind == eJigsawStill) return;
  // At a factor of 1 the phase passes 1 on the seventh call (7 x 0.15 = 1.05).
  m_Phase += factor * 0.15f;
  if (m_Phase <= 1) return;
  // Tested here rather than when the piece moved, so the goal picture waits until the animation
  // has ended.
  m_bSolved = IsSolved() ? 1 : 0;
  if (m_bSolved) OnSolved(true);
  m_AnimKind = eJigsawStill;
  m_Phase = 0;
}

bool CJigsawBoard::IsSolved() const {
  for (u32 i = 0; i < m_Cells.size(); ++i) {
    // The hole's home cell needs no test: once all other pieces are home, the hole piece can only
    // be there, and its turn or side does not matter.
    if (m_Params.HasHole() && i == static_cast<u32>(m_Params.m_HolePiece)) continue;
    const JigsawCell& cell = m_Cells[i];
    if (cell.m_Piece != i || cell.m_bFlipped || cell.m_Rotation) return false;
  }
  return true;
}

void CJigsawBoard::OnSolved(bool reward) {
  Emit(eEventShowPreview);
  // The skip button passes false: it opens the goal picture but earns no reward.
  if (reward) Emit(eEventReward, m_Params.m_HintReward);
  EmitSound(m_Params.m_WinSound);
}

void CJigsawBoard::Swap(u32 a, u32 b) {
  std::swap(m_Cells[a], m_Cells[b]);
  m_AnimKind = eJigsawSwapping;
  m_CellA = static_cast<i32>(a);
  m_CellB = static_cast<i32>(b);
}

void CJigsawBoard::Rotate(u32 cell) {
  // The cell holds its new turn at once, 3 wrapping to 0; the drawing turns it back by what the
  // animation has yet to cover.
  m_Cells[cell].m_Rotation = static_cast<u8>((m_Cells[cell].m_Rotation + 1) % 4);
  m_AnimKind = eJigsawTurning;
  m_CellA = static_cast<i32>(cell);
  m_CellB = -1;
}

// Leaves m_AnimKind alone, which is how ActionDone knows to test for a solved board immediately.
void CJigsawBoard::Flip(u32 cell) { m_Cells[cell].m_bFlipped = m_Cells[cell].m_bFlipped ? 0 : 1; }

i32 CJigsawBoard::HoleCell() const {
  if (!m_Params.HasHole()) return -1;
  for (u32 i = 0; i < m_Cells.size(); ++i)
    if (m_Cells[i].m_Piece == static_cast<u16>(m_Params.m_HolePiece)) return static_cast<i32>(i);
  return -1;
}

// Edges are checked before Index, so no cell outside the board is read. The param's allowed axes
// are not considered here; ChainSlide checks them.
u8 CJigsawBoard::GetHoleNeighbours(u32 column, u32 row) const {
  const u32 columns = m_Grid.m_Columns, rows = m_Grid.m_Rows;
  u8 mask = 0;
  if (row > 0 && IsHole(Index(column, row - 1))) mask |= eChainUp;
  if (row + 1 < rows && IsHole(Index(column, row + 1))) mask |= eChainDown;
  if (column > 0 && IsHole(Index(column - 1, row))) mask |= eChainLeft;
  if (column + 1 < columns && IsHole(Index(column + 1, row))) mask |= eChainRight;
  return mask;
}

bool CJigsawBoard::SlideToHole(u32 column, u32 row, u32 cell) {
  const u16 o = m_Params.m_Options;
  const u32 columns = m_Grid.m_Columns, rows = m_Grid.m_Rows;
  i32 other = -1;
  if ((o & eJigsawDown) && row > 0 && IsHole(Index(column, row - 1))) other = static_cast<i32>(Index(column, row - 1));
  else if ((o & eJigsawDown) && row + 1 < rows && IsHole(Index(column, row + 1)))
    other = static_cast<i32>(Index(column, row + 1));
  else if ((o & eJigsawAcross) && column > 0 && IsHole(Index(column - 1, row)))
    other = static_cast<i32>(Index(column - 1, row));
  else if ((o & eJigsawAcross) && column + 1 < columns && IsHole(Index(column + 1, row)))
    other = static_cast<i32>(Index(column + 1, row));
  if (other < 0) return false;
  std::swap(m_Cells[cell], m_Cells[static_cast<u32>(other)]);
  m_AnimKind = eJigsawSliding;
  // After the exchange the clicked cell holds the hole and m_CellB holds the moved piece.
  m_CellA = static_cast<i32>(cell);
  m_CellB = other;
  return true;
}

void CJigsawBoard::DragShift(u32 i, f32* dx, f32* dy) const {
  *dx = *dy = 0;
  const u32 column = i % m_Grid.m_Columns, row = i / m_Grid.m_Columns;
  if (m_Params.m_Options & eJigsawLineShift) {
    if (m_PressColumn >= 0 && static_cast<u32>(m_PressColumn) == column) *dy = m_DragY;
    else if (m_PressRow >= 0 && static_cast<u32>(m_PressRow) == row) *dx = m_DragX;
    return;
  }
  const u8 mask = m_Cells[i].m_ChainMask;
  // A piece follows the drag only toward the hole: with eChainRight set, a drag of 12 shifts it by
  // 12 and a drag of -12 by nothing.
  if (((mask & eChainUp) && m_DragY < 0) || ((mask & eChainDown) && m_DragY > 0)) *dy = m_DragY;
  if (((mask & eChainLeft) && m_DragX < 0) || ((mask & eChainRight) && m_DragX > 0)) *dx = m_DragX;
}

bool CJigsawBoard::InGoalPicture(u32 i) const {
  if (m_Params.HasHole() && i == static_cast<u32>(m_Params.m_HolePiece)) return false;
  // A nonzero mask entry leaves its whole column or row out of the goal picture.
  return m_Params.m_ColumnMask[i % m_Grid.m_Columns] == 0 && m_Params.m_RowMask[i / m_Grid.m_Columns] == 0;
}
