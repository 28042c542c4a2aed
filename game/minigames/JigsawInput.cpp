// The input of the JIGSAW board: the game buttons, the clicks that slide,
// swap, turn or flip a piece, and the drags that shift a line or slide a
// chain of pieces into the hole.
#include <cmath>

#include "game/minigames/JigsawBoard.h"

void CJigsawBoard::ClearDrag() {
  m_PressColumn = m_PressRow = -1;
  m_DragX = m_DragY = 0;
  m_LastX = m_LastY = 0;
}

void CJigsawBoard::ActionDone() {
  EmitSound(m_Params.m_MoveSound);
  // A flip has no animation: it is tested at once.
  if (m_AnimKind == eJigsawStill) {
    m_bSolved = IsSolved() ? 1 : 0;
    if (m_bSolved) OnSolved(true);
  }
  m_Selected = kNoPiece;
}

Result CJigsawBoard::Click(u32 button, f32 x, f32 y) {
  // A solved board waits for its goal picture and takes nothing more, so
  // it is neither undone nor rewarded twice.
  if (!m_bHasParams || IsBusy()) return eFailed;
  if (IsButtonShown(button)) {
    switch (button) {
      case eButtonRestart:
        Start(false);
        EmitSound(m_Params.m_MoveSound);
        break;
      case eButtonSolve:  // the goal picture; the button stays charged
        Emit(eEventShowPreview);
        EmitSound(m_Params.m_MoveSound);
        break;
      case eButtonSkip:
        for (u32 i = 0; i < m_Cells.size(); ++i) {
          m_Cells[i].m_Piece = static_cast<u16>(i);
          m_Cells[i].m_bFlipped = 0;
          m_Cells[i].m_Rotation = 0;
        }
        m_bSolved = 1;
        OnSolved(false);
        break;
      case eButtonFirstMode + 1:
      case eButtonSecondMode + 1:
      case eButtonTurnMode + 1:
      case eButtonFlipMode + 1:
        ChooseMode(button - 1);
        m_Selected = kNoPiece;
        EmitSound(m_Params.m_MoveSound);
        break;
      default: break;
    }
  }
  u32 column = 0, row = 0;
  if (IsBusy() || !m_Grid.CellAt(x, y, &column, &row)) return eFailed;
  const u32 a = Index(column, row);
  if (IsHole(a)) return eFailed;
  if (a == m_Selected) {
    m_Selected = kNoPiece;
    return eFailed;
  }
  const u16 o = m_Params.m_Options;
  if (m_Selected != kNoPiece) {
    if (!IsSwapActive() || !(o & eJigsawSwap)) return eFailed;
    Swap(m_Selected, a);
  } else if (IsSlideActive() && m_Params.ShufflesHole()) {
    if (!SlideToHole(column, row, a)) return eFailed;  // no sound either
  } else if (IsSwapActive() && (o & eJigsawSwap)) {
    m_Selected = static_cast<u16>(a);
    return eFailed;
  } else if (IsTurnActive() && (o & eJigsawTurn)) {
    Rotate(a);
  } else if (IsFlipActive() && (o & eJigsawFlip)) {
    Flip(a);
  } else {
    return eFailed;
  }
  ActionDone();
  return eOK;
}

void CJigsawBoard::MarkChains(u32 column, u32 row) {
  const u32 columns = m_Grid.m_Columns, rows = m_Grid.m_Rows;
  JigsawCell& pressed = m_Cells[Index(column, row)];
  pressed.m_ChainMask = GetHoleNeighbours(column, row);
  if (pressed.m_ChainMask != 0) return;
  // From the hole's neighbour to the pressed cell, when they share a line,
  // every cell gets the direction toward the hole.
  auto mark = [&](u32 x, u32 y, u8 direction, bool* found) {
    *found = *found || (GetHoleNeighbours(x, y) & direction) != 0;
    if (*found) m_Cells[Index(x, y)].m_ChainMask |= direction;
  };
  bool up = false, down = false, left = false, right = false;
  for (u32 y = 0; y <= row; ++y) mark(column, y, eChainUp, &up);
  for (u32 y = rows; y-- > row;) mark(column, y, eChainDown, &down);
  for (u32 x = 0; x <= column; ++x) mark(x, row, eChainLeft, &left);
  for (u32 x = columns; x-- > column;) mark(x, row, eChainRight, &right);
}

