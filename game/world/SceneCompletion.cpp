// The scene's completion flow: the fades, the end of a mode and what its
// block leads to, the follow-up objects, the time-out and the leaving of a
// param.
#include "game/world/HiddenObjectsScene.h"

i32 CHiddenObjectsScene::UpdateFades() { return 0; }

i32 CHiddenObjectsScene::StepCompletion() { return 0; }

Result CHiddenObjectsScene::OnModeDone(u8, const SceneModeBlock*) { return eOK; }

void CHiddenObjectsScene::ObjectFollowUp(u32) {}

bool CHiddenObjectsScene::OnTimeOut() { return CLevelBase::OnTimeOut(); }

void CHiddenObjectsScene::OnLeave() {}

void CHiddenObjectsScene::LeaveParam() { CLevelBase::LeaveParam(); }
