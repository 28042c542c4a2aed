/*
 * Gives the services their audio engine and their data files. Files are opened through the
 * callback in ResourceAccess, and a stream obtained that way is ended with CloseResource, which
 * closes it before deleting it.
 */
#include "engine/services/ServiceAccess.h"

#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Packer.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WorldModules.h"

CAudioEngine* GetAudioEngine(const SharedInfos* shared) {
  return shared && shared->m_pWorld ? shared->m_pWorld->m_pAudioEngine : nullptr;
}

bool FormResourceName(const SharedInfos* shared, const ResourceAccess& files, const char16_t* folder,
                      const char16_t* name, char16_t* out, u32 capacity) {
  // The data path goes in front only for plain files. Without shared infos there is no data path
  // to add, so the name is formed as for the archive.
  if (files.m_DataSource == eResStatic || files.m_DataSource == eResPacker || !shared)
    return Format(out, capacity, u"%s%s", folder, name);
  return Format(out, capacity, u"%s%s%s", shared->m_DataPath, folder, name);
}

CDataStream* OpenResource(const ResourceAccess& files, const char16_t* name, i32 where) {
  // The owner pointer goes back to the callback unchanged, which lets a plain function reach its
  // object.
  return files.pfOpen ? files.pfOpen(files.m_pOwner, name, where) : nullptr;
}

CDataStream* OpenServiceFile(const SharedInfos* shared, const ResourceAccess& files, const char16_t* name, i32 where,
                             const char16_t* operation) {
  CDataStream* stream = OpenResource(files, name, where);
  if (!stream) WriteLog(shared ? shared->m_LogPath : nullptr, 0, u"# %s failed! \"%s\" is missing !!!\n", operation, name);
  return stream;
}

void CloseResource(CDataStream* stream) {
  if (!stream) return;
  stream->Close();
  delete stream;
}
