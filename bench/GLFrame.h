// What the benchmarks of frames through the GL renderer share: a window of
// their own on SDL's offscreen driver with Mesa's software rasteriser, the
// frame read back, and the comparison of our frame with the bare one.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/core/Types.h"
#include "platform/os/Handle.h"

class CWorld;

// Chooses SDL's offscreen driver and Mesa's software rasteriser; before
// the GL renderer is registered, which starts the video layer.
void UseOffscreenGL();

// Loads the world (its parameters set, its renderer registered and
// selected) into a borderless offscreen window of width x height, with its
// data folder (with its separator); the program ends with a message when
// the world does not load.
HWND LoadInOffscreenWindow(CWorld* world, const char16_t* className, u16 width, u16 height,
                           const char16_t* dataPath = u"");

// The frame being drawn, RGBA, bottom row first.
std::vector<u8> ReadFrame(u16 width, u16 height);

// Prints the largest channel difference between the two frames and how
// many pixels of either differ from the background colour (0xRRGGBB).
void PrintFrameComparison(const std::vector<u8>& ours, const std::vector<u8>& bare, u32 background);

// Draws our frame and the bare one of width x height, reads each back and
// prints their comparison.
void CompareFrames(u16 width, u16 height, const std::function<void()>& ours, const std::function<void()>& bare,
                   u32 background);

// The timing loop of a frame benchmark: each frame finished by GL before
// the next.
void TimeFrames(benchmark::State& state, const std::function<void()>& draw);
