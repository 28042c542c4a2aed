// Private to the Direct3D module: the one place its platform layer (the
// Direct3D 8 and D3DX8 subset drawn through OpenGL) enters the module. The
// rest of the program sees only Direct3D8Module.h.
#pragma once

#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/D3DX8.h"
