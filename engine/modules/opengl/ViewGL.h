// C3DViewGL: the view of the OpenGL renderer. It loads the projections the
// base computes into the GL projection matrix and sets the viewport and the
// scissor of the window. Created by C3DEngineGL::Load, owned by the engine.
#pragma once

#include "engine/3d/View.h"

class C3DViewGL : public C3DView {
 public:
  using C3DView::C3DView;

  Result ApplyPerspective() override;  // projection = m_matProjection
  Result ApplyOrtho() override;        // projection = m_matOrtho
  Result SetViewport(i32 x, i32 y, i32 width, i32 height) override;
  Result DisableScissor() override;
  // Virtual-screen rectangle, y downwards; scaled by the screen ratio to
  // the window pixels the viewport covers.
  Result SetScissor(i32 x, i32 y, i32 width, i32 height) override;
};

// The window rectangle (GL order: x, y from the bottom, width, height) of a
// virtual-screen rectangle, for a virtual height and the two screen ratios.
struct ScissorBox {
  i32 x, y, width, height;
};
ScissorBox ScissorFromVirtual(i32 x, i32 y, i32 width, i32 height, u16 virtualHeight, f32 ratioX,
                              f32 ratioY);
