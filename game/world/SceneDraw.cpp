// The scene's drawing: its objects with their parallax and fades, the
// borders and flashlight it drives, the overlay objects and the developer
// collision display, and the intro sweep's swing of the parallax.
#include <algorithm>
#include <cmath>

#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/core/Format.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Borders.h"
#include "game/interface/Flashlight.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/HiddenObjectsScene.h"

namespace {

constexpr f32 kPi = 3.14159265358979323846f;
constexpr ColorARGB kWhite = 0xFFFFFFFFu;

// Colours of the collision display, by what the object is to the mode.
constexpr ColorARGB kOtherKindColor = 0xFF808080u;
constexpr ColorARGB kActiveColor = 0xFFC8C800u;
constexpr ColorARGB kInactiveArrowColor = 0xFF808080u;
constexpr ColorARGB kFollowUpColor = 0xFFFF0000u;
constexpr ColorARGB kFoundColor = 0xFFFF9600u;
constexpr ColorARGB kListedColor = 0xFF00FF00u;
constexpr ColorARGB kInactiveColor = 0xFF0000FFu;

constexpr u32 kNoKey = 0xFFFFFFFFu;

// Out with alpha above 0, or in with alpha below 1.
bool IsFading(const ElementItem& it) {
  return ((it.m_Flags & eItemFadingOut) && it.m_Alpha > 0.0f) || ((it.m_Flags & eItemFadingIn) && it.m_Alpha < 1.0f);
}

// The item's subset in white, at its fade's alpha while it fades; nothing
// when it is neither fading nor visible.
void DrawItem(C3DObject* mesh, u32 subset, const ElementItem& it, const CMatrix& matrix) {
  const bool fading = IsFading(it);
  if (!fading && !(it.m_Flags & eItemVisible)) return;
  mesh->SetMatrix(&matrix);
  mesh->SetColor(kWhite);
  if (fading) mesh->SetAlpha(static_cast<u32>(std::clamp(it.m_Alpha, 0.0f, 1.0f) * 255.0f));
  mesh->RenderSubset(subset);
}

}  // namespace

CVector2 CHiddenObjectsScene::ParallaxFactors() const {
  const GameData* data = Data();
  const CVector2 parallax = data ? CVector2{data->m_Parallax.x, data->m_Parallax.y} : CVector2{0.0f, 0.0f};
  if (!m_bSweep || m_SweepClock <= 0.0f) return parallax;
  // One eased swing as the clock runs from 1 to 0: down by 1, up through
  // the rest position to 1 above it, and back.
  const f32 b = std::cos(m_SweepClock * kPi / 2.0f);
  const f32 h = parallax.x + std::cos((1.0f - b) * 2.0f * kPi - kPi / 2.0f);
  return {std::clamp(h, -1.0f, 1.0f), 0.0f};
}

void CHiddenObjectsScene::Update() {
  CGameHost& host = Host();
  if (CBorders* borders = host.GetBorders()) borders->Update();
  if (IsFlashlightMode())
    if (CFlashlight* flashlight = host.GetFlashlight()) flashlight->Update();
  MoveSparkles(ParallaxFactors());
}

void CHiddenObjectsScene::DrawObjects() {
  const GameData* data = Data();
  if (!m_pVisible || !data) return;
  C3DMath* math = m_pSharedInfos->m_pMath;
  const CVector2 factors = ParallaxFactors();
  m_pVisible->UseOwnMatrix();
  const u32 n = std::min(m_pVisible->GetSubsetCount(), GetItemCount());
  for (u32 i = 0; i < n; ++i) {
    const ElementItem& it = m_Items[i];
    if (it.m_ObjectKind == kObjectKindFx || it.m_ObjectKind == kObjectKindArrow || it.m_ObjectKind == kObjectKindSo ||
        (it.m_Flags & eItemOverlay))
      continue;
    CMatrix m = data->m_matScene;
    math->MatrixTranslate(&m, factors.x * it.m_ParallaxOffset[0], factors.y * it.m_ParallaxOffset[1], 0.0f);
    DrawItem(m_pVisible, i, it, m);
  }
}

