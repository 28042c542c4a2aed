// The game flow: starting, continuing and ending games, level requests and
// the entry into a level, the texts queued for the popups, the language
// switch and the web pages.
#include "game/world/HiddenObjectsWorld.h"

Result CHiddenObjectsWorld::StartNewGame(i32) { return eFailed; }
Result CHiddenObjectsWorld::ContinueGame(i32) { return eFailed; }
Result CHiddenObjectsWorld::PlayBonusLevel(i32) { return eFailed; }
void CHiddenObjectsWorld::RequestParam(i32 param) {
  m_RequestedParam = param;
  RequestLevel(m_CurrentLevel);
}
void CHiddenObjectsWorld::CompleteGame(bool) {}
void CHiddenObjectsWorld::QuitToMenu() {}
void CHiddenObjectsWorld::DisableTooltip(u32) {}
void CHiddenObjectsWorld::EnableTooltip(u32) {}
i32 CHiddenObjectsWorld::NotifyTooltip(u32, i32, u32, bool) { return -1; }
void CHiddenObjectsWorld::CheckTooltipsComplete() {}
void CHiddenObjectsWorld::RequestLanguage(i32 language) { m_RequestedLanguage = language; }
Result CHiddenObjectsWorld::ApplyLanguage(i32) { return eOK; }
Result CHiddenObjectsWorld::ReloadLanguageTextures() { return eOK; }
CScreenLayeredMenu* CHiddenObjectsWorld::SelectIntroMenu() { return m_pIntroMenu; }
CScreenLayeredMenu* CHiddenObjectsWorld::SelectOutroMenu() { return m_pOutroMenu; }
Result CHiddenObjectsWorld::GoToLevel(i32) { return eFailed; }
Result CHiddenObjectsWorld::ShowNextMessage(i32) { return eFailed; }
Result CHiddenObjectsWorld::ShowLevelEntryText() { return eFailed; }
Result CHiddenObjectsWorld::OpenMoreGames(i32) { return eFailed; }
void CHiddenObjectsWorld::CloseMoreGames() {}
Result CHiddenObjectsWorld::OpenMoreBonus(i32) { return eFailed; }
void CHiddenObjectsWorld::CloseMoreBonus() {}
void CHiddenObjectsWorld::RequestOpenUrl(const char16_t*) {}
void CHiddenObjectsWorld::OpenUrlAndQuit() {}
void CHiddenObjectsWorld::OnTimeAttackOver() {}
void CHiddenObjectsWorld::SetSoundVolume(f32) {}
void CHiddenObjectsWorld::SetMusicVolume(f32, bool) {}
void CHiddenObjectsWorld::RenderTooltips() {}
const char16_t* CHiddenObjectsWorld::GameString(i32) const { return u"MISSING STRING !!!"; }
void CHiddenObjectsWorld::PutPopupString(CPopupText*, i32) {}
