// The table of level kinds: which class the construction's kind codes
// create (0x4001 the hidden-object scene, 0x4002 to 0x4005 the mini-games).
// The program fills it at start-up, so the game world never names a level
// class; a kind with no creator is refused when the construction is read.
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class CElementHost;
class CLevelBase;

// Constructs a level of one kind with the shared block, its index in the
// construction and the world's element host; null when memory is short.
using LevelCreator = CLevelBase* (*)(SharedInfos* shared, u16 index, CElementHost* host);

inline constexpr u32 kFirstLevelKind = 0x4001;
inline constexpr u32 kLevelKindCount = 5;

class CLevelKindTable {
 public:
  // eFailed for a kind outside 0x4001 to 0x4005 or a null creator.
  Result Register(u32 kind, LevelCreator create);
  LevelCreator Find(u32 kind) const;  // null when none

 private:
  LevelCreator m_Creators[kLevelKindCount] = {};
};

// The level of construction entry index: made by its kind and created
// (CLevelBase::Create). A kind without a creator writes
// "# CHiddenObjectsWorld::OnPrepareGame failed! unknown level kind 0x%x (level %d)\n"
// and gives eFailed; a failed creation eOutOfMemory or its own result.
// *out is the level only on success.
Result CreateLevelOfKind(const CLevelKindTable& table, SharedInfos* shared, u32 kind, u16 index, CElementHost* host,
                         CLevelBase** out);
