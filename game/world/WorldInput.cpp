// The world's pointer input: a press, drag and release go to the toolbar,
// the menubar, the hint, the tooltips or the current level by the screen
// state; a drag pans the scene camera and feeds its inertia; the wheel and
// a pinch ask for a zoom. A press and release close together on the scene
// is a click, and a series of wrong clicks in a short time starts the
// penalty screen.
#include <algorithm>
#include <cmath>

#include "game/interface/Background.h"
#include "game/interface/Hint.h"
#include "game/interface/InertiaPosition.h"
#include "game/interface/Toolbar.h"
#include "game/interface/TouchScreen.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"
#include "game/world/TooltipBase.h"
#include "game/world/ZoneTooltip.h"

namespace {

// A release nearer than this to its press is a click; at this distance or
// more it ends a drag.
constexpr f32 kClickDistance = 3.0f;
constexpr f32 kTicksPerSecond = 30.0f;
constexpr f32 kPinchZoomPerUnit = 0.005f;
constexpr f32 kDragParallax = 5.0f;

bool IsTextPage(i32 state) { return state == eScreenCredits || state == eScreenLegals; }

}  // namespace

f32 CHiddenObjectsWorld::AbuseWindow() const {
  return m_pData ? m_pData->m_AbuseWindowSeconds * kTicksPerSecond : 0.0f;
}

bool CHiddenObjectsWorld::IsToolbarShown() const { return m_pToolbar && m_pToolbar->m_bShown; }

void CHiddenObjectsWorld::TouchFeedback(f32 x, f32 y, i32 finger) {
  if (m_pTouchScreen) m_pTouchScreen->SetTouchPoint(x, y, finger != 0);
}

void CHiddenObjectsWorld::OnTouchBegin(f32 x, f32 y, i32 finger) {
  m_DragLast = {x, y, 0.0f};
  m_PressPoint = {x, y, 0.0f};
  m_bDragging = 1;
  m_DragPulse = 1.0f;
  const i32 state = m_ScreenState;
  if (state == eScreenPlay) StopCameraMove();
  if (state >= eScreenLogo1 && state <= eScreenLogo4 && m_PendingScreenState == 0 && m_pBackground)
    m_pBackground->SkipLogo();
  if (IsTextPage(state) && m_pCreditsInertia) m_pCreditsInertia->OnPointerDown(x, y);
  if (state != eScreenPlay) return;
  if (IsToolbarShown() && m_pToolbar->OnPointerDown(x, y) == eOK) return;
  TouchFeedback(x, y, finger);
  CLevelBase* level = CurrentLevel();
  if (!level) return;
  if (level->IsCameraFixed()) level->OnPointerDown(x, y);
  else if (m_pInertiaPosition) m_pInertiaPosition->OnPointerDown(x, y);
}

void CHiddenObjectsWorld::OnTouchMove(f32 x, f32 y, i32 finger) {
  if (!m_pSharedInfos->m_MouseDown[0]) return;
  const CVector3 delta = {x - m_DragLast.x, y - m_DragLast.y, 0.0f};
  m_DragLast = {x, y, 0.0f};
  const i32 state = m_ScreenState;
  CLevelBase* level = CurrentLevel();
  if (state == eScreenPlay && m_PendingScreenState == 0 && !(m_pToolbar && m_pToolbar->IsDragging()))
    PanCamera(level, delta);
  if (IsTextPage(state)) {
    m_TextScroll += delta.y;
    if (m_pCreditsInertia) m_pCreditsInertia->OnPointerMove(x, y);
  }
  if (state != eScreenPlay) return;
  if (IsToolbarShown() && m_pToolbar->OnPointerMove(x, y, delta.x) == eOK) return;
  TouchFeedback(x, y, finger);
  if (!level) return;
  if (level->IsCameraFixed()) level->OnPointerMove(x, y, delta.x);
  else if (m_pInertiaPosition) m_pInertiaPosition->OnPointerMove(x, y);
}

// The drag moves the camera (against it for a level that reverses it) and
// the parallax with it.
void CHiddenObjectsWorld::PanCamera(CLevelBase* level, const CVector3& delta) {
  const SharedInfos* s = m_pSharedInfos;
  if (m_pData) {
    CVector3& parallax = m_pData->m_Parallax;
    parallax.x = std::clamp(parallax.x + delta.x / s->m_VirtualWidth * kDragParallax, -1.0f, 1.0f);
    parallax.y = std::clamp(parallax.y + delta.y / s->m_VirtualHeight * kDragParallax, -1.0f, 1.0f);
  }
  const f32 sign = level && level->IsCameraIntroSkipped() ? -1.0f : 1.0f;
  m_CameraPos.x += sign * delta.x;
  m_CameraPos.y += sign * delta.y;
}

void CHiddenObjectsWorld::OnTouchCancel() {
  m_DragLast = {0.0f, 0.0f, 0.0f};
  m_PinchDistance = 0.0f;
  m_bDragging = 0;
}

