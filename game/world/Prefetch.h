// "prefetch.params", the developer file in the data folder: a byte 2, then
// the developer mode, web scoring allowed, external links allowed, a byte
// not read and the charset-font flag. A missing file is normal.
#pragma once

#include "engine/core/Result.h"
#include "game/world/GameData.h"

inline constexpr char16_t kPrefetchFileName[] = u"prefetch.params";

// Web scoring and external links start allowed; a file whose first byte is
// 2 and that holds five more sets the flags and charsetFont. The overlay
// flag becomes a copy of the developer mode in every case. eFailed when the
// file does not open, else eOK.
Result ReadPrefetchParams(const char16_t* dataPath, GameData* data, u8* charsetFont);
