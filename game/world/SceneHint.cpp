// The hint of a scene: the pointer at a random listed object and the
// camera's glide to it.
#include "game/world/HiddenObjectsScene.h"

void CHiddenObjectsScene::OnHint() { CLevelBase::OnHint(); }
