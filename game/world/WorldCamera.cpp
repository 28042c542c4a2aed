// The scene camera: the filling and the maximum zoom, the pan limits with
// the elastic edge after a press, the glide to a target, the drag inertia
// in play, the matrices built from the camera every frame, the tilt
// parallax and the view's orientation.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/3d/Engine3D.h"
#include "engine/3d/View.h"
#include "game/interface/InertiaPosition.h"
#include "game/interface/Toolbar.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"

namespace {

constexpr f32 kFarEdge = 65535.0f;  // a position that the clamp takes to the far edge
constexpr f32 kPulseDecay = 0.1f;   // per tick, once the pointer is up
constexpr f32 kTiltReach = 0.2f;    // x either side of its reference
constexpr f32 kTiltLimit = 0.5f;    // y either side of 0
constexpr f32 kHalfPi = std::numbers::pi_v<f32> / 2.0f;

f32 Unit(f32 v) { return std::clamp(v, -1.0f, 1.0f); }

// v between two limits, whichever comes first.
f32 Between(f32 v, f32 a, f32 b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

// A scene point p lands at p * scale + (x, y): the offset is in screen units and is not scaled.
CMatrix ScaledIdentity(f32 scale, f32 x, f32 y) {
  CMatrix m = {};
  m.m[0] = m.m[5] = m.m[10] = scale;
  m.m[12] = x;
  m.m[13] = y;
  m.m[15] = 1.0f;
  return m;
}

}  // namespace

// --- Zoom ------------------------------------------------------------------------------------

f32 CHiddenObjectsWorld::GetFillZoomX(f32 width, f32 height, bool noMenubar) {
  (void)height;
  // A level without a size gets a neutral zoom instead of a division by zero.
  if (width <= 0.0f) return 1.0f;
  const f32 menubar = noMenubar || !m_pToolbar ? 0.0f : m_pToolbar->GetMenubarWidth();
  return (m_pSharedInfos->m_VirtualWidth - menubar) / width;
}

f32 CHiddenObjectsWorld::GetFillZoomY(f32 width, f32 height, bool noToolbar) {
  (void)width;
  if (height <= 0.0f) return 1.0f;
  const f32 toolbar = noToolbar || !m_pToolbar ? 0.0f : m_pToolbar->GetBandHeight();
  return (m_pSharedInfos->m_VirtualHeight - toolbar) / height;
}

f32 CHiddenObjectsWorld::GetFillZoom(f32 width, f32 height, bool noToolbar, bool noMenubar) {
  // The larger zoom covers the screen both ways. With 1024 x 768 free and a scene of 2048 x 1024,
  // the two are 0.5 and 0.75; 0.75 fills the height and leaves width to pan over.
  return std::max(GetFillZoomX(width, height, noMenubar), GetFillZoomY(width, height, noToolbar));
}

f32 CHiddenObjectsWorld::GetFillZoom() {
  CLevelBase* level = CurrentLevel();
  if (!level) return 1.0f;
  return GetFillZoom(level->GetReferenceWidth(), level->GetReferenceHeight(), level->IsToolbarHidden(),
                     level->IsMenubarHidden());
}

f32 CHiddenObjectsWorld::MaxZoom() {
  CLevelBase* level = CurrentLevel();
  const f32 levelMax = level ? level->GetMaxZoom() : 0.0f;
  // A level maximum of 0 means that the level sets none, so the game data's value applies.
  if (levelMax != 0.0f) return levelMax;
  return m_pData ? m_pData->m_MaxZoom : 1.0f;
}

bool CHiddenObjectsWorld::IsZoomFixed() {
  CLevelBase* level = CurrentLevel();
  return !level || level->GetZoomMode() != 0 || MaxZoom() == 1.0f;
}

// --- The camera's position and zoom ------------------------------------------------------------

void CHiddenObjectsWorld::StopCameraMove() { m_bCameraAnim = 0; }

void CHiddenObjectsWorld::StartCameraMove(const CVector3& position, f32 zoom) {
  CVector3 target = {position.x, -position.y, position.z};
  f32 targetZoom = zoom;
  f32 noPulse = 0.0f;
  // The limits are applied to copies of the target, so the glide heads for a place the camera may
  // hold and the live camera stays as it is. The zero pulse keeps the elastic margin out of the
  // target.
  UpdateCamera(&target, &targetZoom, 0.0f, false, &noPulse, false);
  m_CameraTarget = target;
  m_TargetZoom = targetZoom;
  CLevelBase* level = CurrentLevel();
  const bool moves = target.x != m_CameraPos.x || target.y != m_CameraPos.y || targetZoom != m_Zoom;
  if (level && level->GetZoomMode() == 0 && moves) {
    m_bCameraAnim = 1;
    m_CameraAnimT = 0.0f;
  }
}

// StartCameraMove negates y, so -kFarEdge arrives as +65535 and is clamped to the larger y limit;
// MoveCameraForArrows gets the smaller one. A zoom of -1 asks for the filling zoom.
void CHiddenObjectsWorld::MoveCameraForQuiz() { StartCameraMove({kFarEdge, -kFarEdge, 0.0f}, -1.0f); }

void CHiddenObjectsWorld::MoveCameraForArrows() { StartCameraMove({kFarEdge, kFarEdge, 0.0f}, -1.0f); }

void CHiddenObjectsWorld::ResetCamera() {
  CLevelBase* level = CurrentLevel();
  // These values are placeholders out of range until UpdateCamera clamps them and replaces the
  // zoom of -1.
  m_CameraPos.x = kFarEdge;
  m_CameraPos.y = level && level->IsCameraAtBottom() ? kFarEdge : -kFarEdge;
  m_Zoom = -1.0f;
  m_ZoomDelta = 0.0f;
}

void CHiddenObjectsWorld::RecenterCamera() {
  if (m_bCameraAnim) return;
  ResetCamera();
  f32 noPulse = 0.0f;
  UpdateCamera(&m_CameraPos, &m_Zoom, 0.0f, false, &noPulse, false);
  // The matrices are rebuilt at once, so they match the new position before the next MoveCamera.
  ApplyCamera();
}

// The zoom the level's mode, its lock and the request give, between the
// filling and the maximum zoom.
f32 CHiddenObjectsWorld::NextZoom(CLevelBase* level, f32 zoom, f32 fill, f32 zoomDelta, bool toggle) {
  const f32 maxZoom = MaxZoom();
  const u32 mode = level->GetZoomMode();
  if (mode != 0) return mode == 1 ? fill : maxZoom;
  // A running glide is exempt from the lock, or it could not reach its target zoom.
  if (level->IsZoomLocked() && !m_bCameraAnim) return fill;
  // The exact comparison works because a zoom cut at the maximum holds that very value. With a
  // fill of 0.5 and a maximum of 1, the toggle takes 0.7 to 1 and 1 to 0.5.
  const f32 wanted = toggle ? (zoom == maxZoom ? fill : maxZoom) : zoom + zoomDelta;
  // A maximum below the filling zoom leaves the filling zoom.
  return std::max(std::min(wanted, maxZoom), fill);
}

void CHiddenObjectsWorld::UpdateCamera(CVector3* position, f32* zoom, f32 zoomDelta, bool toggle, f32* dragPulse,
                                       bool dragging) {
  // Works only on the values passed in, so that it serves both the live camera and a glide's
  // target. Without a level they stay unchanged.
  CLevelBase* level = CurrentLevel();
  if (!level) return;
  const SharedInfos* s = m_pSharedInfos;
  const f32 width = level->GetReferenceWidth(), height = level->GetReferenceHeight();
  const f32 virtualWidth = s->m_VirtualWidth, virtualHeight = s->m_VirtualHeight;
  const f32 menubar = GetMenubarWidth(), toolbar = GetToolbarHeight();
  const f32 fill = GetFillZoom();
  // The marker -1 has to become a real zoom before any arithmetic uses it.
  const f32 z = *zoom == -1.0f ? fill : *zoom;
  // The position is the screen offset of the scene's origin. A scene 2048 wide at zoom 1 on a
  // screen of 1024 gives a minX of -1024, where its right edge meets the screen's.
  f32 minX = virtualWidth - width * z, minY = virtualHeight - toolbar - height * z;
  f32 left = menubar, top = 0.0f;

  // A change of zoom keeps the scene point under the pointer (the screen
  // centre for the toggle) where it is.
  const f32 next = NextZoom(level, z, fill, zoomDelta, toggle);
  if (next != z && z != 0.0f) {
    const f32 px = toggle ? virtualWidth / 2.0f : s->m_MousePos[0];
    const f32 py = toggle ? virtualHeight / 2.0f : s->m_MousePos[1];
    // The scene point under px is (px - x) / z and must stay equal after the change. With px 500,
    // x -100 and a zoom from 1 to 2, x moves by 600 * (1 - 2) to -700, and the point is 600 both
    // times.
    position->x += (px - position->x) * (1.0f - next / z);
    position->y += (py - position->y) * (1.0f - next / z);
  }
  *zoom = next;

  if (!dragging) DecayPulse(dragPulse);

  // After a press the limits give way by up to a quarter of the screen.
  if (!level->IsCameraIntroSkipped() && *dragPulse > 0.0f && next > fill) {
    // The cosine eases the margin: a pulse of 1 gives k = 1, 0.5 gives about 0.29 and 0 gives
    // none, so the edge closes smoothly as the pulse decays.
    const f32 k = 1.0f - std::cos(*dragPulse * kHalfPi);
    const f32 mx = next * k * (virtualWidth - menubar) / 4.0f;
    const f32 my = next * k * (virtualHeight - toolbar) / 4.0f;
    left += mx;
    minX -= mx;
    top += my;
    minY -= my;
  }

  // A fixed camera ignores the requested position and sits on one of the limits. A locked zoom
  // counts as fixed except during a glide, which needs the free branch to travel.
  if (level->IsCameraFixed() || (level->IsZoomLocked() && !m_bCameraAnim)) {
    position->x = level->IsCameraAlignedRight() ? minX : left;
    position->y = level->IsCameraYKept() ? minY : top;
  } else {
    // The limits swap when the scene is narrower than the free screen: 800 on 1024 without a
    // menubar gives a minX of 224 and a left of 0, and x may lie between them.
    position->x = Between(position->x, minX, left);
    position->y = Between(position->y, minY, top);
  }
}

void CHiddenObjectsWorld::DecayPulse(f32* dragPulse) const {
  // At a frame factor of 1, a pulse of 1 takes about ten calls to reach 0, where it is held.
  if (*dragPulse > 0.0f)
    *dragPulse = std::max(*dragPulse - kPulseDecay * static_cast<f32>(m_pSharedInfos->m_FrameFactor), 0.0f);
}

// --- Every frame ---------------------------------------------------------------------------------

void CHiddenObjectsWorld::MoveCamera() {
  const f32 frame = static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  if (m_ScreenState == eScreenPlay) MovePlayCamera(frame);
  // Runs in every screen state, since the screens outside play need their matrices too.
  ApplyCamera();
  if (!m_bDragging) DecayPulse(&m_DragPulse);
  // The cap keeps the clock from growing past the window.
  if (m_pData) m_AbuseClock = std::min(m_AbuseClock + frame, AbuseWindow());
}

// The inertia of the last drag, the glide, then the limits.
void CHiddenObjectsWorld::MovePlayCamera(f32 frame) {
  CLevelBase* level = CurrentLevel();
  if (!level) return;
  if (m_pInertiaPosition) {
    CVector3 step = {0, 0, 0};
    m_pInertiaPosition->Step(&step);
    if (step.x != 0.0f && step.y != 0.0f) {
      const f32 sign = level->IsCameraIntroSkipped() ? -1.0f : 1.0f;
      m_CameraPos.x += sign * step.x;
      m_CameraPos.y += sign * step.y;
    }
  }
  // While a level, a tooltip or a fade is busy the glide's clock stands still, and the glide goes
  // on from there afterwards.
  if (m_bCameraAnim && m_LevelBusy == 0 && m_TooltipBusy == 0 && IsFadeDone()) {
    m_CameraAnimT += frame * m_AutoCenterSpeed;
    if (m_CameraAnimT >= 1.0f) {
      m_CameraAnimT = 1.0f;
      m_bCameraAnim = 0;
    }
    // Each frame takes the share e of the distance that remains, not of the whole. At the end the
    // clock is 1 and e is 1, so the last step lands on the target.
    const f32 e = std::sin(m_CameraAnimT * kHalfPi);
    // A zoom still to be taken glides from the filling zoom.
    if (m_Zoom == -1.0f) m_Zoom = GetFillZoom();
    m_CameraPos.x += e * (m_CameraTarget.x - m_CameraPos.x);
    m_CameraPos.y += e * (m_CameraTarget.y - m_CameraPos.y);
    m_Zoom += e * (m_TargetZoom - m_Zoom);
  }
  // Comes after the inertia and the glide so that both are held to the limits.
  UpdateCamera(&m_CameraPos, &m_Zoom, m_ZoomDelta, m_bZoomToggle != 0, &m_DragPulse, m_bDragging != 0);
  // The wheel of zoom requests is used up here; left set, a request would be applied again in the
  // next frame.
  m_ZoomDelta = 0.0f;
  m_bZoomToggle = 0;
}

void CHiddenObjectsWorld::ApplyCamera() {
  if (!m_pData) return;
  const SharedInfos* s = m_pSharedInfos;
  const f32 refW = m_pData->m_ReferenceSize[0], refH = m_pData->m_ReferenceSize[1];
  const f32 ratioX = refW > 0.0f ? s->m_VirtualWidth / refW : 1.0f;
  const f32 ratioY = refH > 0.0f ? s->m_VirtualHeight / refH : 1.0f;
  // Relies on the order of the screen states: those up to eScreenLevelEnter have no camera, and
  // one uniform scale covers the screen.
  if (m_ScreenState <= eScreenLevelEnter) {
    const f32 scale = std::max(ratioX, ratioY);
    m_pData->m_matScene = m_pData->m_matTimer = m_pData->m_matOverlay = ScaledIdentity(scale, 0.0f, 0.0f);
    return;
  }
  const f32 fill = GetFillZoom();
  const f32 zoom = m_Zoom == -1.0f ? fill : m_Zoom;
  const f32 menubar = GetMenubarWidth();
  CLevelBase* level = CurrentLevel();
  const bool toolbarShown = level && !level->IsToolbarHidden();
  m_pData->m_matScene = ScaledIdentity(zoom, m_CameraPos.x, m_CameraPos.y);
  const bool offset = toolbarShown || (ratioX != 1.0f && ratioY != 1.0f);
  // The timer and the overlay use the filling zoom and no camera position, so panning and zooming
  // leave them in place.
  m_pData->m_matTimer = ScaledIdentity(fill, offset ? menubar : 0.0f, 0.0f);
  m_pData->m_matOverlay = ScaledIdentity(fill, menubar, 0.0f);
}

// --- Tilt and orientation ----------------------------------------------------------------------

void CHiddenObjectsWorld::SetOrientation(u32 orientation) {
  C3DView* view = m_p3DEngine ? m_p3DEngine->GetView() : nullptr;
  if (!view || (orientation != 1 && orientation != 2)) return;
  if (static_cast<u32>(view->GetOrientation()) == orientation) return;
  view->SetOrientation(static_cast<i32>(orientation));
  // The old reference belongs to the former orientation; the next tilt sample sets a new one.
  m_bTilt = 0;
}

void CHiddenObjectsWorld::OnTilt(f32 x, f32 y, f32) {
  y = std::clamp(y, -kTiltLimit, kTiltLimit);
  // The first sample only becomes the reference, so the way the device is held at that moment
  // counts as level for x. For y the level is 0.
  if (!m_bTilt) {
    m_TiltRef[0] = m_TiltLast[0] = x;
    m_TiltRef[1] = m_TiltLast[1] = y;
    m_bTilt = 1;
    return;
  }
  x = std::clamp(x, m_TiltRef[0] - kTiltReach, m_TiltRef[0] + kTiltReach);
  m_TiltLast[0] = x;
  m_TiltLast[1] = y;
  if (!m_pData) return;
  const C3DView* view = m_p3DEngine ? m_p3DEngine->GetView() : nullptr;
  const i32 orientation = view ? view->GetOrientation() : static_cast<i32>(m_pSharedInfos->m_Orientation);
  // A reach of 0.2 times 5 gives -1 to 1, and the added 0.1 shifts that to -0.9 to 1.1, which Unit
  // cuts at 1.
  const f32 side = (x - m_TiltRef[0]) * 5.0f + 0.1f;
  const f32 sign = orientation == 4 ? 1.0f : -1.0f;
  // The axes cross over: the y tilt, up to 0.5 and doubled to 1, drives the first component, and
  // the x tilt drives the second.
  m_pData->m_Parallax = {Unit(sign * 2.0f * y), Unit(sign * side), 0.0f};
}
