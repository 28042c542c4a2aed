// The OpenGL renderer as the program sees it: its registration, and
// nothing of GL. Registry row 0, descriptor id 4 ("GL", "OpenGL 1.2").
#pragma once

#include "engine/core/Result.h"

class CWorld;

Result Register3DEngineGL(CWorld* world);
