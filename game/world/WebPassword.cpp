/*
 * Keeps the password as a fixed block of kWebLoginUnits UTF-16 units, filled up with zeros.
 */
#include "game/world/WebPassword.h"

#include "engine/core/DataStream.h"
#include "engine/core/WideString.h"
#include "game/world/SaveFileStream.h"
#include "platform/os/Files.h"

Result ReadWebPassword(const UserFolder& folder, char16_t* password) {
  password[0] = 0;
  char16_t path[kMaxPath];
  if (Failed(GetUserFilePath(folder, kWebPasswordFileName, false, path))) return eFailed;
  CFileStream stream(eStreamRead, path);
  if (Failed(stream.Open())) return eFailed;
  // The extra unit is not read and stays zero, which ends a password that uses the whole block.
  char16_t units[kWebLoginUnits + 1] = {};
  const bool read = stream.Read(units, 2, kWebLoginUnits);
  stream.Close();
  if (!read || units[0] == 0) return eFailed;
  WStrCopy(password, kWebLoginUnits + 1, units);
  return eOK;
}

Result WriteWebPassword(const UserFolder& folder, const char16_t* password) {
  char16_t path[kMaxPath];
  if (Failed(GetUserFilePath(folder, kWebPasswordFileName, true, path))) return eFailed;
  // A store that is already absent counts as removed; only a failed deletion is an error.
  if (!password || !password[0]) return OsFileExists(path) && !OsDeleteFile(path) ? eFailed : eOK;
  char16_t units[kWebLoginUnits + 1] = {};
  WStrCopy(units, password);
  CSaveFileStream stream(path);
  if (Failed(stream.Open())) return eCannotWrite;
  if (!stream.Write(units, 2, kWebLoginUnits)) return eFailed;
  // The caller gets Commit's own result, so a failure at this last step is reported.
  return stream.Commit();
}
