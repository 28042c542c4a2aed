// The program's world: the game world over the data folder beside the
// program, with the table of the level classes it can run. The scene kind
// runs as a level of the common protocol until the hidden-object scene is
// part of the build; the mini-game kinds have their classes.
#include <new>

#include "engine/frame/WinMain.h"
#include "game/minigames/MiniGameKinds.h"
#include "game/world/CommonLevel.h"
#include "game/world/HiddenObjectsWorld.h"

CManagedWorld* CreateWorld() {
  auto* world = new (std::nothrow) CHiddenObjectsWorld(kDataFolder);
  if (!world) return nullptr;
  CLevelKindTable& kinds = world->LevelKinds();
  if (Failed(kinds.Register(eLevelScene, CreateCommonLevel)) || Failed(RegisterMiniGameKinds(kinds))) {
    delete world;
    return nullptr;
  }
  return world;
}
