// The OS network engine as the program sees it: its registration, and
// nothing of the HTTP layer. Registry row 3, descriptor id 1 ("OS").
#pragma once

#include "engine/core/Result.h"

class CWorld;

Result RegisterNetworkEngineOS(CWorld* world);
