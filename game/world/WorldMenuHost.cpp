// The game world as the menus' host: the game data's flags and texts, the
// slots and modes, the profile names and records, the level times and
// kinds, and the actions the menus start.
#include "game/world/HiddenObjectsWorld.h"

bool CHiddenObjectsWorld::GetFlag(EMenuFlag) { return false; }
void CHiddenObjectsWorld::SetFlag(EMenuFlag, bool) {}
const char16_t* CHiddenObjectsWorld::GetText(EMenuText) { return u""; }
void CHiddenObjectsWorld::SetText(EMenuText, const char16_t*) {}
i32 CHiddenObjectsWorld::GetProfileSlot() { return 0; }
void CHiddenObjectsWorld::SetProfileSlot(i32) {}
i32 CHiddenObjectsWorld::GetGameMode() { return eGameNone; }
const char16_t* CHiddenObjectsWorld::GetProfileName(i32) { return u""; }
void CHiddenObjectsWorld::SetProfileName(i32, const char16_t*) {}
bool CHiddenObjectsWorld::GetRecord(i32, i32, MenuRecord*) { return false; }
void CHiddenObjectsWorld::PutRecord(i32, i32, const MenuRecord&) {}
bool CHiddenObjectsWorld::GetLevelTime(i32, i32, u32, MenuPlayTime*) { return false; }
u32 CHiddenObjectsWorld::GetLevelKind(u32) { return 0; }
i32 CHiddenObjectsWorld::GetModeVersion(i32) { return 0; }
i32 CHiddenObjectsWorld::GetBuildNumber() { return 0; }
const CParam* CHiddenObjectsWorld::GetMoreGamesParam() { return nullptr; }
void CHiddenObjectsWorld::GetMoreGamesTextSize(f32* width, f32* height) { *width = *height = 0.0f; }
void CHiddenObjectsWorld::EraseProfileSlot(i32, i32, bool) {}
Result CHiddenObjectsWorld::SwitchFullscreen() { return eFailed; }
Result CHiddenObjectsWorld::SaveProfileSlot(i32, i32) { return eFailed; }
