/*
 * Forms the file name from the host's data prefix, allocates the dialog and lets it fill itself
 * from the opened stream; the caller's pointer is set only once that read has succeeded.
 */
#include "game/interface/MenuStartup.h"

#include <new>

#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/RawHeader.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuHost.h"

Result LoadMenuDialogStep(CManagedWorld* world, CMenuHost* host, CMenuDialog** out) {
  if (!out) return eFailed;
  *out = nullptr;
  if (!world || !host) return eFailed;
  SharedInfos* s = world->m_pSharedInfos;
  WriteLog(s->m_LogPath, 0, u"# CHiddenObjectsWorld::Load - CManagedWorld::CMenus 010\n");
  char16_t name[kMaxPath];
  if (!Format(name, u"%s_menu_dialog.raw", host->GetText(eMenuDataPrefix))) return eFailed;
  CMenuDialog* menu = new (std::nothrow) CMenuDialog(s, host);
  if (!menu) return eOutOfMemory;
  CDataStream* stream = world->OpenRawFile(name, kRawFileVersion, world->m_AppName, 0);
  if (!stream) {
    WriteLog(s->m_LogPath, 1, u"# CHiddenObjectsWorld::Load failed! \"%s\" is missing !!!\n", name);
    delete menu;
    return eFailed;
  }
  const Result r = menu->ReadRaw(stream);
  // The result is tested only after the stream is closed and deleted, so a failed read releases it
  // too. The dialog is still owned here at that point, hence the delete below.
  stream->Close();
  delete stream;
  if (Failed(r)) {
    delete menu;
    return eFailed;
  }
  *out = menu;
  return eOK;
}
