// Private to the OpenGL module: the one place its platform layer (the GL
// context layer, GL's own declarations and the display modes) enters the
// module. The rest of the program sees only OpenGLModule.h.
#pragma once

#include "platform/gl/GLApi.h"
#include "platform/gl/Wgl.h"
#include "platform/win/Display.h"
