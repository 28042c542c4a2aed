// The JIGSAW level's drawing: the scene behind, the pieces still, dragged
// and animated, the shifted line's copy, the frame over them and the
// buttons; its goal picture, its board building and help pages.
#include <numbers>

#include "engine/3d/Object.h"
#include "game/minigames/MiniGameJigsaw.h"
#include "game/world/GameData.h"

namespace {

// In radians; a cell's stored rotation of 0 to 3 is multiplied by it.
constexpr f32 kQuarterTurn = std::numbers::pi_v<f32> / 2;

}  // namespace

Result CMiniGameJigsaw::BuildBoard() {
  if (m_CurrentParam >= m_Part.m_Params.size()) return eFailed;
  const JigsawParams& p = m_Part.m_Params[m_CurrentParam];
  // Piece k covers its own cell of the picture; the back only for flips.
  if (Failed(BuildGridBoard(p.m_BoardColumns, p.m_BoardRows, nullptr, true, m_Part.m_PictureItem,
                            p.m_FrontTextureName))) {
    return eFailed;
  }
  // DrawCell takes texture 1 for flipped cells, which occur only when the param allows flips. A
  // back that fails to load fails the whole build.
  return (p.m_Options & eJigsawFlip) ? LoadParamTexture(m_pSharedInfos, p.m_BackTextureName, &m_pTextures[1]) : eOK;
}

// Draws the piece that cell i holds, not piece i, at a point the caller chooses, so the same cell
// can be drawn shifted, gliding or as a second copy. The selection colour goes by cell.
void CMiniGameJigsaw::DrawCell(u32 i, f32 x, f32 y, f32 extraTurn) {
  const JigsawCell& cell = m_Board.m_Cells[i];
  const ColorARGB color = i == m_Board.m_Selected ? m_Board.Params().m_SelectedColor : kMiniGameWhite;
  const f32 angle = static_cast<f32>(cell.m_Rotation) * kQuarterTurn + extraTurn;
  DrawPiece(cell.m_Piece, x, y, cell.m_bFlipped ? m_pTextures[1] : m_pTextures[0], color, 1.0f, angle);
}

// The order of the calls is the layering: background, still pieces, moving pieces, then the frame
// and the buttons over them.
void CMiniGameJigsaw::Render() {
  const CJigsawBoard& b = m_Board;
  const BoardGrid& g = b.Grid();
  const JigsawParams& p = b.Params();
  DrawSceneItems({kItemKindBackground}, false);
  if (p.m_bDrawBoard) DrawSceneItem(m_Part.m_BoardItem);
  const bool animating = b.m_AnimKind != eJigsawStill;
  // The full width and height of the board, the distance between a shifted piece and its wrapped
  // copy.
  const f32 lineW = static_cast<f32>(g.m_Columns) * g.m_CellWidth, lineH = static_cast<f32>(g.m_Rows) * g.m_CellHeight;
  // By columns, and within a column by rows.
  for (u32 column = 0; column < g.m_Columns; ++column) {
    for (u32 row = 0; row < g.m_Rows; ++row) {
      const u32 i = column + row * g.m_Columns;
      if (b.IsHole(i)) continue;
      // RenderAnimated draws these two cells later, above the still pieces; drawing them here too
      // would show them twice.
      if (animating && (static_cast<i32>(i) == b.m_CellA || static_cast<i32>(i) == b.m_CellB)) continue;
      f32 x = 0, y = 0, dx = 0, dy = 0;
      CellCentre(static_cast<f32>(column), static_cast<f32>(row), &x, &y);
      b.DragShift(i, &dx, &dy);
      DrawCell(i, x + dx, y + dy, 0);
      if (!(p.m_Options & eJigsawLineShift)) continue;
      if (b.m_PressColumn >= 0 && static_cast<u32>(b.m_PressColumn) == column && b.m_DragY != 0) {
        // A shifted line wraps, so each piece is drawn again one board length away on the side the
        // drag opens. With a height of 200 and a drag of -30, a piece centred at 25 appears at -5
        // and its copy at 195.
        DrawCell(i, x, b.m_DragY < 0 ? y + lineH + b.m_DragY : y + b.m_DragY - lineH, 0);
      } else if (b.m_PressRow >= 0 && static_cast<u32>(b.m_PressRow) == row && b.m_DragX != 0) {
        DrawCell(i, b.m_DragX < 0 ? x + lineW + b.m_DragX : x + b.m_DragX - lineW, y, 0);
      }
    }
  }
  RenderAnimated();
  DrawSceneMesh(m_Meshes.m_pFrame);
  DrawSceneItems({kItemKindButton, kItemKindArrow, kItemKindBackground, kItemKindForeground}, true);
  RenderButtonRow();
}

