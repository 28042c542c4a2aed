// The GL entry points beyond OpenGL 1.1 that the Direct3D layer draws with
// (programs, buffers, framebuffers, samplers), taken from the device's
// context through the GL context layer once it is current. Private to the
// layer; one table per device.
#pragma once

#include "platform/gl/GLApi.h"

// One row per function, expanded twice: here into the fields of GlFunctions and in LoadGlFunctions
// into the lookups. A new row therefore adds a field and also makes that function required. The
// second item must be the exact GL name without its prefix, since ActiveTexture becomes both the
// field and the string "glActiveTexture". Functions of OpenGL 1.1 do not belong here, because
// wglGetProcAddress generally returns null for them and the whole load would fail. Each row but
// the last needs its trailing backslash, and a line comment among the rows would swallow those
// after it.
#define TRACER_D3D8_GL_FUNCTIONS(X)                                   \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                            \
  X(PFNGLCREATESHADERPROC, CreateShader)                              \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                              \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                            \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                      \
  X(PFNGLDELETESHADERPROC, DeleteShader)                              \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                            \
  X(PFNGLATTACHSHADERPROC, AttachShader)                              \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                  \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                              \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                    \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                            \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                  \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                  \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                    \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                    \
  X(PFNGLUNIFORM2FVPROC, Uniform2fv)                                  \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                  \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                  \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                      \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                      \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                  \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                  \
  X(PFNGLBUFFERDATAPROC, BufferData)                                  \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                            \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                            \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                        \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                        \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                  \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)        \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)      \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                          \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)          \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                        \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                        \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)              \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)        \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)          \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                  \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                      \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                      \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                        \
  X(PFNGLGENSAMPLERSPROC, GenSamplers)                                \
  X(PFNGLBINDSAMPLERPROC, BindSampler)                                \
  X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                    \
  X(PFNGLSAMPLERPARAMETERFVPROC, SamplerParameterfv)                  \
  X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                          \
  X(PFNGLPROVOKINGVERTEXPROC, ProvokingVertex)

// Holds plain pointers with no initial values, so nothing may be called through it before
// LoadGlFunctions has run with a current context. After a failed load some fields are null and
// others filled, so the table as a whole is unusable. WGL does not promise that an address
// obtained in one context works in another with a different pixel format, so a table belongs with
// the context it was loaded from.
struct GlFunctions {
// The field takes the bare name, so calls read gl->UseProgram(...) and cannot clash with a global
// function called glUseProgram.
#define TRACER_D3D8_GL_FIELD(type, name) type name;
  TRACER_D3D8_GL_FUNCTIONS(TRACER_D3D8_GL_FIELD)
#undef TRACER_D3D8_GL_FIELD
};

// Fills the table from the current context; false when any entry point is
// missing (the device then cannot be created).
bool LoadGlFunctions(GlFunctions* gl);
