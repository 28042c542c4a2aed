// The screen states' common parts: the change of state with its fade, the
// per-frame update and drawing around each state's own, and the small
// entries the menus and the menubar call.
#include "game/world/HiddenObjectsWorld.h"

void CHiddenObjectsWorld::SetScreen(i32 state, bool) { m_ScreenState = state; }
void CHiddenObjectsWorld::ApplyPendingScreen() {
  m_PrevScreenState = m_ScreenState;
  m_ScreenState = m_PendingScreenState;
  m_PendingScreenState = 0;
}
void CHiddenObjectsWorld::ResumePlay() {}
void CHiddenObjectsWorld::OpenPauseMenu() {}
void CHiddenObjectsWorld::OpenMainMenu() {}
void CHiddenObjectsWorld::OpenBonusMenu() {}
void CHiddenObjectsWorld::ShowPreview() {}
void CHiddenObjectsWorld::ShowObjective() {}
i32 CHiddenObjectsWorld::OpenHelpPage(i32) { return -1; }

Result CHiddenObjectsWorld::Move() {
  CManagedWorld::Move();
  return eOK;
}

void CHiddenObjectsWorld::Render() { CManagedWorld::Render(); }

void CHiddenObjectsWorld::MoveState() {}
void CHiddenObjectsWorld::RenderState() {}
void CHiddenObjectsWorld::MoveIntroState() {}
void CHiddenObjectsWorld::RenderIntroState() {}
void CHiddenObjectsWorld::MoveMenuState() {}
void CHiddenObjectsWorld::RenderMenuState() {}
void CHiddenObjectsWorld::MovePageState() {}
void CHiddenObjectsWorld::RenderPageState() {}
void CHiddenObjectsWorld::MoveOutroState() {}
void CHiddenObjectsWorld::RenderOutroState() {}
void CHiddenObjectsWorld::MoveLevelState() {}
void CHiddenObjectsWorld::RenderLevelState() {}
void CHiddenObjectsWorld::MovePlayState() {}
void CHiddenObjectsWorld::RenderPlayState() {}
void CHiddenObjectsWorld::MovePlay() {}
void CHiddenObjectsWorld::RenderPlay() {}
void CHiddenObjectsWorld::RenderDeveloperOverlay() {}
bool CHiddenObjectsWorld::HasLogo(i32) const { return false; }
bool CHiddenObjectsWorld::IsFadeDone() const { return true; }
void CHiddenObjectsWorld::PauseInput() {}
void CHiddenObjectsWorld::NotifyHost(i32) {}
void CHiddenObjectsWorld::PointerParallax(bool) {}
void CHiddenObjectsWorld::FollowFadeVolume() {}
void CHiddenObjectsWorld::RenderCaptured() {}
bool CHiddenObjectsWorld::StepPopup(CPopupText*, bool) { return false; }
void CHiddenObjectsWorld::AddPlayTime() {}
