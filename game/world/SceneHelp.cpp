// The scene's help pages: which pages a visit shows, their texts and their
// pictures. Stand-in bodies until the help pages land.
#include "game/world/HiddenObjectsScene.h"

u32 CHiddenObjectsScene::GetTutorialIndex() { return 0; }

i32 CHiddenObjectsScene::FirstHelpPage() { return 1; }

i32 CHiddenObjectsScene::LastHelpPage() { return 13; }

bool CHiddenObjectsScene::IsHelpPageSkipped(i32) { return false; }

void CHiddenObjectsScene::ShowHelpPage() {}

void CHiddenObjectsScene::DrawHelpPage() {}
