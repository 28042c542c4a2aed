// The SLIDING level's drawing: the scene behind, the pieces (the dragged
// one at its offset, the key pieces sliding out once solved), the buttons;
// its goal picture, its board building and help pages.
#include "engine/3d/Object.h"
#include "game/minigames/MiniGameSliding.h"
#include "game/world/GameData.h"

Result CMiniGameSliding::BuildBoard() {
  if (m_CurrentParam >= m_Part.m_Params.size()) return eFailed;
  const SlidingParams& p = m_Part.m_Params[m_CurrentParam];
  // The mask has one entry per atlas frame, so in a valid param it is empty only when the atlas
  // has no frames; null is passed then.
  return BuildGridBoard(p.m_AtlasColumns, p.m_AtlasRows, p.m_FrameMask.empty() ? nullptr : p.m_FrameMask.data(), false,
                        m_Part.m_PictureItem, p.m_AtlasName);
}

void CMiniGameSliding::Render() {
  const CSlidingBoard& b = m_Board;
  const BoardGrid& g = b.Grid();
  DrawSceneItems({kItemKindBackground}, false);
  f32 exitX = 0, exitY = 0;
  b.ExitShift(&exitX, &exitY);
  // The column test keeps the remainder and the division below from dividing by zero.
  for (u32 i = 0; i < b.m_Cells.size() && g.m_Columns > 0; ++i) {
    const SlidingCell& cell = b.m_Cells[i];
    if (cell.m_Frame < 0) continue;
    const bool key = (cell.m_Flags & eSlidingKeyPiece) != 0;
    // StepExit sets the phase back to 0 when it finishes, so without this the key pieces would
    // show up again.
    if (key && b.m_bDone) continue;
    f32 x = 0, y = 0;
    CellCentre(static_cast<f32>(i % g.m_Columns), static_cast<f32>(i / g.m_Columns), &x, &y);
    // Holds for the whole piece, not just the pressed cell, so its cells shift together.
    if (b.IsDragged(i)) {
      x += b.m_DragX;
      y += b.m_DragY;
    }
    ColorARGB color = kMiniGameWhite;
    if (key && b.m_bSolved) {
      x += exitX;
      y += exitY;
      // Fades by alpha alone: phase 0.25 gives 191 of 255, hence 0xBFFFFFFF. The phase never
      // passes 1 while a key piece is drawn, which keeps the value from going negative.
      color = static_cast<u32>((1 - b.m_Phase) * 255.0f) << 24 | 0x00FFFFFFu;
    }
    DrawPiece(static_cast<u32>(cell.m_Frame), x, y, m_pTextures[0], color);
  }
  RenderButtonRow();
}

void CMiniGameSliding::RenderPreview() { DrawSceneMesh(m_Meshes.m_pBoard); }

HelpPage CMiniGameSliding::DescribeHelpPage(i32 page) {
  // Page 31 gives entry 35 and page 35 gives entry 39.
  const i32 entry = 35 + (page - 31);
  switch (page) {
    case 31:
      return RewardPage(entry, CurrentOf(m_Part.m_Params, m_CurrentParam).m_HintReward);
    case 33:
      return ButtonPage(entry, 14);
    case 34:
      return PeriodPage(entry, 15, true);
    case 35:
      return PeriodPage(entry, 16, false);
    default: {
      HelpPage plain;
      plain.m_Entry = entry;
      return plain;
    }
  }
}
