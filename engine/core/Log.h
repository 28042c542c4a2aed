// The log writer. Each call site passes its own constant switch; nearly all
// are off, and then nothing at all happens. A line is formatted once into a
// buffer of 4,096 units and written as plain text to standard error and,
// when a path is given, appended to the log file (flushed and closed per line).
#pragma once

#include "engine/core/Types.h"

inline constexpr size_t kLogLineSize = 4096;

void WriteLog(const char16_t* logPath, u8 enabled, const char16_t* format, ...);
