// The two halves of the start-up benchmark's children that the game's own
// headers must not meet: the bare SDL, OpenGL and OpenAL program, and the
// line each child writes at its first frame.
#pragma once

#include <cstdint>

// CLOCK_MONOTONIC in nanoseconds, the clock both sides of the pair read.
int64_t StartupClockNs();
// Writes "first-frame <ns>" to standard output.
void ReportFirstFrame();
// Opens the game's window and sound device, reads the archive's entries,
// draws and swaps one frame, reports it and shuts down: the exit code.
int BareStartup(const char* archivePath);
