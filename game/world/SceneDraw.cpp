// The scene's drawing: its objects with their parallax and fades, the
// borders and flashlight it drives, the overlay objects and the developer
// collision display. Stand-in bodies until the drawing lands.
#include "game/world/HiddenObjectsScene.h"

void CHiddenObjectsScene::Update() {}

void CHiddenObjectsScene::Render() { CLevelBase::Render(); }

void CHiddenObjectsScene::DrawObjects() {}
