// The answer of work run in a child process (OsRunIsolated): the sink that
// collects its bytes into a vector, shared by the readers that hand
// untrusted files to a child (3DS import, TrueType atlas building).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Allocate.h"
#include "engine/core/Types.h"

// Appends the bytes to the std::vector<u8> at bytes; false (the answer
// refused) when the vector cannot grow.
inline bool KeepIsolatedAnswer(void* bytes, const u8* data, size_t size) {
  return Succeeded(VectorAppend(*static_cast<std::vector<u8>*>(bytes), data, size));
}
