// The construction file "%s_construct.raw" after its header: the build
// number, the kind of every level and of every tooltip, in construction
// order, and the two construction flags. The game world reads it first at
// start-up and creates its levels and tooltips from it.
#pragma once

#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CDataStream;

// The most levels or tooltips a construction may name: each one's index is 16 bits.
inline constexpr u32 kMostConstructElements = 0xFFFF;

struct ConstructFile {
  i32 m_BuildNumber = 0;
  std::vector<u32> m_LevelKinds;    // 0x4001 scene, 0x4002 to 0x4005 the mini-games
  std::vector<u32> m_TooltipKinds;  // 0x2001 object list, 0x2002 zone
  u8 m_Flags[2] = {};               // the scene's help pages 6 and 7 may show
};

// Every field in order; each kind is read before it is kept, so no count is
// trusted beyond the bytes the stream holds. eFailed on a short read or a
// count above kMostConstructElements, eOutOfMemory when a list cannot
// grow; out changes only on success.
Result ReadConstructFile(CDataStream* stream, ConstructFile* out);
