// CGLStateCache: the fixed-function states the GL renderer's draws set, as
// last sent to the context, so that each draw sends only the states that
// change and the driver revalidates only those. One per context, kept in the
// device block. A state the cache does not know (at the start, after
// Invalidate, which every scene begins with, and after code that sets states
// behind it) is sent on its next use. Every setter of the module that
// touches these states goes through it; the GL state at each draw is the one
// the same calls sent without it.
#pragma once

#include "engine/modules/opengl/GLLocal.h"

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

// The texture environments C3DTextureGL::Apply sets up on a unit.
enum class EGLTexEnv : u8 {
  eUnknown,
  eReplace,      // GL_REPLACE
  eInterpolate,  // GL_COMBINE, previous and texture interpolated by the primary colour
  eModulate,     // GL_MODULATE with the combiner's modulate of the texture
};

class CGLStateCache {
 public:
  static constexpr u32 kUnits = 8;  // texture units tracked; the context block allows no more

  // Forgets every state; activeTexture: the multitexture entry point, null
  // when the context has a single unit (unit 0 is then always active).
  void Invalidate(PFNGLACTIVETEXTUREARBPROC activeTexture);
  void Invalidate() { Invalidate(m_ActiveTexture); }

  // glEnableClientState or glDisableClientState of the vertex, colour,
  // normal and texture-coordinate arrays.
  void ClientArray(GLenum array, bool on);
  // glEnable or glDisable. The texture capabilities (GL_TEXTURE_2D and the
  // four GL_TEXTURE_GEN_*) belong to the active unit; capabilities the
  // cache does not track are sent every time.
  void Enable(GLenum cap, bool on);
  void BlendFunc(GLenum source, GLenum destination);
  void DepthFunc(GLenum function);
  void DepthMask(GLboolean write);
  void PolygonMode(GLenum mode);  // both faces
  void FrontFace(GLenum mode);
  void CullFace(GLenum mode);
  void LightModelColorControl(GLint control);
  void PointSize(GLfloat size);
  void LoadProjection(const CMatrix& matrix);  // leaves GL_PROJECTION the matrix mode
  // glActiveTextureARB; ignored without multitexture.
  void ActiveTexture(u32 unit);
  // glBindTexture (GL_TEXTURE_2D) on the active unit.
  void BindTexture(GLuint name);
  // A texture name is being deleted: the units it was bound to fall back
  // to texture 0, as GL makes them.
  void ForgetTexture(GLuint name);
  // Whether the active unit needs the environment set up again; records
  // it as set. eUnknown (a setup that depends on more than its name)
  // always needs it and leaves the unit unknown.
  bool NeedsTexEnv(EGLTexEnv env);

 private:
  // A state's last value; unknown until first sent.
  template <typename T>
  struct Known {
    T m_Value{};
    bool m_bKnown = false;
    // Records the value; true when it must be sent.
    bool Change(T value) {
      if (m_bKnown && m_Value == value) return false;
      m_Value = value;
      m_bKnown = true;
      return true;
    }
  };

  enum : u32 { kFog, kAlphaTest, kBlend, kPointSprite, kColorMaterial, kLight0, kLight1, kLighting,
               kDepthTest, kCullFace, kStencilTest, kCapCount };
  enum : u32 { kTexture2D, kTexGenS, kTexGenT, kTexGenR, kTexGenQ, kUnitCapCount };
  enum : u32 { kVertexArray, kColorArray, kNormalArray, kTexCoordArray, kArrayCount };

  struct Unit {
    Known<bool> m_Caps[kUnitCapCount];
    Known<GLuint> m_Texture;
    Known<EGLTexEnv> m_Env;
  };

  // The active unit's entry; null when the active unit is not known.
  Unit* Active();

  PFNGLACTIVETEXTUREARBPROC m_ActiveTexture = nullptr;
  Known<u32> m_ActiveUnit;
  Known<bool> m_Caps[kCapCount];
  Known<bool> m_Arrays[kArrayCount];
  Unit m_Units[kUnits];
  Known<GLenum> m_BlendSource, m_BlendDestination, m_DepthFunc, m_PolygonMode, m_FrontFace, m_CullFace;
  Known<GLboolean> m_DepthMask;
  Known<GLint> m_LightModelColorControl;
  Known<GLfloat> m_PointSize;
  CMatrix m_Projection{};
  bool m_bProjectionKnown = false;
};
