/*
 * Starts the sample game with a test-made level and drives its world by hand. Play restores a
 * world state with the asked camera and zoom, then puts the play screen up at once; Frames, Press,
 * Drag and Release then act on that world. Pointer helpers write the shared mouse state before the
 * touch call, so code reading either one sees the same event.
 */
#include "tests/game/world/PlayFixture.h"

#include <new>

#include "game/world/ProfileHost.h"
#include "tests/game/world/SampleData.h"

namespace world_test {

CLevelBase* CPlayTestLevel::Create(SharedInfos* shared, u16 index, CElementHost* host) {
  return new (std::nothrow) CPlayTestLevel(shared, index, host);
}

CLevelBase* CSkipTestScene::Create(SharedInfos* shared, u16 index, CElementHost* host) {
  return new (std::nothrow) CSkipTestScene(shared, index, host);
}

PlayFixture::PlayFixture(LevelCreator create) : game(SampleFolder()) {
  EXPECT_EQ(game.Start(create), eOK);
  world = game.World();
  shared = world->m_pSharedInfos;
  current = world->GetLevel(0);
  // Null when create made another kind of level, such as CSkipTestScene; tests of those go through
  // current.
  level = dynamic_cast<CPlayTestLevel*>(current);
  if (level) level->SetSize(2048.0f, 1536.0f);
}

PlayFixture::~PlayFixture() { game.Stop(); }

void PlayFixture::Play(f32 x, f32 y, f32 zoom) {
  ASSERT_NE(current, nullptr);
  ProfileWorldState state = {};
  // Starting from the world's own state keeps the fields not set below.
  world->GetWorldState(&state);
  state.m_CurrentLevel = 0;
  state.m_RequestedLevel = -1;
  state.m_Zoom = zoom;
  state.m_CameraPos[0] = x;
  state.m_CameraPos[1] = y;
  world->SetWorldState(state);
  // A change still waiting for its fade would come after this one.
  if (world->GetPendingScreenState() != eScreenNone) world->ApplyPendingScreen();
  world->SetScreen(eScreenPlay, false);
  shared->m_FrameFactor = 1.0;
}

void PlayFixture::Frames(int frames, f64 factor) {
  shared->m_FrameFactor = factor;
  for (int i = 0; i < frames; ++i) world->MoveCamera();
}

void PlayFixture::Press(f32 x, f32 y) {
  shared->m_MouseDown[0] = 1;
  shared->m_MousePos[0] = x;
  shared->m_MousePos[1] = y;
  world->OnTouchBegin(x, y, 0);
}

void PlayFixture::Drag(f32 x, f32 y) {
  shared->m_MousePos[0] = x;
  shared->m_MousePos[1] = y;
  world->OnTouchMove(x, y, 0);
}

void PlayFixture::Release(f32 x, f32 y) {
  shared->m_MouseDown[0] = 0;
  shared->m_MousePos[0] = x;
  shared->m_MousePos[1] = y;
  world->OnTouchEnd(x, y, 0);
}

i32 PlayFixture::Screen() const {
  // A pending state wins; zero means none is waiting.
  return world->GetPendingScreenState() ? world->GetPendingScreenState() : world->GetScreenState();
}

}  // namespace world_test
