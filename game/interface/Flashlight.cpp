/*
 * Draws a black screen with one lit opening whose brightness follows a small state machine. Load
 * builds a black frame with the light quad in its middle, and a black cover laid over that light.
 * The pointer handlers set only the state, position and countdown; the next Update acts on them,
 * moves both meshes and turns m_Value into the cover's alpha, so brightening means making the
 * cover transparent. All rates are per tick and scaled by the frame factor.
 */
#include "game/interface/Flashlight.h"

#include <algorithm>
#include <cmath>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/core/Math3D.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiMeshB.h"

namespace {

constexpr u32 kLightCreation = 0x8010, kLightRender = 0xC29;
constexpr u32 kCoverCreation = 0x28010, kCoverRender = 0x20429;
constexpr u32 kFrameVertices = 10;  // a strip of 8 triangles
constexpr u32 kLightVertices = kFrameVertices + 4;
constexpr ColorARGB kBlack = 0xFF000000u;
constexpr f32 kLightUpPerTick = 0.1f;
constexpr f32 kGoOutPerTick = 0.01f;
// A light at one edge must still black out the far edge, two half sizes away, so 2.5 leaves a
// margin: a background 800 wide gives a reach of 1000 from the light's centre.
constexpr f32 kFrameReach = 2.5f;   // the frame reaches this many half background sizes out
// The cover is a little larger than the light, so that no bright rim shows round it; the excess
// falls on the black frame.
constexpr f32 kCoverScale = 1.1f;

f32 FrameFactor(const SharedInfos* s) { return static_cast<f32>(s->m_FrameFactor); }

}  // namespace

CFlashlight::CFlashlight(SharedInfos* shared) : CComponentBase(shared) {}

CVector3 CFlashlight::BackgroundCentre() const {
  f32 w = 0, h = 0;
  UiHostOf(m_pSharedInfos).GetReferenceSize(&w, &h);
  return {w / 2, h / 2, 0.0f};
}

Result CFlashlight::Load() {
  Unload();  // a second load replaces what the first made
  SharedInfos* s = m_pSharedInfos;
  const CParam& main = MainParamOf(s);
  const f32 w = static_cast<f32>(main.ReadInt(u"FLASHLIGHT", u"FLASHLIGHT_SIZE_WIDTH", 128));
  const f32 h = static_cast<f32>(main.ReadInt(u"FLASHLIGHT", u"FLASHLIGHT_SIZE_HEIGHT", 128));
  m_MoveThreshold = std::max(w, h) / 4;
  // A light shown for no time goes out after one tick.
  const f32 seconds = main.ReadFloat(u"FLASHLIGHT", u"FLASHLIGHT_SECONDS_SHOWED", 3.0f);
  // The default 3 seconds give 1/90 per tick, so a countdown of 1 lasts 90 ticks at a frame factor
  // of 1.
  m_CountdownRate = seconds > 0.0f ? 1.0f / (seconds * 30.0f) : 1.0f;

  C3DEngine* engine = Get3DEngine(s);
  if (!engine) return eFailed;
  f32 referenceWidth = 0, referenceHeight = 0;
  UiHostOf(s).GetReferenceSize(&referenceWidth, &referenceHeight);
  const f32 r = kFrameReach * referenceWidth / 2, q = kFrameReach * referenceHeight / 2;
  m_pLightMesh = engine->CreateObject(kLightCreation, kLightRender);
  if (!m_pLightMesh || Failed(m_pLightMesh->Create(2, kLightVertices, kLightVertices))) return eFailed;
  m_pLightMesh->Lock();
  // Inner and outer corners in turn, round the light and back to the start.
  const CVector2 frame[kFrameVertices] = {{-w / 2, -h / 2}, {-r, -q}, {w / 2, -h / 2}, {r, -q}, {w / 2, h / 2},
                                          {r, q},           {-w / 2, h / 2}, {-r, q}, {-w / 2, -h / 2}, {-r, -q}};
  for (u32 i = 0; i < kFrameVertices; ++i)
    m_pLightMesh->SetVertex(i, frame[i].x, frame[i].y, 0.0f, kBlack, 0, 0, 0, 0, 0, 0);
  PutQuad(m_pLightMesh, kFrameVertices, -w / 2, -h / 2, w / 2, h / 2, 0xFFFFFFFFu, kQuadUVTurned);
  PutStripSubset(m_pLightMesh, 0, 0, kFrameVertices);
  // The light's quad follows the frame in the same vertex buffer, from vertex 10 on, so one matrix
  // moves both.
  PutStripSubset(m_pLightMesh, 1, kFrameVertices, 4);
  m_pLightMesh->Unlock(1);
  if (Failed(AutoLoad3DObjectOneTextureFromParam(eResPacker, m_pLightMesh, 1, 82, 1, 0, u"FLASHLIGHT",
                                                 u"FLASHLIGHT_TEXTURE_FILE_NAME", u"flashlight.png", &main, s)))
    return eFailed;

  const f32 cw = kCoverScale * w / 2, ch = kCoverScale * h / 2;
  m_pCoverMesh = CreateQuadMesh(s, kCoverCreation, kCoverRender, -cw, -ch, cw, ch, kBlack, kQuadUVStraight);
  if (!m_pCoverMesh) return eFailed;

  m_Position = BackgroundCentre();
  m_Value = 0;
  return eOK;
}

