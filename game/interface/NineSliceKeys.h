// The parameter keys of the nine textures of a nine-slice frame, in the
// frame's subset order: upper left, upper edge, upper right, left edge,
// body, right edge, lower left, lower edge, lower right. Each frame's
// section gives its own file names under these keys.
#pragma once

#include "engine/core/Types.h"

inline constexpr u32 kNineSliceKeyCount = 9;
inline constexpr const char16_t* kNineSliceKeys[kNineSliceKeyCount] = {
    u"DLG_UPPER_LEFT_TEXTURE_FILE_NAME", u"DLG_UPPER_TEXTURE_FILE_NAME", u"DLG_UPPER_RIGHT_TEXTURE_FILE_NAME",
    u"DLG_LEFT_TEXTURE_FILE_NAME",       u"DLG_BODY_TEXTURE_FILE_NAME",  u"DLG_RIGHT_TEXTURE_FILE_NAME",
    u"DLG_LOWER_LEFT_TEXTURE_FILE_NAME", u"DLG_LOWER_TEXTURE_FILE_NAME", u"DLG_LOWER_RIGHT_TEXTURE_FILE_NAME"};
