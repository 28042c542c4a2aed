// The sparkles that point out the scene's searchable objects. Stand-in
// body until the sparkles land.
#include "game/world/HiddenObjectsScene.h"

void CHiddenObjectsScene::AttachSparkles() {}
