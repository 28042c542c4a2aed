// The drawn size some pictures carry in their file name, as in
// "menubar.60x768.png": the last ".WidthxHeight" part before the extension.
#pragma once

#include "engine/core/Types.h"

// Width and height from the name; (-1, -1) when the name has no such part.
void GetSizeFromFileName(const char16_t* name, i32* width, i32* height);
