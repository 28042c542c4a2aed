/*
 * Builds each per-user path from the base folder outward: the folders are created parent first,
 * then the file name is formatted after them. The formats put no separator after the base, so it
 * has to end in one.
 */
#include "game/world/UserFiles.h"

#include "engine/core/Format.h"
#include "platform/os/Files.h"

Result GetAppDataPath(char16_t* out, size_t capacity) {
  return OsUserDataFolder(out, capacity) ? eOK : eFailed;
}

Result CreateUserFolders(const char16_t* base, const char16_t* collection, const char16_t* application) {
  if (!base || !collection || !application || !collection[0] || !application[0]) return eFailed;
  char16_t path[kMaxPath];
  if (!OsCreateDirectory(base)) return eFailed;
  // Each level must exist before the one inside it is created.
  if (!Format(path, u"%s%s/", base, collection) || !OsCreateDirectory(path)) return eFailed;
  if (!Format(path, u"%s%s/%s/", base, collection, application) || !OsCreateDirectory(path)) return eFailed;
  return eOK;
}

Result GetUserFilePath(const UserFolder& folder, const char16_t* name, bool forWriting, char16_t* out) {
  if (!name || !name[0] || !out) return eFailed;
  char16_t base[kMaxPath];
  if (Failed(GetAppDataPath(base, kMaxPath)) ||
      Failed(CreateUserFolders(base, folder.m_Collection, folder.m_Application))) {
    return eFailed;
  }
  if (!Format(out, kMaxPath, u"%s%s/%s/%s.v2.%s", base, folder.m_Collection, folder.m_Application,
              folder.m_Application, name)) {
    return eFailed;
  }
  if (!forWriting) {
    char16_t older[kMaxPath];
    if (Format(older, u"%s%s/%s/%s.%s", base, folder.m_Collection, folder.m_Application, folder.m_Application,
               name)) {
      // The move's result is not looked at: a user with no older file still gets the path in out.
      OsMoveFile(older, out);
    }
  }
  return eOK;
}
