// One harness per picture reader: the input is decoded from memory, from an
// archive entry and from a file under a name that picks the reader, as the
// texture loaders do, with the game's power-of-two rule and texture limits.
#pragma once

#include <cstddef>
#include <cstdint>

// extension: ".png", ".jpg", ".tga" or ".raw".
void FuzzPicture(const char* extension, const uint8_t* data, size_t size);