void CHiddenObjectsScene::Render() {
  CLevelBase::Render();
  if (IsSearchMode(m_Mode) || m_Mode == eModeQuizz) {
    DrawObjects();
  } else if (m_Mode == eModeArrows) {
    DrawObjects();
    RenderArrows();
  }
  CGameHost& host = Host();
  if (CBorders* borders = host.GetBorders()) borders->Render();
  if (IsFlashlightMode())
    if (CFlashlight* flashlight = host.GetFlashlight()) flashlight->Render();
  DrawOverlayObjects();
  const GameData* data = Data();
  if (data && data->m_bDeveloperMode && data->m_bCollisionDisplay) DrawCollisionDisplay();
}

// Overlay objects stay where the overlay matrix puts them: no parallax, no camera.
void CHiddenObjectsScene::DrawOverlayObjects() {
  const GameData* data = Data();
  if (!m_pVisible || !data) return;
  m_pVisible->UseOwnMatrix();
  const u32 n = std::min(m_pVisible->GetSubsetCount(), GetItemCount());
  for (u32 i = 0; i < n; ++i)
    if (m_Items[i].m_Flags & eItemOverlay) DrawItem(m_pVisible, i, m_Items[i], data->m_matOverlay);
}

ColorARGB CHiddenObjectsScene::CollisionColor(u32 object) {
  const ElementItem& it = m_Items[object];
  if (it.m_ObjectKind != static_cast<u32>(m_Mode)) return kOtherKindColor;
  const bool active = it.m_Flags & eItemActive;
  if (m_Mode == eModeArrows) return active ? kActiveColor : kInactiveArrowColor;
  if (it.m_Flags & eItemClickable) return kFollowUpColor;
  if ((it.m_Flags & eItemPending) || IsFading(it)) return kFoundColor;
  if (IsKeyListed(object)) return kListedColor;
  return active ? kActiveColor : kInactiveColor;
}

void CHiddenObjectsScene::DrawCollisionDisplay() {
  const GameData* data = Data();
  C3DMath* math = m_pSharedInfos->m_pMath;
  if (m_pCollision) {
    const u32 n = std::min(m_pCollision->GetSubsetCount(), GetItemCount());
    for (u32 i = 0; i < n; ++i) {
      const ElementItem& it = m_Items[i];
      m_pCollision->UseOwnMatrix();
      if (it.m_Flags & eItemOverlay) {
        m_pCollision->SetMatrix(&data->m_matOverlay);
      } else {
        CMatrix m = data->m_matScene;
        math->MatrixTranslate(&m, data->m_Parallax.x * it.m_ParallaxOffset[0],
                              data->m_Parallax.y * it.m_ParallaxOffset[1], 0.0f);
        m_pCollision->SetMatrix(&m);
      }
      const ColorARGB color = CollisionColor(i);
      m_pCollision->SetColor(color);
      m_pCollision->RenderSubset(i);
      if (data->m_bDeveloperLevelList) DrawCollisionLabel(i, color);
    }
  }
  if (!AreStarsDisabled()) RenderStarFlat();
}

// The key of an object of the mode, or the index of an arrow, written
// beside its centre in the scene.
void CHiddenObjectsScene::DrawCollisionLabel(u32 object, ColorARGB color) {
  const GameData* data = Data();
  if (!data->m_pMainFont) return;
  const ElementItem& it = m_Items[object];
  char16_t label[16];
  if (it.m_ObjectKind == static_cast<u32>(m_Mode) && it.m_ObjectId != kNoKey) {
    Format(label, u"%d", static_cast<i32>(it.m_ObjectId));
  } else if (it.m_ObjectKind == kObjectKindArrow) {
    Format(label, u"%d", static_cast<i32>(object));
  } else {
    return;
  }
  CGameHost& host = Host();
  host.RemapText(label);
  const TextStyle style = host.GetGameTextStyle();
  const CVector3 at = {it.m_Centre[0] + data->m_Parallax.x * it.m_ParallaxOffset[0] - style.m_ScaleX,
                       it.m_Centre[1] + data->m_Parallax.y * it.m_ParallaxOffset[1] - style.m_ScaleY,
                       it.m_Centre[2]};
  data->m_pMainFont->DrawText(label, at, eTextShadow | eTextMatrix, color, style.m_ScaleX, style.m_ScaleY, nullptr,
                              data->m_matScene.m, 0);
}
