/*
 * Filters GL state calls: a setter compares the wanted value with the recorded one and calls GL
 * only when it differs or is unknown. Texture bindings, texture capabilities and environments are
 * recorded per unit, so ActiveTexture decides which record later calls use. The records hold only
 * while no other code changes the same states; after such code, Invalidate makes the next use of
 * each state send it again.
 */
#include "engine/modules/opengl/GLStateCache.h"

#include <cstring>

namespace {

// Larger than any slot number, so it marks a capability or array without a record.
constexpr u32 kUntracked = 0xFFFFFFFFu;

void Send(GLenum cap, bool on) {
  if (on) {
    glEnable(cap);
  } else {
    glDisable(cap);
  }
}

}  // namespace

void CGLStateCache::Invalidate(PFNGLACTIVETEXTUREARBPROC activeTexture) {
  *this = CGLStateCache();
  // The assignment above cleared this pointer too; without it ActiveTexture would ignore every
  // call.
  m_ActiveTexture = activeTexture;
  // A context of one unit always works on unit 0.
  if (!activeTexture) m_ActiveUnit.Change(0);
}

CGLStateCache::Unit* CGLStateCache::Active() {
  // With multitexture the unit is unknown from Invalidate until the next ActiveTexture. A unit of
  // 8 or more has no record either.
  if (!m_ActiveUnit.m_bKnown || m_ActiveUnit.m_Value >= kUnits) return nullptr;
  return &m_Units[m_ActiveUnit.m_Value];
}

void CGLStateCache::Enable(GLenum cap, bool on) {
  u32 slot = kUntracked, unitSlot = kUntracked;
  switch (cap) {
    case GL_FOG: slot = kFog; break;
    case GL_ALPHA_TEST: slot = kAlphaTest; break;
    case GL_BLEND: slot = kBlend; break;
    case GL_POINT_SPRITE: slot = kPointSprite; break;
    case GL_COLOR_MATERIAL: slot = kColorMaterial; break;
    case GL_LIGHT0: slot = kLight0; break;
    case GL_LIGHT1: slot = kLight1; break;
    case GL_LIGHTING: slot = kLighting; break;
    case GL_DEPTH_TEST: slot = kDepthTest; break;
    case GL_CULL_FACE: slot = kCullFace; break;
    case GL_STENCIL_TEST: slot = kStencilTest; break;
    case GL_TEXTURE_2D: unitSlot = kTexture2D; break;
    case GL_TEXTURE_GEN_S: unitSlot = kTexGenS; break;
    case GL_TEXTURE_GEN_T: unitSlot = kTexGenT; break;
    case GL_TEXTURE_GEN_R: unitSlot = kTexGenR; break;
    case GL_TEXTURE_GEN_Q: unitSlot = kTexGenQ; break;
    default: break;
  }
  if (slot != kUntracked) {
    if (m_Caps[slot].Change(on)) Send(cap, on);
    return;
  }
  if (unitSlot == kUntracked) {
    Send(cap, on);
    return;
  }
  if (Unit* unit = Active()) {
    if (unit->m_Caps[unitSlot].Change(on)) Send(cap, on);
    return;
  }
  // Some unit changes, which one is not known.
  Send(cap, on);
  // Each unit must send this capability again, since the call may have made its record wrong.
  for (Unit& u : m_Units) u.m_Caps[unitSlot].m_bKnown = false;
}

void CGLStateCache::ClientArray(GLenum array, bool on) {
  u32 slot = kUntracked;
  switch (array) {
    case GL_VERTEX_ARRAY: slot = kVertexArray; break;
    case GL_COLOR_ARRAY: slot = kColorArray; break;
    case GL_NORMAL_ARRAY: slot = kNormalArray; break;
    case GL_TEXTURE_COORD_ARRAY: slot = kTexCoordArray; break;
    default: break;
  }
  if (slot != kUntracked && !m_Arrays[slot].Change(on)) return;
  if (on) {
    glEnableClientState(array);
  } else {
    glDisableClientState(array);
  }
}

void CGLStateCache::BlendFunc(GLenum source, GLenum destination) {
  // Both values are recorded before the test; with Change inside the || a new source would leave
  // the destination unrecorded.
  const bool a = m_BlendSource.Change(source);
  const bool b = m_BlendDestination.Change(destination);
  if (a || b) glBlendFunc(source, destination);
}

void CGLStateCache::DepthFunc(GLenum function) {
  if (m_DepthFunc.Change(function)) glDepthFunc(function);
}

void CGLStateCache::DepthMask(GLboolean write) {
  if (m_DepthMask.Change(write)) glDepthMask(write);
}

void CGLStateCache::PolygonMode(GLenum mode) {
  if (m_PolygonMode.Change(mode)) glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void CGLStateCache::FrontFace(GLenum mode) {
  if (m_FrontFace.Change(mode)) glFrontFace(mode);
}

void CGLStateCache::CullFace(GLenum mode) {
  if (m_CullFace.Change(mode)) glCullFace(mode);
}

void CGLStateCache::LightModelColorControl(GLint control) {
  if (m_LightModelColorControl.Change(control)) glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, control);
}

void CGLStateCache::PointSize(GLfloat size) {
  if (m_PointSize.Change(size)) glPointSize(size);
}

void CGLStateCache::LoadProjection(const CMatrix& matrix) {
  // The matrix mode is not tracked, so it is set even when the load is skipped.
  glMatrixMode(GL_PROJECTION);
  if (m_bProjectionKnown && std::memcmp(&m_Projection, &matrix, sizeof matrix) == 0) return;
  glLoadMatrixf(matrix.m);
  m_Projection = matrix;
  m_bProjectionKnown = true;
}

void CGLStateCache::ActiveTexture(u32 unit) {
  if (!m_ActiveTexture) return;
  if (m_ActiveUnit.Change(unit)) m_ActiveTexture(GL_TEXTURE0_ARB + unit);
}

void CGLStateCache::BindTexture(GLuint name) {
  if (Unit* unit = Active()) {
    if (unit->m_Texture.Change(name)) glBindTexture(GL_TEXTURE_2D, name);
    return;
  }
  glBindTexture(GL_TEXTURE_2D, name);
  for (Unit& u : m_Units) u.m_Texture.m_bKnown = false;
}

void CGLStateCache::ForgetTexture(GLuint name) {
  for (Unit& u : m_Units) {
    // The entry stays known, now as 0. Otherwise a new texture that glGenTextures gives the same
    // name would look bound already, and its bind would be skipped.
    if (u.m_Texture.m_bKnown && u.m_Texture.m_Value == name) u.m_Texture.m_Value = 0;
  }
}

bool CGLStateCache::NeedsTexEnv(EGLTexEnv env) {
  Unit* unit = Active();
  if (env == EGLTexEnv::eUnknown || !unit) {
    if (unit) {
      unit->m_Env.m_bKnown = false;
    } else {
      // The setup may land on any unit, so all of them forget their environment.
      for (Unit& u : m_Units) u.m_Env.m_bKnown = false;
    }
    return true;
  }
  return unit->m_Env.Change(env);
}