Result CFlashlight::Unload() {
  ReleaseUiMesh(m_pSharedInfos, m_pLightMesh);
  ReleaseUiMesh(m_pSharedInfos, m_pCoverMesh);
  return eOK;
}

void CFlashlight::PlaceMeshes(const CVector3& point) {
  if (!m_pLightMesh) return;
  // Works on a copy, so the host's scene matrix keeps its own translation.
  CMatrix m = *UiHostOf(m_pSharedInfos).GetSceneMatrix();
  m_pSharedInfos->m_pMath->MatrixSetTranslation(&m, &point);
  m_pLightMesh->UseOwnMatrix();
  m_pLightMesh->SetMatrix(&m);
  // The cover is given the light mesh's matrix rather than one of its own, so the light's must be
  // set up first.
  if (m_pCoverMesh) m_pCoverMesh->SetMatrixPointer(m_pLightMesh->GetMatrix());
}

void CFlashlight::Update() {
  const f32 f = FrameFactor(m_pSharedInfos);
  PlaceMeshes(m_Position);

  switch (m_State) {
    case eFlashlightLightingUp:
      m_Value += kLightUpPerTick * f;
      if (m_Value > 1.0f) m_State = eFlashlightLit;
      break;
    case eFlashlightLit:
      m_Value = 1.0f;
      break;
    case eFlashlightGoingOut:
      m_Value -= kGoOutPerTick * f;
      if (m_Value < 0.0f) m_State = eFlashlightOff;
      break;
    default:
      m_Value = 0.0f;
      break;
  }

  // The countdown stops at 0 and puts the light out there; stopping only
  // below 0 would leave a countdown that lands exactly on 0 lit for ever.
  if (!m_pSharedInfos->m_MouseDown[0] && m_Countdown != 0.0f) {
    m_Countdown -= f * m_CountdownRate;
    if (m_Countdown <= 0.0f) {
      m_Countdown = 0.0f;
      // A light still coming up fades from the brightness it has reached, while a lit one starts
      // from exactly 1.
      if (m_State == eFlashlightLightingUp) {
        m_State = eFlashlightGoingOut;
      } else if (m_State == eFlashlightLit) {
        m_State = eFlashlightGoingOut;
        m_Value = 1.0f;
      }
    }
  }

  // The value overshoots 0 and 1 by one step before its state changes:
  // the alpha is kept within a byte.
  if (m_pCoverMesh) {
    // A value of 0.25 gives 0.75 * 255 = 191, stored in the top byte; the colour bytes stay 0,
    // which is black.
    const f32 alpha = std::clamp((1.0f - m_Value) * 255.0f, 0.0f, 255.0f);
    m_pCoverMesh->SetColor(static_cast<u32>(alpha) << 24);
  }
}

void CFlashlight::Render() {
  // The cover has to come after the light, since it darkens what is already drawn.
  if (m_pLightMesh) m_pLightMesh->Render();
  if (m_pCoverMesh) m_pCoverMesh->Render();
}

bool CFlashlight::InPlayArea(f32 x, f32 y) const {
  CUiHostB& host = UiHostOf(m_pSharedInfos);
  return x >= host.GetMenubarWidth() && y <= m_pSharedInfos->m_VirtualHeight - host.GetToolbarBandHeight();
}

Result CFlashlight::OnPointerDown(f32 x, f32 y) {
  if (!InPlayArea(x, y)) return eFailed;
  m_Countdown = 1.0f;
  switch (m_State) {
    case eFlashlightLit:
      // Measured against the old position, so this must run before m_Position is overwritten. With
      // a 128 by 128 light the threshold is 32: a nearer press just moves the light.
      if (std::hypot(x - m_Position.x, y - m_Position.y) > m_MoveThreshold) {
        m_State = eFlashlightLightingUp;
        m_Value = 0.0f;
      }
      break;
    case eFlashlightGoingOut:
      // m_Value is kept, so a light caught half way out brightens from there instead of from
      // black.
      m_State = eFlashlightLightingUp;
      break;
    case eFlashlightOff:
      m_State = eFlashlightLightingUp;
      m_Value = 0.0f;
      break;
    default:
      break;
  }
  m_Position = {x, y, 0.0f};
  return eFailed;
}

// A move re-arms the countdown and carries the light along but leaves the state alone, so it does
// not switch on a light that is off.
Result CFlashlight::OnPointerMove(f32 x, f32 y) {
  if (InPlayArea(x, y)) {
    m_Countdown = 1.0f;
    m_Position = {x, y, 0.0f};
  }
  return eFailed;
}

Result CFlashlight::OnPointerUp(f32, f32) { return eFailed; }

void CFlashlight::RenderAt(f32 x, f32 y) {
  PlaceMeshes({x, y, 0.0f});
  // Colour 0 has alpha 0, so the cover hides nothing. No state changes here, and the next Update
  // puts back the position and alpha.
  if (m_pCoverMesh) m_pCoverMesh->SetColor(0);
  Render();
}

void CFlashlight::Reset() {
  m_State = eFlashlightOff;
  m_Position = BackgroundCentre();
  m_Value = 0.0f;
  // At 0 the countdown step in Update is skipped until a press or a move arms it again.
  m_Countdown = 0.0f;
}
