/*
 * Fills the level kind table with one creating function per mini-game, so levels can be made from
 * their kind number alone.
 */
#include "game/minigames/MiniGameKinds.h"

#include <new>

#include "game/minigames/MiniGameJigsaw.h"
#include "game/minigames/MiniGameMatch3.h"
#include "game/minigames/MiniGameShoot.h"
#include "game/minigames/MiniGameSliding.h"
#include "game/world/LevelKinds.h"
#include "game/world/LevelTypes.h"

namespace {

template <typename Level>
CLevelBase* Make(SharedInfos* shared, u16 index, CElementHost* host) {
  // When memory runs out this gives null instead of throwing.
  return new (std::nothrow) Level(shared, index, host);
}

}  // namespace

Result RegisterMiniGameKinds(CLevelKindTable& table) {
  // Registration stops at the first refusal, and kinds already entered are not taken back here.
  if (Failed(table.Register(eLevelJigsaw, &Make<CMiniGameJigsaw>)) ||
      Failed(table.Register(eLevelShoot, &Make<CMiniGameShoot>)) ||
      Failed(table.Register(eLevelSliding, &Make<CMiniGameSliding>)) ||
      Failed(table.Register(eLevelMatch3, &Make<CMiniGameMatch3>))) {
    return eFailed;
  }
  return eOK;
}
