/*
 * Maps kind codes to creator functions and builds levels through that table, handing over a level
 * only once its Create has succeeded.
 */
#include "game/world/LevelKinds.h"

#include "engine/core/Log.h"
#include "engine/core/SharedInfos.h"
#include "game/world/LevelBase.h"
#include "game/world/WorldLog.h"

Result CLevelKindTable::Register(u32 kind, LevelCreator create) {
  if (!create || kind < kFirstLevelKind || kind >= kFirstLevelKind + kLevelKindCount) return eFailed;
  // Kind 0x4003 lands in slot 2. Registering a kind again replaces its earlier creator.
  m_Creators[kind - kFirstLevelKind] = create;
  return eOK;
}

LevelCreator CLevelKindTable::Find(u32 kind) const {
  if (kind < kFirstLevelKind || kind >= kFirstLevelKind + kLevelKindCount) return nullptr;
  return m_Creators[kind - kFirstLevelKind];
}

Result CreateLevelOfKind(const CLevelKindTable& table, SharedInfos* shared, u32 kind, u16 index, CElementHost* host,
                         CLevelBase** out) {
  *out = nullptr;
  const LevelCreator create = table.Find(kind);
  if (!create) {
    WriteLog(shared ? shared->m_LogPath : nullptr, WorldLogSwitch(),
             u"# CHiddenObjectsWorld::OnPrepareGame failed! unknown level kind 0x%x (level %d)\n", kind,
             static_cast<i32>(index));
    return eFailed;
  }
  CLevelBase* level = create(shared, index, host);
  if (!level) return eOutOfMemory;
  const Result r = level->Create();
  if (Failed(r)) {
    // Create may have failed halfway, so Release runs before the delete, while virtual calls still
    // reach the derived class; *out stays null.
    level->Release();
    delete level;
    return r;
  }
  *out = level;
  return eOK;
}
