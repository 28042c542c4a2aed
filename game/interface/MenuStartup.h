// The menu dialog's step of the game world's start-up ("CMenus 010"):
// the dialog is created and its dialog file read at once, before the
// strings and the textures it needs are loaded by later steps.
#pragma once

#include "engine/core/Result.h"

class CManagedWorld;
class CMenuDialog;
class CMenuHost;

// Creates the menu dialog and reads "<data prefix>_menu_dialog.raw" into
// it; out receives the dialog (the caller owns it). A missing file is
// logged with its name and fails; a file that does not read fails. out
// stays null on failure.
Result LoadMenuDialogStep(CManagedWorld* world, CMenuHost* host, CMenuDialog** out);
