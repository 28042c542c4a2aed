// Writes a small 3DS scene with lib3ds itself: one textured material, two
// one-triangle meshes, and an object node for each, the second under the
// first. The fuzz seeds start from it, and the import tests replay what the
// fuzzer made of it.
#pragma once

// False when the file cannot be written.
bool WriteSampleScene3ds(const char* path);
