// The DirectSound audio engine as the program sees it: its registration,
// and nothing of the sound layer. Registry row 1, descriptor id 2 ("DX81").
#pragma once

#include "engine/core/Result.h"

class CWorld;

Result RegisterAudioEngineDX81(CWorld* world);
