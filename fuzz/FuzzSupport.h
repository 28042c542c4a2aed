// What every fuzz harness shares: a world whose 3D engine is the null
// renderer (fonts, meshes and elements reach their engine through it), and
// scratch files in a folder of the process's own for the readers that take
// a path or an open file. Each harness feeds one input through the call the
// game itself makes, and frees whatever the call made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Packer.h"
#include "engine/core/Types.h"

struct SharedInfos;
class C3DEngineNull;

// Made on first use and kept for the process; the game's settings that
// matter to readers are set (power-of-two pictures, 1,024-pixel textures).
SharedInfos* FuzzShared();
C3DEngineNull* FuzzEngine();

// A sanitizer error in a child the engine forks counts as a finding of the
// parent's input (children die quietly otherwise). For harnesses whose
// child runs only our code over a library that keeps its memory in order.
void FuzzChildErrorsAreFindings();

// Writes the bytes to a file of the scratch folder and returns its wide
// path; the same name is overwritten by the next input.
std::u16string FuzzScratchFile(const char* name, const uint8_t* data, size_t size);

// An archive entry over the bytes, as a lookup leaves one: an open file
// positioned at the entry's data, the entry's size and its name. Close
// with FuzzCloseEntry.
bool FuzzOpenEntry(PackerEntry* entry, const char16_t* name, const uint8_t* data, size_t size);
void FuzzCloseEntry(PackerEntry* entry);
