// Stand-ins of the world's camera: the filling zoom, the pan limits, the
// glide and the view matrices. Each keeps the values it has until the
// camera is part of the build.
#include "game/world/HiddenObjectsWorld.h"

void CHiddenObjectsWorld::StopCameraMove() { m_bCameraAnim = 0; }
void CHiddenObjectsWorld::StartCameraMove(const CVector3&, f32) {}
void CHiddenObjectsWorld::MoveCameraForQuiz() {}
void CHiddenObjectsWorld::MoveCameraForArrows() {}
void CHiddenObjectsWorld::ResetCamera() {}
void CHiddenObjectsWorld::RecenterCamera() {}
f32 CHiddenObjectsWorld::GetFillZoom(f32, f32, bool, bool) { return 1.0f; }
f32 CHiddenObjectsWorld::GetFillZoomX(f32, f32, bool) { return 1.0f; }
f32 CHiddenObjectsWorld::GetFillZoomY(f32, f32, bool) { return 1.0f; }
f32 CHiddenObjectsWorld::GetFillZoom() { return 1.0f; }
void CHiddenObjectsWorld::UpdateCamera(CVector3*, f32*, f32, bool, f32*, bool) {}
void CHiddenObjectsWorld::ApplyCamera() {}
void CHiddenObjectsWorld::MoveCamera() {}
