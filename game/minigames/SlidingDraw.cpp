// The SLIDING level's drawing: the scene behind, the pieces (the dragged
// one at its offset, the key pieces sliding out once solved), the buttons;
// its goal picture, its board building and help pages.
#include "engine/3d/Object.h"
#include "game/minigames/MiniGameSliding.h"
#include "game/world/GameData.h"

namespace {

constexpr ColorARGB kPieceWhite = 0xFFFFFFFFu;
constexpr u32 kKindBackground = 11;

}  // namespace

// The help describes the current param whether or not it was started.
const SlidingParams& CMiniGameSliding::HelpParams() const {
  static const SlidingParams kNone;
  return m_CurrentParam < m_Part.m_Params.size() ? m_Part.m_Params[m_CurrentParam] : kNone;
}

Result CMiniGameSliding::BuildBoard() {
  if (m_CurrentParam >= m_Part.m_Params.size()) return eFailed;
  const SlidingParams& p = m_Part.m_Params[m_CurrentParam];
  const GameData* data = Data();
  const f32 area[2] = {data ? data->m_BackgroundObjectSize[0] : 1024.0f, data ? data->m_BackgroundObjectSize[1] : 768.0f};
  const AtlasGrid grid = {p.m_AtlasColumns, p.m_AtlasRows, m_Placement.m_UvMin, m_Placement.m_UvMax,
                          p.m_FrameMask.empty() ? nullptr : p.m_FrameMask.data()};
  if (Failed(BuildAtlasMesh(m_pSharedInfos, grid, m_Placement.m_CellWidth, m_Placement.m_CellHeight,
                            &m_Meshes.m_pAtlas)) ||
      Failed(BuildBoardMesh(m_pSharedInfos, m_Placement.m_BoxMin, m_Placement.m_BoxMax, area, &m_Meshes.m_pBoard)) ||
      Failed(LoadParamTexture(m_pSharedInfos, p.m_AtlasName, &m_pTextures[0]))) {
    return eFailed;
  }
  m_Meshes.m_pBoard->SetTexture(m_pVisible ? m_pVisible->GetSubsetTexture(m_Part.m_PictureItem, 0) : nullptr, 0);
  m_Meshes.m_pAtlas->SetTexture(m_pTextures[0], 0);
  return eOK;
}

void CMiniGameSliding::Render() {
  const CSlidingBoard& b = m_Board;
  const BoardGrid& g = b.Grid();
  DrawSceneItems({kKindBackground}, false);
  f32 exitX = 0, exitY = 0;
  b.ExitShift(&exitX, &exitY);
  for (u32 i = 0; i < b.m_Cells.size() && g.m_Columns > 0; ++i) {
    const SlidingCell& cell = b.m_Cells[i];
    if (cell.m_Frame < 0) continue;
    const bool key = (cell.m_Flags & eSlidingKeyPiece) != 0;
    if (key && b.m_bDone) continue;
    f32 x = 0, y = 0;
    CellCentre(static_cast<f32>(i % g.m_Columns), static_cast<f32>(i / g.m_Columns), &x, &y);
    if (b.IsDragged(i)) {
      x += b.m_DragX;
      y += b.m_DragY;
    }
    ColorARGB color = kPieceWhite;
    if (key && b.m_bSolved) {
      x += exitX;
      y += exitY;
      color = static_cast<u32>((1 - b.m_Phase) * 255.0f) << 24 | 0x00FFFFFFu;
    }
    DrawPiece(static_cast<u32>(cell.m_Frame), x, y, m_pTextures[0], color);
  }
  RenderButtonRow();
}

void CMiniGameSliding::RenderPreview() { DrawSceneMesh(m_Meshes.m_pBoard); }

HelpPage CMiniGameSliding::DescribeHelpPage(i32 page) {
  const i32 entry = 35 + (page - 31);
  switch (page) {
    case 31:
      return RewardPage(entry, HelpParams().m_HintReward);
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
