// The Direct3D 8 renderer as the program sees it: its registration, and
// nothing of Direct3D. Registry row 0, descriptor id 2 ("DX81", "DirectX 8.1").
#pragma once

#include "engine/core/Result.h"

class CWorld;

Result Register3DEngineDX81(CWorld* world);
