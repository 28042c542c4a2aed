// The drawing the four mini-game levels share: scene items by object kind,
// pieces of the atlas at cell centres, the game-button row, the progress
// counter and the floating score items.
#include <algorithm>

#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/core/Format.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/MenuDialog.h"
#include "game/minigames/MiniGameLevel.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"

namespace {

constexpr u32 kAlignProgress = 3;
constexpr u32 kAlignScoreItem = 0x100;

}  // namespace

// m_Placement must already be filled, because the meshes take their cell size, box and texture
// rectangle from it. After a failure, what was already built stays in m_Meshes and m_pTextures
// until the next PrepareBoard, UnloadAssets or Release frees it.
Result CMiniGameLevel::BuildGridBoard(u32 atlasColumns, u32 atlasRows, const u16* mask, bool frame, u32 pictureItem,
                                      const char* atlasName) {
  const GameData* data = Data();
  const f32 area[2] = {data ? data->m_BackgroundObjectSize[0] : 1024.0f,
                       data ? data->m_BackgroundObjectSize[1] : 1024.0f};
  const BoardPlacement& at = m_Placement;
  const AtlasGrid grid = {atlasColumns, atlasRows, at.m_UvMin, at.m_UvMax, mask};
  // The chain stops at the first failure. The frame is built only when asked for, which is why its
  // pointer is tested below while the board and the atlas are used directly.
  if (Failed(BuildAtlasMesh(m_pSharedInfos, grid, at.m_CellWidth, at.m_CellHeight, &m_Meshes.m_pAtlas)) ||
      (frame && Failed(BuildFrameMesh(m_pSharedInfos, at.m_BoxMin, at.m_BoxMax, area, &m_Meshes.m_pFrame))) ||
      Failed(BuildBoardMesh(m_pSharedInfos, at.m_BoxMin, at.m_BoxMax, area, &m_Meshes.m_pBoard)) ||
      Failed(LoadParamTexture(m_pSharedInfos, atlasName, &m_pTextures[0]))) {
    return eFailed;
  }
  C3DTexture* picture = m_pVisible ? m_pVisible->GetSubsetTexture(pictureItem, 0) : nullptr;
  if (m_Meshes.m_pFrame) m_Meshes.m_pFrame->SetTexture(picture, 0);
  m_Meshes.m_pBoard->SetTexture(picture, 0);
  m_Meshes.m_pAtlas->SetTexture(m_pTextures[0], 0);
  return eOK;
}

// An index past the subset count draws nothing, so callers may pass an item number straight from
// the level data.
void CMiniGameLevel::DrawSceneItem(u32 item) {
  const GameData* data = Data();
  if (!m_pVisible || !data || item >= m_pVisible->GetSubsetCount()) return;
  m_pVisible->SetMatrix(&data->m_matScene);
  m_pVisible->SetColor(kMiniGameWhite);
  m_pVisible->RenderSubset(item);
}

void CMiniGameLevel::DrawSceneItems(std::initializer_list<u32> kinds, bool except) {
  if (!m_pVisible) return;
  // The mesh and the item table are counted apart, so the smaller count keeps both m_Items[i] and
  // subset i in range.
  const u32 count = std::min(m_pVisible->GetSubsetCount(), GetItemCount());
  for (u32 i = 0; i < count; ++i) {
    const bool listed = std::find(kinds.begin(), kinds.end(), m_Items[i].m_ObjectKind) != kinds.end();
    // With kinds {11} and except false, only items of kind 11 pass. With except true, everything
    // but kind 11 passes, and an empty list then draws all items.
    if (listed != except) DrawSceneItem(i);
  }
}

// A null mesh is accepted, so an optional mesh such as the frame needs no test by the caller.
void CMiniGameLevel::DrawSceneMesh(C3DObject* mesh) {
  const GameData* data = Data();
  if (!mesh || !data) return;
  mesh->SetMatrix(&data->m_matScene);
  mesh->SetColor(kMiniGameWhite);
  mesh->Render();
}

// Row and column are fractional, so a piece in motion can be placed between two cells. With a left
// edge of 100 and cells 50 wide, column 2 gives 100 + 2.5 x 50 = 225.
void CMiniGameLevel::CellCentre(f32 column, f32 row, f32* x, f32* y) const {
  *x = m_Placement.m_Left + (column + 0.5f) * m_Placement.m_CellWidth;
  *y = m_Placement.m_Top + (row + 0.5f) * m_Placement.m_CellHeight;
}

