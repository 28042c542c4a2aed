// The OpenGL, extension and GLU headers for the renderer and its tests.
// The window layer's types come first: both define APIENTRY, which is empty
// on this platform, and this order keeps one definition.
#pragma once

#include "platform/os/WinTypes.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
