// The program's world: the game world over the data folder beside the
// program, with the table of the level classes it can run: the
// hidden-object scene and the mini-games.
#include <new>

#include "engine/frame/WinMain.h"
#include "game/minigames/MiniGameKinds.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/HiddenObjectsWorld.h"

CManagedWorld* CreateWorld() {
  auto* world = new (std::nothrow) CHiddenObjectsWorld(kDataFolder);
  if (!world) return nullptr;
  CLevelKindTable& kinds = world->LevelKinds();
  if (Failed(kinds.Register(eLevelScene, CreateHiddenObjectsScene)) || Failed(RegisterMiniGameKinds(kinds))) {
    delete world;
    return nullptr;
  }
  return world;
}
