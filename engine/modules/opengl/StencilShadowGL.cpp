/*
 * Darkens the screen where one caster's shadow volume covers visible surfaces. The volume is drawn
 * twice into the stencil buffer, counting up and then down, and a screen-wide quad is blended
 * where the count is not zero. GetCaster supplies the triangles and the engine's view the
 * projections. The stencil is cleared on each call, so every caster darkens on its own.
 */
#include "engine/modules/opengl/StencilShadowGL.h"

#include "engine/modules/opengl/GLLocal.h"

#include "engine/3d/Engine3D.h"
#include "engine/3d/View.h"
#include "engine/core/SharedInfos.h"
#include "engine/modules/opengl/EngineGL.h"

namespace {

void Triangles(const std::vector<CVector3>& points) {
  glBegin(GL_TRIANGLES);
  for (const CVector3& p : points) glVertex3f(p.x, p.y, p.z);
  glEnd();
}

}  // namespace

void C3DStencilShadowGL::Render(u32 casterIndex) {
  const ShadowCaster* c = GetCaster(casterIndex);
  if (!c || c->m_Side.empty()) return;
  SharedInfos* s = m_pSharedInfos;
  C3DView* view = m_pEngine ? m_pEngine->GetView() : nullptr;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_2D);
  if (view) view->ApplyPerspective();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();

  glCullFace(GL_FRONT);
  glEnable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_STENCIL_TEST);
  // From here the volume leaves its mark in the stencil alone: colour and depth writes are off,
  // while the depth test still compares it with the scene.
  glClear(GL_STENCIL_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_ALWAYS, 1, 0xFFFFFFFFu);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0, 0, 0, 0);

  // Front faces are culled, so GL_CCW lets the clockwise triangles through and GL_CW below the
  // others. Counting up goes first because GL_DECR stops at 0 and would lose a subtraction. A
  // surface inside the volume keeps 1; one behind it gets 1 - 1 = 0.
  glFrontFace(GL_CCW);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  Triangles(c->m_Side);
  if (!c->m_Cap.empty()) Triangles(c->m_Cap);

  glFrontFace(GL_CW);
  glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
  Triangles(c->m_Side);
  if (!c->m_Cap.empty()) Triangles(c->m_Cap);

  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glStencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFFu);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glFrontFace(GL_CCW);

  if (view) view->ApplyOrtho();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const f32 w = s->m_VirtualWidth, h = s->m_VirtualHeight;
  // Only the top byte of m_ShadowColor counts, inverted: 0x80 gives 1 - 128/255, about 0.5, and
  // 0xFF leaves the screen unchanged.
  glColor4f(0, 0, 0, 1.0f - static_cast<f32>(m_ShadowColor >> 24) / 255.0f);
  glBegin(GL_QUADS);
  // Front-face culling is still on, so these corners must run clockwise in the window under the
  // projection in force.
  glVertex2f(0, 0);
  glVertex2f(w, 0);
  glVertex2f(w, h);
  glVertex2f(0, h);
  glEnd();
  glPopMatrix();

  glEnable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);

  if (m_bShowConstruct) {
    if (view) view->ApplyPerspective();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHT0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_TRIANGLES);
    for (const CVector3& p : c->m_Side) glVertex3f(p.x, p.y, p.z);
    for (const CVector3& p : c->m_Cap) glVertex3f(p.x, p.y, p.z);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // The states above were set behind the renderer's cache.
  if (CGLStateCache* states = GLStates(s)) states->Invalidate();
}
