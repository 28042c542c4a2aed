// The switch of the game world's log lines ("# CHiddenObjectsWorld::..."):
// off, as nearly all log lines are, unless the environment variable
// TRACER_WORLD_LOG is 1 when the program starts, so that the start-up
// sequence can be followed in the log without building anything anew.
#pragma once

#include "engine/core/Types.h"

inline constexpr char kWorldLogVariable[] = "TRACER_WORLD_LOG";

// The switch WriteLog takes: 1 when TRACER_WORLD_LOG is "1", else 0; read
// at the first call.
u8 WorldLogSwitch();
