/*
 * Looks up the extension entry points of the current context and reduces them to flags that
 * callers test before using one. GLContextInit clears the block, loads the pointers, then reads
 * the version and extension strings, so that a flag needs both the driver's word and non-null
 * pointers. It must run with a context current, because WGL's entry points belong to a context.
 */
#include "engine/modules/opengl/GLContext.h"

#include <cstdio>
#include <cstring>

#include "engine/modules/opengl/GLLocal.h"

namespace {

template <typename T>
void Load(T& entry, const char* name) {
  entry = reinterpret_cast<T>(wglGetProcAddress(name));
}

}  // namespace

bool GLVersionAtLeast14(const char* version) {
  if (!version) return false;
  int major = 0, minor = 0;
  // Both numbers must parse, so "1" alone fails. "1.3.1" gives 1 and 3, which is too old; "2.0"
  // passes on its major number although its minor is below 4.
  if (std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  return major > 1 || (major == 1 && minor >= 4);
}

bool GLHasExtension(const char* extensions, const char* name) {
  if (!extensions || !name || !name[0]) return false;
  const size_t n = std::strlen(name);
  // A hit inside a longer name does not count: "GL_EXT_texture" also starts "GL_EXT_texture3D",
  // where p[n] is '3', so the search goes on behind it.
  for (const char* p = extensions; (p = std::strstr(p, name)) != nullptr; p += n) {
    const bool startsWord = p == extensions || p[-1] == ' ';
    const bool endsWord = p[n] == ' ' || p[n] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

GLenum GLContextInit(GLContextBlock* block) {
  *block = {};
  // The block is already zeroed here, so after this failure every flag reads false.
  if (!wglGetCurrentContext()) return GL_INVALID_OPERATION;
  GLEntryPoints& e = block->m_Entry;
  Load(e.ActiveTextureARB, "glActiveTextureARB");
  Load(e.MultiTexCoord2fARB, "glMultiTexCoord2fARB");
  Load(e.PointParameterfARB, "glPointParameterfARB");
  Load(e.PointParameterfvARB, "glPointParameterfvARB");
  Load(e.CreateShaderObjectARB, "glCreateShaderObjectARB");
  Load(e.ShaderSourceARB, "glShaderSourceARB");
  Load(e.CompileShaderARB, "glCompileShaderARB");
  Load(e.CreateProgramObjectARB, "glCreateProgramObjectARB");
  Load(e.AttachObjectARB, "glAttachObjectARB");
  Load(e.DetachObjectARB, "glDetachObjectARB");
  Load(e.LinkProgramARB, "glLinkProgramARB");
  Load(e.UseProgramObjectARB, "glUseProgramObjectARB");
  Load(e.DeleteObjectARB, "glDeleteObjectARB");
  Load(e.GetObjectParameterivARB, "glGetObjectParameterivARB");
  Load(e.GetInfoLogARB, "glGetInfoLogARB");
  Load(e.GetUniformLocationARB, "glGetUniformLocationARB");
  Load(e.Uniform1iARB, "glUniform1iARB");

  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  block->m_bVersion14 = GLVersionAtLeast14(version) && e.PointParameterfARB && e.PointParameterfvARB;
  block->m_bMultitexture =
      GLHasExtension(extensions, "GL_ARB_multitexture") && e.ActiveTextureARB && e.MultiTexCoord2fARB;
  block->m_bShaderObjects = GLHasExtension(extensions, "GL_ARB_shader_objects") &&
                            GLHasExtension(extensions, "GL_ARB_fragment_shader") && e.CreateShaderObjectARB && e.ShaderSourceARB && e.CompileShaderARB &&
                            e.CreateProgramObjectARB && e.AttachObjectARB && e.DetachObjectARB &&
                            e.LinkProgramARB && e.UseProgramObjectARB && e.DeleteObjectARB &&
                            e.GetObjectParameterivARB && e.GetInfoLogARB && e.GetUniformLocationARB &&
                            e.Uniform1iARB;
  // Without multitexture the query would be an invalid enum, so one unit is assumed. The result
  // stays within 1 to 8, the units the state cache tracks: 16 becomes 8.
  GLint units = 1;
  if (block->m_bMultitexture) glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
  block->m_TextureUnits = static_cast<u8>(units < 1 ? 1 : units > 8 ? 8 : units);
  return version ? 0 : GL_INVALID_OPERATION;
}
