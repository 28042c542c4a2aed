// The MATCH3 level's drawing: the scene behind, the gems still and moving
// by the board state, the frame over them, the buttons, the progress and
// the score items; its goal picture, its board building and help pages.
#include <cmath>

#include "engine/3d/Object.h"
#include "game/minigames/MiniGameMatch3.h"
#include "game/world/GameData.h"
#include "game/world/LevelTypes.h"

// The grid is built from the atlas and picture item of the param in play, so m_CurrentParam has to
// be set before this runs.
Result CMiniGameMatch3::BuildBoard() {
  // Tested before the reference below is bound: an index equal to the size, or any index into an
  // empty list, ends in eFailed rather than in a read past the vector.
  if (m_CurrentParam >= m_Part.m_Params.size()) return eFailed;
  const Match3Params& p = m_Part.m_Params[m_CurrentParam];
  return BuildGridBoard(p.m_AtlasColumns, p.m_AtlasRows, nullptr, true, m_Part.m_PictureItem, p.m_AtlasName);
}

// Splits the row-major index into column and row, finds the centre of that cell and adds (dx, dy):
// with 8 columns, cell 19 is column 3, row 2. The caller must pass an index within m_Cells and a
// grid with at least one column, since the index is both divided and used unchecked.
void CMiniGameMatch3::DrawGem(u32 cell, f32 dx, f32 dy, f32 scale) {
  const BoardGrid& g = m_Board.Grid();
  f32 x = 0, y = 0;
  CellCentre(static_cast<f32>(cell % g.m_Columns), static_cast<f32>(cell / g.m_Columns), &x, &y);
  // Columns and rows are single bytes in the param, so a board has at most 255 x 255 = 65025
  // cells; kNoGem (65535) therefore matches no cell and leaves every gem white.
  const ColorARGB color = cell == m_Board.m_Selected ? m_Board.Params().m_SelectedColor : kMiniGameWhite;
  DrawPiece(m_Board.m_Cells[cell].m_Kind, x + dx, y + dy, m_pTextures[0], color, scale);
}

// A gem of a moving line with offset (dx, dy), and its copy one line length
// away on the side the line moves away from.
void CMiniGameMatch3::DrawLineGem(u32 cell, f32 dx, f32 dy) {
  const BoardGrid& g = m_Board.Grid();
  DrawGem(cell, dx, dy, 1.0f);
  const f32 lineW = static_cast<f32>(g.m_Columns) * g.m_CellWidth, lineH = static_cast<f32>(g.m_Rows) * g.m_CellHeight;
  // With 6 columns 50 wide the line is 300 long: a gem at dx = 80 gets its copy at -220, one at dx
  // = -80 at 220. The gem leaving at one end thus comes in at the other. An offset of exactly 0
  // draws no copy, which would only double the work for a gem at rest.
  if (dx != 0) DrawGem(cell, dx < 0 ? dx + lineW : dx - lineW, dy, 1.0f);
  if (dy != 0) DrawGem(cell, dx, dy < 0 ? dy + lineH : dy - lineH, 1.0f);
}

// Gems are drawn in two passes: the loop draws those at rest or under the pointer, then
// RenderMoving draws the ones the loop skipped. A condition changed in one pass needs the matching
// change in the other, or a gem is drawn twice or not at all.
void CMiniGameMatch3::Render() {
  const CMatch3Board& b = m_Board;
  const BoardGrid& g = b.Grid();
  DrawSceneItems({kItemKindBackground}, false);
  if (b.Params().m_bDrawBoard) DrawSceneItem(m_Part.m_BoardItem);
  // Until the drag has chosen its axis both press members are set, but both offsets are still 0,
  // so nothing moves yet.
  const bool dragging = b.IsShiftActive() && (b.m_PressColumn >= 0 || b.m_PressRow >= 0);
  for (u32 i = 0; i < b.m_Cells.size() && g.m_Columns > 0; ++i) {
    if (b.m_Cells[i].m_State != eGemPresent) continue;
    const i32 column = static_cast<i32>(i % g.m_Columns), row = static_cast<i32>(i / g.m_Columns);
    // The line that does not slide is kNoGem, which no column or row number reaches, so just one
    // line is left out here.
    if (b.m_BoardState == eMatch3ShiftBack && (column == b.m_CellA || row == b.m_CellB)) continue;
    if ((b.m_BoardState == eMatch3Swap || b.m_BoardState == eMatch3SwapBack) &&
        (static_cast<i32>(i) == b.m_CellA || static_cast<i32>(i) == b.m_CellB)) {
      continue;
    }
    const f32 dy = dragging && column == b.m_PressColumn ? b.m_DragY : 0.0f;
    const f32 dx = dragging && row == b.m_PressRow ? b.m_DragX : 0.0f;
    DrawLineGem(i, dx, dy);
  }
  // Moving gems come after the resting ones and before the frame, so they pass over their
  // neighbours but stay under the frame where they overlap it.
  RenderMoving();
  DrawSceneMesh(m_Meshes.m_pFrame);
  DrawSceneItems({kItemKindButton, kItemKindArrow, kItemKindBackground, kItemKindForeground}, true);
  RenderButtonRow();
  const GameData* data = Data();
  const f32 timerHeight = data ? data->m_TimerTextSize[1] : 0.0f;
  DrawProgress(m_Part.m_ProgressX, m_Part.m_ProgressY, b.m_Score, b.Params().m_TargetScore);
  for (const Match3ScoreItem& item : b.m_ScoreItems)
    DrawScoreItem(m_Part.m_ProgressX, m_Part.m_ProgressY - timerHeight, item.m_Value, item.m_Life);
}

