// The scene's input: pointer events for the flashlight, and the click that
// finds, carries or misses an object.
#include "game/world/HiddenObjectsScene.h"

Result CHiddenObjectsScene::OnPointerDown(f32, f32) { return eFailed; }

Result CHiddenObjectsScene::OnPointerMove(f32, f32, f32) { return eFailed; }

Result CHiddenObjectsScene::OnPointerUp(f32, f32) { return eFailed; }

Result CHiddenObjectsScene::OnClick(f32, f32) { return eFailed; }

bool CHiddenObjectsScene::MaskBit(const ClickMask&, u32, u32, f32, f32) { return false; }
