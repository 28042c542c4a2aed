// The switch of the game world's log lines (off, as nearly all log lines
// are); every "# CHiddenObjectsWorld::..." line of this folder passes it.
#pragma once

#include "engine/core/Types.h"

inline constexpr u8 kWorldLog = 0;
