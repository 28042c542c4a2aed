// The two boxes with which a failed start-up ends.
#pragma once

#include "engine/core/Types.h"

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 50;

// "Error (v2,050)": the fixed sentences, then "\n\n(" errorText ")" when an
// error text is given and not empty.
void ShowStartupError(const char16_t* errorText);
// "Warning (v2,050)": the data path is unreachable.
void ShowStartupWarning();
