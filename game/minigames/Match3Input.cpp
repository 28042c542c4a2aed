// The input of the MATCH3 board: the game buttons, the clicks of the swap
// mode and the drags of the shift mode.
#include <cmath>

#include "game/minigames/Match3Board.h"

// Cells are compared by column and row, not by index: with 6 columns, cells 5 and 6 differ by one
// but lie at opposite ends of two rows, and are refused. The tests add 1 rather than subtract, as
// unsigned values would wrap at column or row 0. Diagonal cells and a cell paired with itself give
// false.
bool CMatch3Board::AreNeighbours(u32 a, u32 b) const {
  const u32 columns = m_Grid.m_Columns;
  const u32 ax = a % columns, ay = a / columns, bx = b % columns, by = b / columns;
  return (ay == by && (ax + 1 == bx || bx + 1 == ax)) || (ax == bx && (ay + 1 == by || by + 1 == ay));
}

void CMatch3Board::ClearDrag() {
  m_PressColumn = m_PressRow = -1;
  m_DragX = m_DragY = 0;
  m_LastX = m_LastY = 0;
}

// One click serves the buttons first and then the board cell under the same point. Only a started
// swap returns eOK, whether accepted or refused; selecting a gem or pressing a button alone still
// returns eFailed.
Result CMatch3Board::Click(u32 button, f32 x, f32 y) {
  if (!m_bHasParams || !IsIdle()) return eFailed;
  const u8 options = m_Params.m_Options;
  if (IsButtonShown(button)) {
    switch (button) {
      case eButtonRestart:
        Restart(false);
        EmitSound(m_Params.m_ClickSound);
        // Restart(false) keeps the charges, so a SOLVE button still shown as charging with a
        // charge of 0 is set charging again here.
        if (IsButtonShown(eButtonSolveCharging) && SolveCharge() == 0) RechargeSolve();
        break;
      case eButtonSolve:
        ClearMostFrequent();
        EmitSound(m_Params.m_ClickSound);
        RechargeSolve();
        break;
      case eButtonSkip:
        // Setting the flag also makes IsIdle false, so this click goes no further than the board
        // test below.
        m_bWon = 1;  // no reward, no win sound
        EmitSound(m_Params.m_ClickSound);
        break;
      // The button one past a mode's own turns that mode on and the other off. A pair is touched
      // only if its option is set. The selection and the press belong to the old mode and are
      // dropped.
      case eButtonFirstMode + 1:
      case eButtonSecondMode + 1: {
        const bool shift = button == eButtonFirstMode + 1;
        if (options & eMatch3OptionShift) SetModePair(eButtonFirstMode, shift);
        if (options & eMatch3OptionSwap) SetModePair(eButtonSecondMode, !shift);
        m_PressColumn = m_PressRow = -1;
        m_Selected = kNoGem;
        EmitSound(m_Params.m_ClickSound);
        break;
      }
      default: break;
    }
  }
  // A button that started something leaves the board busy.
  u32 column = 0, row = 0;
  if (!IsIdle() || !m_Grid.CellAt(x, y, &column, &row)) return eFailed;
  const u32 f = Index(column, row);
  if (f == m_Selected) {
    m_Selected = kNoGem;
    return eFailed;
  }
  const bool swapActive = IsSwapActive() && (options & eMatch3OptionSwap) != 0;
  if (!swapActive) return eFailed;
  // With no selection, or one that is not next to the clicked gem, the clicked gem becomes the
  // selection, so a distant click moves it instead of failing a swap.
  if (m_Selected == kNoGem || !AreNeighbours(m_Selected, f)) {
    m_Selected = static_cast<u16>(f);
    return eFailed;
  }
  const u32 e = m_Selected;
  // SwapMakesRun is an argument, so it judges the board before SwapWithNeighbour changes anything.
  SwapWithNeighbour(e, f, SwapMakesRun(e, f));
  m_Selected = kNoGem;
  // Only an accepted swap sets eMatch3Swap; after a refused one the hint star stays.
  if (m_BoardState == eMatch3Swap) RemoveHintStar();
  EmitSound(m_Params.m_ClickSound);
  m_PressColumn = m_PressRow = -1;
  return eOK;
}

