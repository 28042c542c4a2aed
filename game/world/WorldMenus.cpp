// The menu dialog's and the web scoring's places in the start-up and the
// shut-down: the dialog is made and its file read at step "CMenus 010",
// loaded after the layered menus, opened on dialog 0 at the end of the
// start-up and deleted by Unload; the web scoring is made at step
// "CWebScoring 013" when a network engine runs and web scoring is allowed,
// and kept until Unload. The menu dialog drives its exchanges.
#include <new>

#include "engine/core/Format.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuStartup.h"
#include "game/interface/WebScoring.h"
#include "game/world/HiddenObjectsWorld.h"

// A dialog file that is not there stores "Missing file: %s" for the
// start-up's error box, as every other file of the start-up does.
Result CHiddenObjectsWorld::CreateMenuDialog() {
  DeleteMenuDialog();
  const Result r = LoadMenuDialogStep(this, this, &m_pMenuDialog);
  if (Succeeded(r)) return eOK;
  char16_t name[kMaxPath];
  if (Format(name, u"%s_menu_dialog.raw", GetDataPrefix())) {
    if (CDataStream* present = OpenResourceStream(name, 0)) {
      present->Close();
      delete present;
    } else {
      SetLastErrorF(m_pSharedInfos, eMissingFile, u"Missing file: %s", name);
    }
  }
  return eFailed;
}

Result CHiddenObjectsWorld::LoadMenuDialog() {
  if (!m_pMenuDialog) return eFailed;
  return Failed(m_pMenuDialog->Load()) ? eFailed : eOK;
}

void CHiddenObjectsWorld::OpenMenuDialog(i32 dialog) {
  if (m_pMenuDialog) m_pMenuDialog->Open(dialog);
}

void CHiddenObjectsWorld::DeleteMenuDialog() {
  if (!m_pMenuDialog) return;
  m_pMenuDialog->Unload();
  delete m_pMenuDialog;
  m_pMenuDialog = nullptr;
}

Result CHiddenObjectsWorld::CreateWebScoring() {
  DeleteWebScoring();
  m_pWebScoring = new (std::nothrow) CWebScoring(m_pSharedInfos, this);
  if (!m_pWebScoring) return eOutOfMemory;
  if (Succeeded(m_pWebScoring->Load())) return eOK;
  DeleteWebScoring();
  return eFailed;
}

void CHiddenObjectsWorld::DeleteWebScoring() {
  if (!m_pWebScoring) return;
  m_pWebScoring->Unload();
  delete m_pWebScoring;
  m_pWebScoring = nullptr;
}
