// Stand-ins of the world's input: pointer, touch, zoom and tilt routing,
// the developer keys and the developer skip. Each passes the message on or
// does nothing until the input handling is part of the build.
#include "game/world/HiddenObjectsWorld.h"

Result CHiddenObjectsWorld::OnMessage(WorldMessage* message) {
  return CManagedWorld::OnMessage(message) == eOK ? eOK : eFailed;
}

void CHiddenObjectsWorld::SetOrientation(u32) {}
void CHiddenObjectsWorld::OnTilt(f32, f32, f32) {}
void CHiddenObjectsWorld::OnTouchBegin(f32, f32, i32) {}
void CHiddenObjectsWorld::OnTouchMove(f32, f32, i32) {}
void CHiddenObjectsWorld::OnTouchCancel() {}
void CHiddenObjectsWorld::OnTouchEnd(f32, f32, i32) {}
i32 CHiddenObjectsWorld::OnPinch(f32, f32, f32, f32) { return 0; }
void CHiddenObjectsWorld::OnZoom(f32) {}
void CHiddenObjectsWorld::RequestZoomToggle() {}
Result CHiddenObjectsWorld::ClickTooltips(f32, f32) { return eFailed; }
void CHiddenObjectsWorld::Skip() {}
Result CHiddenObjectsWorld::UseKeyOnZone(u32) { return eFailed; }
void CHiddenObjectsWorld::RenderDeveloperLevelList() {}
