// The two parameter texts built into the program: the engine's settings
// ([WORLD], [CAMERA], [LIGHT] ...) and the game's main settings. Static
// data in the INI dialect of CParam; wWinMain wraps each in a CParamStatic.
#pragma once

#include "engine/core/Types.h"

extern const char BuiltinWorldText[];  // UTF-8 with its signature, CR LF line ends
extern const u32 BuiltinWorldTextSize;  // bytes, without the terminating zero
extern const char BuiltinMainText[];
extern const u32 BuiltinMainTextSize;
