// Result codes: 0 is success, any negative value a failure. Callers test for
// a negative value, never for one particular code.
#pragma once

#include "engine/core/Types.h"

using Result = i32;

enum : i32 {
  eOK = 0,
  eFailed = static_cast<i32>(0x80000001u),        // general failure; also "message not consumed"
  eOutOfMemory = static_cast<i32>(0x80000002u),   // allocation failed, or a module cannot be installed
  eNoMainModule = static_cast<i32>(0x80000006u),  // no 3D module was selected
  eWindowFailed = static_cast<i32>(0x80000007u),  // window or display cannot be set up
  eBadFlags = static_cast<i32>(0x8100000au),      // creation flags a factory does not accept
  eCannotRead = static_cast<i32>(0x8100000bu),    // a file that cannot be opened for reading
  eNotPowerOfTwo = static_cast<i32>(0x8100000cu), // picture side not a power of two (file or entry)
  eNotPowerOfTwoMemory = static_cast<i32>(0x8300000cu), // the same for a memory block
  ePictureTooLarge = static_cast<i32>(0x8100000du), // a picture side larger than any texture takes
  eMissingFile = static_cast<i32>(0x8400000bu),   // a file that must exist cannot be opened
  eCannotWrite = static_cast<i32>(0x8500000bu),   // a file that cannot be created for writing
};

inline constexpr bool Failed(Result r) { return r < 0; }
inline constexpr bool Succeeded(Result r) { return r >= 0; }