void CMiniGameJigsaw::RenderAnimated() {
  const CJigsawBoard& b = m_Board;
  const BoardGrid& g = b.Grid();
  const i32 count = static_cast<i32>(b.m_Cells.size());
  // A cell index outside the board draws nothing, and the column count is checked because it
  // divides below.
  if (b.m_AnimKind == eJigsawStill || b.m_CellA < 0 || b.m_CellA >= count || g.m_Columns == 0) return;
  const u32 a = static_cast<u32>(b.m_CellA);
  f32 ax = 0, ay = 0;
  CellCentre(static_cast<f32>(a % g.m_Columns), static_cast<f32>(a / g.m_Columns), &ax, &ay);
  if (b.m_AnimKind == eJigsawTurning) {
    // The cell already holds its new rotation, so the extra turn runs from minus a quarter up to
    // 0: at phase 0.3 the piece stands 63 degrees short of its new position.
    if (!b.IsHole(a)) DrawCell(a, ax, ay, b.m_Phase * kQuarterTurn - kQuarterTurn);
    return;
  }
  // A turn leaves m_CellB at -1, which is why it is handled before this check.
  if (b.m_CellB < 0 || b.m_CellB >= count) return;
  const u32 c = static_cast<u32>(b.m_CellB);
  f32 cx = 0, cy = 0;
  CellCentre(static_cast<f32>(c % g.m_Columns), static_cast<f32>(c / g.m_Columns), &cx, &cy);
  // Each piece glides from the other cell into its own.
  const f32 r = 1 - b.m_Phase;
  // With centres at 100 and 200 and a phase of 0.25, r is 0.75 and the piece of the first cell is
  // at 175. In a slide this cell holds the hole, so only the second piece is drawn.
  if (!b.IsHole(a)) DrawCell(a, ax + r * (cx - ax), ay + r * (cy - ay), 0);
  if (!b.IsHole(c)) DrawCell(c, cx + r * (ax - cx), cy + r * (ay - cy), 0);
}

void CMiniGameJigsaw::RenderPreview() {
  DrawSceneMesh(m_Meshes.m_pBoard);
  const BoardGrid& g = m_Board.Grid();
  for (u32 column = 0; column < g.m_Columns; ++column) {
    for (u32 row = 0; row < g.m_Rows; ++row) {
      const u32 i = column + row * g.m_Columns;
      if (!m_Board.InGoalPicture(i)) continue;
      f32 x = 0, y = 0;
      CellCentre(static_cast<f32>(column), static_cast<f32>(row), &x, &y);
      // Piece i goes to cell i, front up and unturned, without reading m_Cells, so the finished
      // picture also shows when the solve button opens it in mid-game.
      DrawPiece(i, x, y, m_pTextures[0], kMiniGameWhite);
    }
  }
}

// Slide is the one mode in which PointerMove builds up a drag. With no mode active the base class
// decides.
bool CMiniGameJigsaw::IsPannable() {
  if (m_Board.IsSlideActive()) return true;
  if (m_Board.IsSwapActive() || m_Board.IsTurnActive() || m_Board.IsFlipActive()) return false;
  return CLevelBase::IsPannable();
}

bool CMiniGameJigsaw::IsHelpPageSkipped(i32 page) {
  const u16 options = CurrentOf(m_Part.m_Params, m_CurrentParam).m_Options;
  switch (page) {
    case 15: return true;  // the stars page
    case 16: return !(options & eJigsawSwap);
    // Sliding into the hole and shifting lines have separate pages: a param with both options
    // skips this one and shows page 18.
    case 17: return !(options & eJigsawSlide) || (options & eJigsawLineShift);
    case 18: return !(options & eJigsawLineShift);
    case 19: return !(options & eJigsawTurn);
    case 20: return !(options & eJigsawFlip);
    default: return false;
  }
}

HelpPage CMiniGameJigsaw::DescribeHelpPage(i32 page) {
  // Entries follow the pages at a fixed distance of 4: page 14 has entry 18, page 23 entry 27.
  const i32 entry = 18 + (page - 14);
  switch (page) {
    case 14: return RewardPage(entry, CurrentOf(m_Part.m_Params, m_CurrentParam).m_HintReward);
    case 16: return ButtonPage(entry, 18);
    // The hole slide and the line shift share one button, as both belong to the slide mode.
    case 17:
    case 18: return ButtonPage(entry, 17);
    case 19: return ButtonPage(entry, 19);
    case 20: return ButtonPage(entry, 20);
    case 21: return ButtonPage(entry, 14);
    case 22: return PeriodPage(entry, 15, true);
    case 23: return PeriodPage(entry, 16, false);
    default: {
      HelpPage plain;
      plain.m_Entry = entry;
      return plain;
    }
  }
}
