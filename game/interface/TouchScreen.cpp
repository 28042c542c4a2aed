/*
 * Shows two fading marks at the points given to SetTouchPoint, both drawn with the single textured
 * quad that Load builds. SetTouchPoint arms a spot at full alpha, Update lowers that alpha by the
 * frame factor and hands it to the mesh, and Render moves the quad to each spot still visible.
 * Without a mesh the fade still runs, but nothing is drawn.
 */
#include "game/interface/TouchScreen.h"

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Object.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiMeshB.h"

namespace {

constexpr u32 kSpotCreation = 0x28010, kSpotRender = 0x20C09;
// Alpha lost per unit of frame factor: at a factor of 1 a spot needs 14 updates to end, since 13
// take off only 0.975.
constexpr f32 kFadePerTick = 0.075f;

}  // namespace

CTouchScreen::CTouchScreen(SharedInfos* shared) : CComponentBase(shared) {}

Result CTouchScreen::Load(f32 halfWidth, ColorARGB argb, const char16_t* section, const char16_t* key) {
  Unload();  // a second load replaces what the first made
  SharedInfos* s = m_pSharedInfos;
  const f32 a = halfWidth;
  m_pMesh = CreateQuadMesh(s, kSpotCreation, kSpotRender, -a, -a, a, a, 0xFFFFFFFFu, kQuadUVTurned);
  if (!m_pMesh) return eFailed;
  const CParam& main = MainParamOf(s);
  if (Failed(AutoLoad3DObjectTextureFromParam(eResPacker, m_pMesh, 1, 82, 0, section, key, u"touch.png", &main, s)))
    return eFailed;
  m_pMesh->SetColor(argb);
  return eOK;
}

Result CTouchScreen::Unload() {
  ReleaseUiMesh(m_pSharedInfos, m_pMesh);
  return eOK;
}

// A press during a running fade restarts it at the new point.
void CTouchScreen::SetTouchPoint(f32 x, f32 y, bool second) {
  TouchSpot& spot = m_Spots[second ? 1 : 0];
  spot.m_Position = {x, y, 0.0f};
  spot.m_Alpha = 1.0f;
  spot.m_bActive = 1;
}

void CTouchScreen::Update() {
  const f32 f = static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  m_bAnyActive = 0;
  for (TouchSpot& spot : m_Spots) {
    if (!spot.m_bActive) continue;
    if (spot.m_Alpha != 0.0f) {
      spot.m_Alpha -= kFadePerTick * f;
      if (spot.m_Alpha < 0.0f) {
        spot.m_Alpha = 0.0f;
        spot.m_bActive = 0;
      }
      // One mesh draws both spots: the alpha set last serves both.
      if (m_pMesh) m_pMesh->SetAlpha(static_cast<u32>(spot.m_Alpha * 255));
    }
    m_bAnyActive = 1;
  }
}

void CTouchScreen::Render() {
  if (!m_pMesh) return;
  m_pMesh->UseOwnMatrix();
  for (const TouchSpot& spot : m_Spots) {
    if (!spot.m_bActive || spot.m_Alpha == 0.0f) continue;
    // Drops the placement the previous spot left in the shared quad.
    m_pMesh->SetIdentity();
    m_pMesh->SetPosition(&spot.m_Position);
    m_pMesh->Render();
  }
}
