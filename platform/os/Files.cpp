/*
 * Maps engine names to paths and runs the basic file operations on them. The functions that take a
 * name go through OsNativePath, which converts to UTF-8, turns backslashes into slashes and puts
 * the executable's folder before a relative name. OsUserDataFolder works the other way and hands
 * back 16-bit text that can be used as the start of such a name.
 */
#include "platform/os/Files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/Utf.h"

const std::string& OsExecutableFolder() {
  static const std::string folder = [] {
    char buffer[4096];
    // readlink writes no terminator, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string("./");
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  }();
  return folder;
}

std::string OsNativePath(const char16_t* name) {
  std::string path = Utf16ToUtf8(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  // An empty name stays empty rather than becoming the executable's folder.
  if (!path.empty() && path[0] != '/') path = OsExecutableFolder() + path;
  return path;
}

std::FILE* OsFileOpen(const char16_t* name, const char* mode) {
  if (!name || !name[0]) return nullptr;
  return std::fopen(OsNativePath(name).c_str(), mode);
}

long long OsReadAt(std::FILE* file, uint64_t offset, void* buffer, size_t size) {
  if (!file || offset > static_cast<uint64_t>(INT64_MAX)) return -1;
  size_t done = 0;
  while (done < size) {
    // pread may deliver less than asked, so the loop continues from done until size is reached or
    // 0 marks the end of the file.
    const ssize_t n = pread(fileno(file), static_cast<char*>(buffer) + done, size - done,
                            static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<long long>(done);
}

bool OsFileExists(const char16_t* name) {
  struct stat st;
  return name && stat(OsNativePath(name).c_str(), &st) == 0;
}

bool OsCreateDirectory(const char16_t* name) {
  if (!name) return false;
  const std::string path = OsNativePath(name);
  if (mkdir(path.c_str(), 0700) == 0) return true;
  struct stat st;
  // errno is tested before stat runs, since stat may overwrite it. A plain file of that name still
  // counts as failure.
  return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool OsMoveFile(const char16_t* from, const char16_t* to) {
  if (!from || !to) return false;
  const std::string a = OsNativePath(from), b = OsNativePath(to);
  // A hard link fails when the destination exists, so nothing is replaced.
  if (link(a.c_str(), b.c_str()) == 0) {
    unlink(a.c_str());
    return true;
  }
  // Other link errors, such as a file system without hard links, lead to rename. Since rename
  // would replace a destination, stat looks for one first.
  if (errno == EEXIST) return false;
  struct stat st;
  if (stat(b.c_str(), &st) == 0) return false;
  return rename(a.c_str(), b.c_str()) == 0;
}

bool OsDeleteFile(const char16_t* name) {
  return name && unlink(OsNativePath(name).c_str()) == 0;
}

bool OsUserDataFolder(char16_t* out, size_t cap) {
  if (!out || cap == 0) return false;
  std::string folder;
  if (const char* appdata = std::getenv("APPDATA"); appdata && *appdata) {
    folder = appdata;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    folder = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    if (!home) return false;
    folder = std::string(home) + "/.local/share";
  }
  std::u16string wide = Utf8ToUtf16(folder.c_str());
  if (wide.empty() || wide.back() != u'/') wide += u'\\';
  // The extra 1 is the terminator: a folder of 10 characters with its separator needs a cap of at
  // least 11.
  if (wide.size() + 1 > cap) {
    out[0] = 0;
    return false;
  }
  for (size_t i = 0; i < wide.size(); ++i) out[i] = wide[i];
  out[wide.size()] = 0;
  return true;
}
