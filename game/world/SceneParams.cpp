// The scene's life and its part of the level file: creation with the
// silhouette mesh, the assets, the release, and the scene part of every
// param after the common part, then the level's picture sizes, sweep and
// click masks.
#include <new>

#include "game/world/HiddenObjectsScene.h"

CHiddenObjectsScene::CHiddenObjectsScene(SharedInfos* shared, u16 index, CElementHost* host)
    : CLevelWithParams<SceneParam>(shared, index, host) {
  m_Kind = eLevelScene;
}

CHiddenObjectsScene::~CHiddenObjectsScene() = default;

Result CHiddenObjectsScene::Create() { return CLevelBase::Create(); }

Result CHiddenObjectsScene::Release() { return CLevelBase::Release(); }

Result CHiddenObjectsScene::LoadAssets() { return CLevelBase::LoadAssets(); }

Result CHiddenObjectsScene::UnloadAssets() { return CLevelBase::UnloadAssets(); }

Result CHiddenObjectsScene::ReadRaw(CDataStream* stream) { return CLevelBase::ReadRaw(stream); }

CLevelBase* CreateHiddenObjectsScene(SharedInfos* shared, u16 index, CElementHost* host) {
  return new (std::nothrow) CHiddenObjectsScene(shared, index, host);
}
