/*
 * Looks up each listed function under its "gl" name, carrying on after a miss and reporting
 * failure at the end.
 */
#include "platform/d3d8/GlFunctions.h"

#include "platform/gl/Wgl.h"

bool LoadGlFunctions(GlFunctions* gl) {
  bool all = true;
#define TRACER_D3D8_GL_LOAD(type, name)                                   \
  gl->name = reinterpret_cast<type>(wglGetProcAddress("gl" #name));      \
  all = all && gl->name != nullptr;
  TRACER_D3D8_GL_FUNCTIONS(TRACER_D3D8_GL_LOAD)
#undef TRACER_D3D8_GL_LOAD
  return all;
}
