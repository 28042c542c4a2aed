// The mini-game level kinds put into the program's table of level kinds:
// 0x4002 JIGSAW, 0x4003 SHOOT, 0x4004 SLIDING, 0x4005 MATCH3, each made
// by its level class.
#pragma once

#include "engine/core/Result.h"

class CLevelKindTable;

// eFailed when the table refuses one of them.
Result RegisterMiniGameKinds(CLevelKindTable& table);
