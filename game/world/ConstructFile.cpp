/*
 * Reads the construction fields in stream order, with one helper for both kind lists, and gathers
 * them in a local struct that is moved out at the end.
 */
#include "game/world/ConstructFile.h"

#include <utility>

#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"

namespace {

bool Get(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }

Result ReadKinds(CDataStream* s, std::vector<u32>* kinds) {
  u32 count = 0;
  // The limit is tested before the loop: 0xFFFF passes, 0x10000 fails, and 0 gives an empty list.
  if (!Get(s, &count, 4) || count > kMostConstructElements) return eFailed;
  for (u32 i = 0; i < count; ++i) {
    u32 kind = 0;
    if (!Get(s, &kind, 4)) return eFailed;
    if (Failed(VectorAppend(*kinds, kind))) return eOutOfMemory;
  }
  return eOK;
}

}  // namespace

Result ReadConstructFile(CDataStream* stream, ConstructFile* out) {
  if (!stream || !out) return eFailed;
  ConstructFile read;
  if (!Get(stream, &read.m_BuildNumber, 4)) return eFailed;
  if (const Result r = ReadKinds(stream, &read.m_LevelKinds); Failed(r)) return r;
  if (const Result r = ReadKinds(stream, &read.m_TooltipKinds); Failed(r)) return r;
  if (!Get(stream, &read.m_Flags[0], 1) || !Get(stream, &read.m_Flags[1], 1)) return eFailed;
  *out = std::move(read);
  return eOK;
}