void CMiniGameMatch3::RenderMoving() {
  const CMatch3Board& b = m_Board;
  const BoardGrid& g = b.Grid();
  const u32 count = static_cast<u32>(b.m_Cells.size());
  switch (b.m_BoardState) {
    case eMatch3ShiftBack: {
      // The line slides home at an even pace: from an offset of 60, phase 0.25 leaves 45 and phase
      // 1 leaves 0.
      const f32 offset = (1 - b.m_Phase) * b.m_ShiftOffset;
      for (u32 i = 0; i < count; ++i) {
        const i32 column = static_cast<i32>(i % g.m_Columns), row = static_cast<i32>(i / g.m_Columns);
        if (b.m_Cells[i].m_State != eGemPresent) continue;
        if (column == b.m_CellA) DrawLineGem(i, 0, offset);
        else if (row == b.m_CellB) DrawLineGem(i, offset, 0);
      }
      break;
    }
    case eMatch3Swap:
    case eMatch3SwapBack: {
      // Both members can still be -1 or kNoGem. The bounds also guard the divisions below, as a
      // grid without columns has no cells and fails here.
      if (b.m_CellA < 0 || b.m_CellB < 0 || static_cast<u32>(b.m_CellA) >= count || static_cast<u32>(b.m_CellB) >= count)
        break;
      const f32 r = b.SwapRatio();
      const u32 a = static_cast<u32>(b.m_CellA), c = static_cast<u32>(b.m_CellB);
      // Each index is converted before the subtraction because the difference can be negative. If
      // c is one column left of a with cells 50 wide, dx is -50; at r = 0.5 gem a is drawn 25 to
      // the left and c 25 to the right of its own cell.
      const f32 dx = (static_cast<f32>(c % g.m_Columns) - static_cast<f32>(a % g.m_Columns)) * g.m_CellWidth;
      const f32 dy = (static_cast<f32>(c / g.m_Columns) - static_cast<f32>(a / g.m_Columns)) * g.m_CellHeight;
      DrawGem(a, r * dx, r * dy, 1.0f);
      DrawGem(c, -r * dx, -r * dy, 1.0f);
      break;
    }
    case eMatch3Falling:
      for (u32 i = 0; i < count; ++i)
        if (b.m_Cells[i].m_FallOffset != 0) DrawGem(i, 0, -b.FallDrop(i), 1.0f);
      break;
    // A removed gem keeps its kind in the cell during this state, so its picture can still be
    // drawn while the scale goes from 1 to 0 with the phase.
    case eMatch3Removing:
      for (u32 i = 0; i < count; ++i)
        if (b.m_Cells[i].m_State == eGemRemoved) DrawGem(i, 0, 0, 1 - b.m_Phase);
      break;
    default:
      break;
  }
}

void CMiniGameMatch3::RenderPreview() {
  DrawSceneMesh(m_Meshes.m_pBoard);
  const BoardGrid& g = m_Board.Grid();
  for (u32 y = 0; y < g.m_Rows; ++y) {
    for (u32 x = 0; x < g.m_Columns; ++x) {
      const i32 frame = m_Board.GoalFrame(x, y);
      // Has to come before the cast to u32 below, which would turn -1 into a huge frame number.
      if (frame < 0) continue;
      f32 cx = 0, cy = 0;
      CellCentre(static_cast<f32>(x), static_cast<f32>(y), &cx, &cy);
      DrawPiece(static_cast<u32>(frame), cx, cy, m_pTextures[0], kMiniGameWhite);
    }
  }
}

// Shift mode always answers true and swap mode false; the base class decides only when neither
// mode button is shown.
bool CMiniGameMatch3::IsPannable() {
  if (m_Board.IsShiftActive()) return true;
  if (m_Board.IsSwapActive()) return false;
  return CLevelBase::IsPannable();
}

// The pages shown follow the option bits of the current param. Shift and swap (5) keep 41 and 42
// and skip 43; shift with one cell (3) keeps 43 and skips 41 and 42.
bool CMiniGameMatch3::IsHelpPageSkipped(i32 page) {
  const u8 options = CurrentOf(m_Part.m_Params, m_CurrentParam).m_Options;
  switch (page) {
    case 39:
    case 40:
      return true;  // a page of no use and the stars page
    case 41:
      return !(options & eMatch3OptionSwap);
    case 42:
      return !((options & eMatch3OptionShift) && !(options & eMatch3OptionOneCell));
    case 43:
      return !(options & eMatch3OptionOneCell);
    default:
      return false;
  }
}

HelpPage CMiniGameMatch3::DescribeHelpPage(i32 page) {
  // The entry is the page number plus 2, so page 38 uses entry 40 and page 46 uses entry 48.
  const i32 entry = 40 + (page - 38);
  switch (page) {
    case 38:
      return RewardPage(entry, CurrentOf(m_Part.m_Params, m_CurrentParam).m_HintReward);
    case 41:
      return ButtonPage(entry, 18);
    case 42:
    case 43:
      return ButtonPage(entry, 17);
    case 44:
      return ButtonPage(entry, 14);
    case 45:
      return PeriodPage(entry, 15, true);
    case 46:
      return PeriodPage(entry, 16, false);
    default: {
      HelpPage plain;
      plain.m_Entry = entry;
      return plain;
    }
  }
}
