// C3DViewDX81: the view of the Direct3D renderer. It hands the projections
// the base computes to the device as its projection and view transforms,
// sets the device viewport, and builds and sets the gamma ramp. Created by
// C3DEngineDX81::Load, owned by the engine.
#pragma once

#include "engine/3d/View.h"
#include "engine/core/MathTypes.h"
#include "engine/modules/direct3d8/D3D8Local.h"

class C3DViewDX81 : public C3DView {
 public:
  using C3DView::C3DView;

  Result ApplyPerspective() override;  // projection = m_matProjection, view = m_matView
  Result ApplyOrtho() override;        // projection = m_matOrtho, view = m_matOrthoView
  Result SetGamma() override;
  // The depth range is m_ViewNear .. m_ViewFar as they stand; the device's
  // answer is not the view's.
  Result SetViewport(i32 x, i32 y, i32 width, i32 height) override;
  Result SetScissor(i32, i32, i32, i32) override { return eFailed; }  // the device has no scissor

  const D3DGAMMARAMP& GetGammaRamp() const { return m_GammaRamp; }

 private:
  Result Apply(const CMatrix& projection, const CMatrix& view);

  D3DGAMMARAMP m_GammaRamp = {};
};

// The ramp of one channel for an initial level and a correction.
void BuildGammaChannel(i32 initial, i32 correction, WORD out[256]);
