/*
 * Builds the view, perspective and screen matrices from the camera, sizes and depth ranges in
 * SharedInfos, and stores them there again. Changing the orientation first exchanges a width and
 * height pair if needed, then rebuilds both projections from it. The device-facing calls do
 * nothing here; being virtual, they let a derived view act at the right point of each sequence.
 */
#include "engine/3d/View.h"

#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"

#include <utility>

namespace {

constexpr f64 kDegreesToRadians = 3.141592654 / 180.0;

constexpr f32 kPi = 3.1415927f;
constexpr f32 kHalfPi = 1.5707964f;

bool IsUpright(i32 orientation) { return orientation == 1 || orientation == 2; }
bool IsSideways(i32 orientation) { return orientation == 3 || orientation == 4; }

}  // namespace

Result C3DView::Init() { return eOK; }

Result C3DView::Release() { return eOK; }

Result C3DView::UpdateViewMatrix() {
  SharedInfos* s = m_pSharedInfos;
  // Inverts a copy, so the camera matrix itself stays as it was.
  s->m_matView = s->m_matCamera;
  return s->m_pMath->MatrixInvert(&s->m_matView) != nullptr ? eOK : eFailed;
}

Result C3DView::ApplyPerspective() { return eOK; }

Result C3DView::ApplyOrtho() { return eOK; }

Result C3DView::SetGamma() { return eOK; }

Result C3DView::RecomputeViewMatrix() {
  m_pSharedInfos->m_pMath->MatrixIdentity(&m_pSharedInfos->m_matView);
  UpdateViewMatrix();
  return eOK;
}

Result C3DView::BuildProjections() {
  SharedInfos* s = m_pSharedInfos;
  C3DMath* math = s->m_pMath;
  const f32 w = static_cast<f32>(s->m_VirtualWidth);
  const f32 h = static_cast<f32>(s->m_VirtualHeight);
  // The virtual height must not be 0; 800 by 600 gives an aspect of about 1.33.
  s->m_ViewAspect = w / h;

  math->MatrixIdentity(&s->m_matProjection);
  math->MatrixPerspectiveLH(&s->m_matProjection,
                            static_cast<f32>(s->m_ViewFieldDegrees * kDegreesToRadians),
                            s->m_ViewAspect, s->m_ViewNear, s->m_ViewFar);
  math->MatrixRotateZ(&s->m_matProjection, m_Angle);

  math->MatrixIdentity(&s->m_matOrtho);
  if (IsSideways(m_Orientation)) {
    math->MatrixOrtho(&s->m_matOrtho, 0.0f, -w, -h, 0.0f, s->m_ViewNearScreen, s->m_ViewFarScreen);
  } else {
    math->MatrixOrtho(&s->m_matOrtho, 0.0f, w, h, 0.0f, s->m_ViewNearScreen, s->m_ViewFarScreen);
  }
  math->MatrixRotateZ(&s->m_matOrtho, m_Angle);
  if (IsSideways(m_Orientation)) {
    // In orientations 3 and 4 the virtual size is normally exchanged already, so halves are taken
    // crosswise: 600 by 800 shifts by -400 and -300, the same as an upright 800 by 600.
    math->MatrixTranslate(&s->m_matOrtho, -h / 2.0f, -w / 2.0f, 0.0f);
  } else {
    math->MatrixTranslate(&s->m_matOrtho, -w / 2.0f, -h / 2.0f, 0.0f);
  }
  // Runs last so that an override finds both projections finished.
  ApplyPerspective();
  return eOK;
}

Result C3DView::SetOrientation(i32 orientation) {
  SharedInfos* s = m_pSharedInfos;
  m_Orientation = orientation;
  // m_bSwapped makes repeated calls harmless: going from 1 to 3 turns 800 by 600 into 600 by 800,
  // 3 to 4 changes nothing, and a return to 1 restores it. The exchange comes before
  // BuildProjections, which reads the size.
  if ((IsUpright(orientation) && m_bSwapped) || (IsSideways(orientation) && !m_bSwapped)) {
    std::swap(s->m_VirtualWidth, s->m_VirtualHeight);
    m_bSwapped = IsSideways(orientation) ? 1 : 0;
  }
  BuildProjections();
  return SetViewport(0, 0, s->m_VirtualWidth, s->m_VirtualHeight);
}

f32 C3DView::SetOrientationAngle(i32 orientation) {
  SharedInfos* s = m_pSharedInfos;
  m_Orientation = orientation;
  switch (orientation) {
    case 1: m_Angle = 0.0f; break;
    case 2: m_Angle = kPi; break;
    case 3: m_Angle = -kHalfPi; break;
    case 4: m_Angle = kHalfPi; break;
    // Any other value keeps the previous angle and exchanges nothing.
    default: break;
  }
  if ((IsUpright(orientation) && m_bSwapped) || (IsSideways(orientation) && !m_bSwapped)) {
    std::swap(s->m_RealWidth, s->m_RealHeight);
    m_bSwapped = IsSideways(orientation) ? 1 : 0;
  }
  BuildProjections();
  return m_Angle;
}

Result C3DView::ResetViewport() {
  // Uses the real size, whereas SetOrientation passes the virtual one.
  SetViewport(0, 0, m_pSharedInfos->m_RealWidth, m_pSharedInfos->m_RealHeight);
  return eOK;
}

Result C3DView::SetViewport(i32, i32, i32, i32) { return eOK; }

Result C3DView::DisableScissor() { return eOK; }

Result C3DView::SetScissor(i32, i32, i32, i32) { return eOK; }
