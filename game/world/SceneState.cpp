// The scene's saved blocks: the progress after the level's (follow-up,
// texts, sparkle and reveal records of every param) and the state.
#include "game/world/HiddenObjectsScene.h"

Result CHiddenObjectsScene::SaveProgress(CDataStream* stream) { return CLevelBase::SaveProgress(stream); }

Result CHiddenObjectsScene::LoadProgress(CDataStream* stream, u32 version) {
  return CLevelBase::LoadProgress(stream, version);
}

Result CHiddenObjectsScene::SaveState(CDataStream* stream) { return CLevelBase::SaveState(stream); }

Result CHiddenObjectsScene::LoadState(CDataStream* stream, u32 version) {
  return CLevelBase::LoadState(stream, version);
}
