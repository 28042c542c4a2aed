/*
 * Turns the view's matrices and rectangles into OpenGL state. Both projection calls go through
 * LoadProjection, which prefers the renderer's state cache and falls back to direct GL calls.
 * SetScissor converts its virtual rectangle with ScissorFromVirtual first, while SetViewport
 * passes its numbers on unscaled.
 */
#include "engine/modules/opengl/ViewGL.h"

#include "engine/modules/opengl/GLLocal.h"

#include <cmath>

#include "engine/core/SharedInfos.h"
#include "engine/modules/opengl/EngineGL.h"

namespace {

i32 Scaled(f64 v, f32 ratio) { return static_cast<i32>(std::lround(v * ratio)); }

// Through the renderer's state cache, which skips a projection already loaded.
void LoadProjection(SharedInfos* shared, const CMatrix& matrix) {
  if (CGLStateCache* states = GLStates(shared)) {
    states->LoadProjection(matrix);
    return;
  }
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(matrix.m);
}

}  // namespace

ScissorBox ScissorFromVirtual(i32 x, i32 y, i32 width, i32 height, u16 virtualHeight, f32 ratioX,
                              f32 ratioY) {
  // Edges are scaled, not sizes, so that neighbouring boxes still meet.
  const f64 bottom = static_cast<f64>(virtualHeight) - y - height;
  // With ratio 1.5, a box at x 1 of width 1 runs from pixel 2 to 3, and its neighbour at x 2
  // starts at 3.
  const i32 left = Scaled(x, ratioX), right = Scaled(static_cast<f64>(x) + width, ratioX);
  const i32 low = Scaled(bottom, ratioY), high = Scaled(bottom + height, ratioY);
  // glScissor rejects negative sizes, so a reversed or empty box becomes 0 wide or high and clips
  // everything.
  return {left, low, right > left ? right - left : 0, high > low ? high - low : 0};
}

Result C3DViewGL::ApplyPerspective() {
  LoadProjection(m_pSharedInfos, m_pSharedInfos->m_matProjection);
  return eOK;
}

Result C3DViewGL::ApplyOrtho() {
  LoadProjection(m_pSharedInfos, m_pSharedInfos->m_matOrtho);
  return eOK;
}

Result C3DViewGL::SetViewport(i32 x, i32 y, i32 width, i32 height) {
  glViewport(x, y, width, height);
  return eOK;
}

Result C3DViewGL::DisableScissor() {
  glDisable(GL_SCISSOR_TEST);
  return eOK;
}

Result C3DViewGL::SetScissor(i32 x, i32 y, i32 width, i32 height) {
  const SharedInfos* s = m_pSharedInfos;
  const ScissorBox b =
      ScissorFromVirtual(x, y, width, height, s->m_VirtualHeight, s->m_ScreenRatio[0], s->m_ScreenRatio[1]);
  glScissor(b.x, b.y, b.width, b.height);
  glEnable(GL_SCISSOR_TEST);
  return eOK;
}