void CHiddenObjectsWorld::OnTouchEnd(f32 x, f32 y, i32) {
  const f32 distance = std::hypot(x - m_PressPoint.x, y - m_PressPoint.y);
  OnTouchCancel();
  const i32 state = m_ScreenState;
  CLevelBase* level = CurrentLevel();
  if (state == eScreenPlay && m_PendingScreenState == 0) {
    // The toolbar's own drag ends there.
    if (IsToolbarShown() && m_pToolbar->OnPointerUp(x, y) == eOK) return;
    const bool click = !level || !level->IsPannable() || distance < kClickDistance;
    if (RouteRelease(level, x, y, click)) return;
  }
  if (state == eScreenPlay && distance >= kClickDistance) {
    if (!level) return;
    if (level->IsCameraFixed()) level->OnPointerUp(x, y);
    else if (m_pInertiaPosition) m_pInertiaPosition->OnPointerUp(x, y);
  } else if (IsTextPage(state) && m_pCreditsInertia) {
    m_pCreditsInertia->OnPointerUp(x, y);
  }
}

// A release in play, to the first part of the screen that takes it; true
// when one did.
bool CHiddenObjectsWorld::RouteRelease(CLevelBase* level, f32 x, f32 y, bool click) {
  if (m_pHint) m_pHint->FadeOutPointer();
  const bool menubar = level && !level->IsMenubarHidden();
  if (menubar && m_pToolbar && m_pToolbar->OnMenubarClick() == eOK) {
    PlayClickSound();
    return true;
  }
  if (level && !level->IsHintDisabled() && m_pHint && m_pHint->OnClick() == eOK) {
    level->OnHint();
    return true;
  }
  if (menubar && ClickTooltips(x, y) == eOK) return true;
  if (level && !level->IsToolbarHidden() && m_pToolbar && m_pToolbar->HitTest(x, y) == eOK) return true;
  if (!level || !click) return false;
  if (level->GetKind() != eLevelScene) {
    level->OnClick(x, y);
    return false;
  }
  return OnSceneClick(level, x, y);
}

// A click on the scene, and the count of wrong clicks it may add to; true
// when the click ends the release.
bool CHiddenObjectsWorld::OnSceneClick(CLevelBase* level, f32 x, f32 y) {
  if (IsZoneTooltipOpen(level)) return false;
  const bool taken = Succeeded(level->OnClick(x, y));
  if (taken || level->GetMode() == eModeQuizz || level->IsClickPenaltyDisabled()) {
    m_AbuseCount = 1;
    m_AbuseClock = AbuseWindow();
    return false;
  }
  if (level->GetMode() != eModeArrows && m_AbuseClock < AbuseWindow()) {
    ++m_AbuseCount;
    if (m_pData && m_AbuseCount >= m_pData->m_AbuseOverClick) {
      m_PenaltyClock = m_pData->m_AbuseSecondsShowed * kTicksPerSecond;
      SetScreen(eScreenAbuse, true);
    }
    return true;
  }
  m_AbuseCount = 1;
  m_AbuseClock = 0.0f;
  return false;
}

bool CHiddenObjectsWorld::IsZoneTooltipOpen(CLevelBase* level) const {
  const auto* scene = dynamic_cast<const CHiddenObjectsScene*>(level);
  const CZoneTooltip* zone = scene ? scene->GetOpenZone() : nullptr;
  return zone && zone->IsOpen();
}

// The button of a closed panel first, then the close buttons.
Result CHiddenObjectsWorld::ClickTooltips(f32 x, f32 y) {
  for (CClickableElement* element : m_Tooltips)
    if (auto* tooltip = dynamic_cast<CTooltipBase*>(element); tooltip && Succeeded(tooltip->OnOpenClick(x, y)))
      return eOK;
  for (CClickableElement* element : m_Tooltips)
    if (Succeeded(element->OnClick(x, y))) return eOK;
  return eFailed;
}

i32 CHiddenObjectsWorld::OnPinch(f32 x1, f32 y1, f32 x2, f32 y2) {
  SharedInfos* s = m_pSharedInfos;
  s->m_MousePos[0] = (x1 + x2) / 2.0f;
  s->m_MousePos[1] = (y1 + y2) / 2.0f;
  const f32 distance = std::hypot(x2 - x1, y2 - y1);
  if (m_PinchDistance != 0.0f) OnZoom((distance - m_PinchDistance) * kPinchZoomPerUnit);
  m_PinchDistance = distance;
  TouchFeedback(x1, y1, 0);
  TouchFeedback(x2, y2, 1);
  return eOK;
}

// States from the language change on, outside the penalty and a change of state.
bool CHiddenObjectsWorld::AcceptsZoom() const {
  return m_ScreenState > eScreenMainMenu && m_PendingScreenState == 0 && m_ScreenState != eScreenAbuse;
}

void CHiddenObjectsWorld::OnZoom(f32 delta) {
  if (m_ScreenState == eScreenPlay) StopCameraMove();
  if (!IsZoomFixed() && AcceptsZoom()) m_ZoomDelta = delta;
}

void CHiddenObjectsWorld::RequestZoomToggle() {
  if (AcceptsZoom()) m_bZoomToggle = 1;
}
