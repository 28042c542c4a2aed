// The program's world: the game world over the data folder beside the
// program, with the table of the level classes it can run.
#include <new>

#include "engine/frame/WinMain.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"

namespace {

// The scene kind runs as a level of the common protocol (its params, arrows,
// texts, ambient sounds and stars) until the hidden-object scene is part of
// the build; the mini-game kinds have no class yet and are refused.
class CCommonLevel : public CLevelWithParams<LevelParam> {
 public:
  CCommonLevel(SharedInfos* shared, u16 index, CElementHost* host) : CLevelWithParams<LevelParam>(shared, index, host) {
    m_Kind = eLevelScene;
  }
};

CLevelBase* CreateSceneLevel(SharedInfos* shared, u16 index, CElementHost* host) {
  return new (std::nothrow) CCommonLevel(shared, index, host);
}

}  // namespace

CManagedWorld* CreateWorld() {
  auto* world = new (std::nothrow) CHiddenObjectsWorld(kDataFolder);
  if (world) world->LevelKinds().Register(eLevelScene, CreateSceneLevel);
  return world;
}
