#include "game/minigames/MiniGameKinds.h"

#include <new>

#include "game/minigames/MiniGameSliding.h"
#include "game/world/LevelKinds.h"
#include "game/world/LevelTypes.h"

namespace {

template <typename Level>
CLevelBase* Make(SharedInfos* shared, u16 index, CElementHost* host) {
  return new (std::nothrow) Level(shared, index, host);
}

}  // namespace

Result RegisterMiniGameKinds(CLevelKindTable& table) {
  if (Failed(table.Register(eLevelSliding, &Make<CMiniGameSliding>))) return eFailed;
  return eOK;
}