Result CJigsawBoard::PointerDown(f32 x, f32 y) {
  if (!m_bHasParams || IsBusy()) return eFailed;
  for (JigsawCell& cell : m_Cells) cell.m_ChainMask = 0;
  ClearDrag();
  u32 column = 0, row = 0;
  if (m_Grid.CellAt(x, y, &column, &row) && !IsHole(Index(column, row))) {
    m_PressColumn = static_cast<i32>(column);
    m_PressRow = static_cast<i32>(row);
    if (IsSlideActive() && (m_Params.m_Options & eJigsawSlide) && !(m_Params.m_Options & eJigsawLineShift) &&
        m_Params.HasHole())
      MarkChains(column, row);
  }
  PressAt(x, y);
  return eFailed;
}

Result CJigsawBoard::PointerMove(f32 x, f32 y) {
  if (!m_bHasParams || IsBusy()) return eFailed;
  f32 dx = 0, dy = 0;
  MoveTo(x, y, &dx, &dy);
  const u16 o = m_Params.m_Options;
  if (!IsSlideActive() || !(o & eJigsawSlide) || (m_PressColumn == -1 && m_PressRow == -1)) return eFailed;
  const bool lineShift = (o & eJigsawLineShift) != 0;
  if (m_PressColumn != -1 && m_PressRow != -1) {
    // A line shift keeps the axis of its first real move; a move of
    // nothing chooses none. A chain slide chooses again at every move.
    if (lineShift && dx == 0 && dy == 0) return eFailed;
    if ((o & eJigsawAcross) && std::fabs(dy) < std::fabs(dx)) {
      if (lineShift) m_PressColumn = -1;
      m_DragX += dx;
    } else if (o & eJigsawDown) {
      if (lineShift) m_PressRow = -1;
      m_DragY += dy;
    }
  } else if (m_PressColumn == -1) {
    if (o & eJigsawAcross) m_DragX += dx;
  } else if (o & eJigsawDown) {
    m_DragY += dy;
  }
  if (!lineShift) {
    m_DragX = std::fmax(-m_Grid.m_CellWidth, std::fmin(m_Grid.m_CellWidth, m_DragX));
    m_DragY = std::fmax(-m_Grid.m_CellHeight, std::fmin(m_Grid.m_CellHeight, m_DragY));
  }
  return eFailed;
}

bool CJigsawBoard::LineShift() {
  const i32 down = CellsOfDrag(m_DragY, m_Grid.m_CellHeight), across = CellsOfDrag(m_DragX, m_Grid.m_CellWidth);
  if (m_PressColumn != -1 && down != 0) {
    RotateColumn(static_cast<u32>(m_PressColumn), down);
    return true;
  }
  if (m_PressRow != -1 && across != 0) {
    RotateRow(static_cast<u32>(m_PressRow), across);
    return true;
  }
  return false;
}

bool CJigsawBoard::ChainSlide() {
  const i32 hole = HoleCell();
  if (hole < 0 || m_PressColumn < 0 || m_PressRow < 0) return false;
  const u16 o = m_Params.m_Options;
  const u32 columns = m_Grid.m_Columns;
  const i32 hc = hole % static_cast<i32>(columns), hr = hole / static_cast<i32>(columns);
  const i32 sc = m_PressColumn, sr = m_PressRow;
  const f32 halfW = m_Grid.m_CellWidth / 2, halfH = m_Grid.m_CellHeight / 2;
  i32 stepX = 0, stepY = 0;  // the hole's walk toward the pressed cell
  if ((o & eJigsawAcross) && m_DragX < -halfW && sr == hr && sc > hc) stepX = 1;
  else if ((o & eJigsawAcross) && m_DragX > halfW && sr == hr && sc < hc) stepX = -1;
  else if ((o & eJigsawDown) && m_DragY < -halfH && sc == hc && sr > hr) stepY = 1;
  else if ((o & eJigsawDown) && m_DragY > halfH && sc == hc && sr < hr) stepY = -1;
  else return false;
  // Every piece between moves one cell toward the hole, which ends in the
  // pressed cell.
  for (i32 c = hc, r = hr; c != sc || r != sr; c += stepX, r += stepY)
    std::swap(m_Cells[Index(static_cast<u32>(c), static_cast<u32>(r))],
              m_Cells[Index(static_cast<u32>(c + stepX), static_cast<u32>(r + stepY))]);
  return true;
}

Result CJigsawBoard::PointerUp() {
  if (!m_bHasParams || IsBusy()) {
    ClearDrag();
    return eFailed;
  }
  const u16 o = m_Params.m_Options;
  bool moved = false;
  if (o & eJigsawLineShift) moved = LineShift();
  else if (IsSlideActive() && (o & eJigsawSlide)) moved = ChainSlide();
  if (m_PressColumn != -1 || m_PressRow != -1) EmitSound(m_Params.m_MoveSound);
  if (moved) {
    m_bSolved = IsSolved() ? 1 : 0;
    if (m_bSolved) OnSolved(true);
    m_Selected = kNoPiece;
  }
  ClearDrag();
  return eFailed;
}
