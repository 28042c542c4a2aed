/*
 * Saves a file by writing a temporary one and renaming it over the target. Begin opens it, the
 * caller writes through m_File, and Commit or Abandon ends the save. Both set m_File to null, so a
 * further Commit returns false and a further Abandon does nothing.
 */
#include "platform/os/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/Files.h"

namespace {

// A rename changes the folder's entries, so the folder needs its own fsync to make the new name
// last through a power cut.
bool SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

}  // namespace

bool OsDurableBegin(const char16_t* target, OsDurableFile* file) {
  if (!target || !target[0] || !file) return false;
  *file = {};
  file->m_Target = OsNativePath(target);
  file->m_Temp = file->m_Target + ".tmp";
  const int fd = open(file->m_Temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A leftover temporary file keeps its old mode through O_CREAT.
  if (fchmod(fd, 0600) != 0) {
    close(fd);
    unlink(file->m_Temp.c_str());
    return false;
  }
  file->m_File = fdopen(fd, "wb");
  if (!file->m_File) {
    close(fd);
    unlink(file->m_Temp.c_str());
    return false;
  }
  return true;
}

bool OsDurableCommit(OsDurableFile* file) {
  if (!file || !file->m_File) return false;
  // fflush must come first: fsync only reaches data that has already left the stdio buffer.
  const bool written = std::fflush(file->m_File) == 0 && fsync(fileno(file->m_File)) == 0;
  const bool closed = std::fclose(file->m_File) == 0;
  file->m_File = nullptr;
  if (!written || !closed || rename(file->m_Temp.c_str(), file->m_Target.c_str()) != 0) {
    unlink(file->m_Temp.c_str());
    return false;
  }
  return SyncFolderOf(file->m_Target);
}

void OsDurableAbandon(OsDurableFile* file) {
  if (!file || !file->m_File) return;
  std::fclose(file->m_File);
  file->m_File = nullptr;
  unlink(file->m_Temp.c_str());
}
