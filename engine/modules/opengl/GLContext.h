// The OpenGL renderer's own block of entry points beyond OpenGL 1.1, with
// the flags that say which of them may be called. Filled once the context is
// current and kept in the engine's device block; meshes, textures and
// shaders reach extensions only through it, and never call a null one.
#pragma once

#include "engine/modules/opengl/GLLocal.h"

#include "engine/core/Types.h"

struct GLEntryPoints {
  PFNGLACTIVETEXTUREARBPROC ActiveTextureARB;
  PFNGLMULTITEXCOORD2FARBPROC MultiTexCoord2fARB;
  PFNGLPOINTPARAMETERFARBPROC PointParameterfARB;
  PFNGLPOINTPARAMETERFVARBPROC PointParameterfvARB;
  PFNGLCREATESHADEROBJECTARBPROC CreateShaderObjectARB;
  PFNGLSHADERSOURCEARBPROC ShaderSourceARB;
  PFNGLCOMPILESHADERARBPROC CompileShaderARB;
  PFNGLCREATEPROGRAMOBJECTARBPROC CreateProgramObjectARB;
  PFNGLATTACHOBJECTARBPROC AttachObjectARB;
  PFNGLDETACHOBJECTARBPROC DetachObjectARB;
  PFNGLLINKPROGRAMARBPROC LinkProgramARB;
  PFNGLUSEPROGRAMOBJECTARBPROC UseProgramObjectARB;
  PFNGLDELETEOBJECTARBPROC DeleteObjectARB;
  PFNGLGETOBJECTPARAMETERIVARBPROC GetObjectParameterivARB;
  PFNGLGETINFOLOGARBPROC GetInfoLogARB;
  PFNGLGETUNIFORMLOCATIONARBPROC GetUniformLocationARB;
  PFNGLUNIFORM1IARBPROC Uniform1iARB;
};

// The context block: entry points and what the driver allows.
struct GLContextBlock {
  GLEntryPoints m_Entry;
  u8 m_bVersion14;      // OpenGL 1.4 or later and the point parameters loaded
  u8 m_bMultitexture;   // GL_ARB_multitexture offered and its entry points loaded
  u8 m_bShaderObjects;  // every shader-object entry point loaded
  u8 m_TextureUnits;    // fixed-function texture units that may be addressed
};

// Loads the entry points and sets the flags from the current context.
// 0 on success; GL_INVALID_OPERATION when no context is current.
GLenum GLContextInit(GLContextBlock* block);

// True when the version string starts with "major.minor" at 1.4 or later;
// the release number and vendor text after it do not matter.
bool GLVersionAtLeast14(const char* version);
// True when the space-separated extension list holds exactly this name.
bool GLHasExtension(const char* extensions, const char* name);
