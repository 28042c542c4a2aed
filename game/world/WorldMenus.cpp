// The menu dialog's and the web scoring's places in the start-up and the
// shut-down. Until those components are part of the build each step does
// nothing and succeeds; wiring one in is a change of its body here.
#include "game/world/HiddenObjectsWorld.h"

// Start-up step "CMenus 010": the dialog made and its "%s_menu_dialog.raw" read.
Result CHiddenObjectsWorld::CreateMenuDialog() { return eOK; }

// End of the layered menus' step: the dialog loaded.
Result CHiddenObjectsWorld::LoadMenuDialog() { return eOK; }

// Last steps of the start-up: the first dialog opened.
void CHiddenObjectsWorld::OpenMenuDialog(i32) {}

// Unload: the dialog unloaded and deleted.
void CHiddenObjectsWorld::DeleteMenuDialog() { m_pMenuDialog = nullptr; }

// Start-up step "CWebScoring 013", with a network engine and web scoring allowed.
Result CHiddenObjectsWorld::CreateWebScoring() { return eOK; }

void CHiddenObjectsWorld::DeleteWebScoring() { m_pWebScoring = nullptr; }
