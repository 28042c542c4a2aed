// The program's world: the game world over the data folder beside the
// program, with the table of the level classes it can run. The scene kind
// runs as a level of the common protocol until the hidden-object scene is
// part of the build; the mini-game kinds have no class yet and are refused.
#include <new>

#include "engine/frame/WinMain.h"
#include "game/world/CommonLevel.h"
#include "game/world/HiddenObjectsWorld.h"

CManagedWorld* CreateWorld() {
  auto* world = new (std::nothrow) CHiddenObjectsWorld(kDataFolder);
  if (world) world->LevelKinds().Register(eLevelScene, CreateCommonLevel);
  return world;
}
