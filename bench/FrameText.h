// The text the text benchmarks draw: a frame's worth of glyphs, in lines of
// about 80 characters.
#pragma once

#include <cstddef>
#include <string>

std::u16string FrameText(size_t glyphs);