void CMiniGameLevel::DrawPiece(u32 frame, f32 x, f32 y, C3DTexture* texture, ColorARGB color, f32 scale, f32 angle) {
  C3DObject* atlas = m_Meshes.m_pAtlas;
  if (!atlas || frame >= atlas->GetSubsetCount()) return;
  const CVector3 at = {x, y, 0};
  // One atlas object serves all pieces, so the transform left by the previous piece is cleared
  // before this one's is set.
  atlas->SetIdentity();
  if (scale != 1.0f) atlas->ScaleUniform(scale);
  atlas->SetPosition(&at);
  if (angle != 0.0f) atlas->RotateZ(angle);
  // Texture and colour are set on each call for the same reason. This replaces the texture that
  // BuildGridBoard gave the atlas.
  atlas->SetTexture(texture, 0);
  atlas->SetColor(color);
  atlas->RenderSubset(frame);
}

void CMiniGameLevel::RenderButtonRow() {
  if (m_Mode == eModeArrows) {
    RenderArrows();
    return;
  }
  CMenuDialog* menu = Menu();
  if (!menu) return;
  u32 shown[kMaxGameButtons];
  const u32 count = Model().ShownButtons(shown);
  i32 ids[kMaxGameButtons];
  for (u32 i = 0; i < count; ++i) ids[i] = static_cast<i32>(shown[i]);
  // The menu is shared with the help pages, so the buttons shown earlier are hidden before the
  // model's current ones are shown.
  menu->HideGameButtons();
  menu->ShowGameButtons(ids, count);
  menu->UpdateGameButtons();
  menu->RenderGameButtons();
}

void CMiniGameLevel::DrawProgress(f32 x, f32 y, i32 score, i32 target) {
  const GameData* data = Data();
  if (!data || !data->m_pMainFont) return;
  // Two 32-bit numbers take at most 11 characters each, so with the slash and the terminator at
  // most 24 places are filled.
  char16_t text[32];
  Format(text, u"%d/%d", score, target);
  Host().RemapText(text);
  const CVector3 anchor = {x, y, 0};
  CVector3 at = anchor;
  // The given point is in scene units, and the scene matrix takes it to where the text is drawn.
  m_pSharedInfos->m_pMath->Vec3TransformCoord(&at, &anchor, &data->m_matScene);
  const CManagedWorld* world = dynamic_cast<const CManagedWorld*>(m_pSharedInfos->m_pWorld);
  const ColorARGB color = world ? world->m_GameTextStyle.m_Color : kMiniGameWhite;
  data->m_pMainFont->DrawText(text, at, kAlignProgress, color, data->m_TimerTextSize[0], data->m_TimerTextSize[1],
                              nullptr, nullptr, 0);
}

// life runs from 1 for a new item down to 0. A value of zero draws nothing.
void CMiniGameLevel::DrawScoreItem(f32 x, f32 y, i32 value, f32 life) {
  const GameData* data = Data();
  if (value == 0 || !data || !data->m_pMainFont) return;
  char16_t text[32];
  // %d prints a minus sign but no plus, so gains get theirs from the format.
  Format(text, value > 0 ? u"+%d" : u"%d", value);
  Host().RemapText(text);
  // Negative life is raised to 0 before the cast, since converting a negative float to unsigned is
  // undefined. Alpha then stays within 1 to 255: life 0.5 gives 127, and life 0 gives 1.
  const u32 alpha = std::clamp(static_cast<u32>(std::max(life, 0.0f) * 255.0f), 1u, 255u);
  // Alpha sits in the top byte, with green for a gain and red for a loss. A gain at life 0.5
  // becomes 0x7F00FF00.
  const ColorARGB color = alpha << 24 | (value > 0 ? 0x00FF00u : 0xFF0000u);
  // The item drifts as it fades: at life 1 it stands at y, and at life 0 it has moved by half of
  // m_TimerTextSize[1] towards smaller y.
  const CVector3 at = {x, y - (1.0f - life) * data->m_TimerTextSize[1] / 2, 0};
  data->m_pMainFont->DrawText(text, at, kAlignScoreItem, color, 1.5f * data->m_TimerTextSize[0],
                              1.5f * data->m_TimerTextSize[1], nullptr, nullptr, 0);
}
