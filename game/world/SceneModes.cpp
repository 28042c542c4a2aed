// Starting a mode of the scene: the toolbar's list of the mode's keys, the
// texts, timer, camera and sweep of the mode, and the chain of modes that
// follows when one cannot start.
#include "game/world/HiddenObjectsScene.h"

Result CHiddenObjectsScene::SetMode(u32 mode) { return CLevelBase::SetMode(mode); }

i32 CHiddenObjectsScene::NextMode() { return eModeArrows; }

void CHiddenObjectsScene::StartTimer(i32 seconds) { CLevelBase::StartTimer(seconds); }

bool CHiddenObjectsScene::IsHintRechargePaused() { return CLevelBase::IsHintRechargePaused(); }

bool CHiddenObjectsScene::IsHintDisabled() { return CLevelBase::IsHintDisabled(); }

bool CHiddenObjectsScene::IsCameraYKept() { return false; }

bool CHiddenObjectsScene::IsPannable() { return CLevelBase::IsPannable(); }

void CHiddenObjectsScene::LoadSounds() { CLevelBase::LoadSounds(); }

void CHiddenObjectsScene::RestartSweep() {}