Result CMatch3Board::PointerDown(f32 x, f32 y) {
  if (!m_bHasParams || !IsIdle() || !IsShiftActive() || !(m_Params.m_Options & eMatch3OptionShift)) return eFailed;
  u32 column = 0, row = 0;
  const bool onCell = m_Grid.CellAt(x, y, &column, &row);
  // A press off the board stores -1 in both members, which makes PointerMove ignore the rest of
  // the drag.
  m_PressColumn = onCell ? static_cast<i32>(column) : -1;
  m_PressRow = onCell ? static_cast<i32>(row) : -1;
  m_DragX = m_DragY = 0;
  PressAt(x, y);
  return eFailed;
}

Result CMatch3Board::PointerMove(f32 x, f32 y) {
  if (!m_bHasParams || !IsIdle()) return eFailed;
  f32 dx = 0, dy = 0;
  MoveTo(x, y, &dx, &dy);
  if (!IsShiftActive() || !(m_Params.m_Options & eMatch3OptionShift)) return eFailed;
  if (m_PressColumn == -1 && m_PressRow == -1) return eFailed;
  // The first move that goes somewhere chooses the axis; a move of
  // nothing leaves it open. Once chosen, every move adds along that axis.
  if (m_PressColumn != -1 && m_PressRow != -1) {
    if (dx == 0 && dy == 0) return eFailed;
    // A tie goes to the column: a first move of dx = 3, dy = -3 clears the row and drags
    // vertically. Clearing one member is what records the choice.
    if (std::fabs(dy) >= std::fabs(dx)) m_PressRow = -1;
    else m_PressColumn = -1;
  }
  const bool oneCell = (m_Params.m_Options & eMatch3OptionOneCell) != 0;
  if (m_PressRow == -1) {
    m_DragY += dy;
    // The clamped value is what is stored, so overshoot is forgotten: with cells 50 high, moves of
    // 30 and 40 give 50, and a move back of 10 gives 40 at once.
    if (oneCell) m_DragY = std::fmax(-m_Grid.m_CellHeight, std::fmin(m_Grid.m_CellHeight, m_DragY));
  } else {
    m_DragX += dx;
    if (oneCell) m_DragX = std::fmax(-m_Grid.m_CellWidth, std::fmin(m_Grid.m_CellWidth, m_DragX));
  }
  RemoveHintStar();
  return eFailed;
}

Result CMatch3Board::PointerUp() {
  if (!m_bHasParams || !IsIdle() || !IsShiftActive() || !(m_Params.m_Options & eMatch3OptionShift)) {
    ClearDrag();
    return eFailed;
  }
  const bool pressed = m_PressColumn != -1 || m_PressRow != -1;
  // Offsets become whole cells. If both counts are 0, no line is chosen below and ClearDrag puts
  // the gems back without a slide.
  const i32 down = CellsOfDrag(m_DragY, m_Grid.m_CellHeight), across = CellsOfDrag(m_DragX, m_Grid.m_CellWidth);
  // A line moved up (or left) by n reads n cells further on: k = n.
  i32 column = -1, row = -1, k = 0;
  f32 offset = 0;
  if (m_PressColumn != -1 && down != 0) {
    column = m_PressColumn;
    offset = m_DragY;
    k = -down;
  } else if (m_PressRow != -1 && down == 0 && across != 0) {
    row = m_PressRow;
    offset = m_DragX;
    k = -across;
  }
  if (column != -1 || row != -1) {
    // The shift is tried on the unturned cells, and they are rotated only once it is known to make
    // a line. For a column dragged down by 2, k is -2 and the rotation is 2, so the gem at
    // position 1 goes to 3.
    if (ShiftMakesRun(column, row, k)) {
      // The cell at position j goes to position j - k of the line.
      const u32 columns = m_Grid.m_Columns;
      if (column != -1) RotateLine(m_Cells.data(), static_cast<u32>(column), columns, m_Grid.m_Rows, -k);
      else RotateLine(m_Cells.data(), static_cast<u32>(row) * columns, 1, columns, -k);
      m_BoardState = eMatch3Removing;
      m_Phase = 0;
      FindRuns();
    } else {
      StartShiftBack(column, row, offset);
    }
    m_Selected = kNoGem;
  }
  if (pressed) EmitSound(m_Params.m_ClickSound);
  ClearDrag();
  return eFailed;
}
