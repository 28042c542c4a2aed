/*
 * Checks that an address is http or https without control characters, then passes it to the
 * desktop's xdg-open. True means the handler was started, not that a page opened.
 */
#include "platform/os/Shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/os/Utf.h"

extern char** environ;

namespace {

bool StartsWithNoCase(const char16_t* s, const char* prefix) {
  for (; *prefix; ++s, ++prefix) {
    char16_t c = *s;
    if (c >= u'A' && c <= u'Z') c += 32;
    // Only s is lowercased, so prefix must be lower case. A shorter s stops here, as its
    // terminator differs from the prefix.
    if (c != static_cast<unsigned char>(*prefix)) return false;
  }
  return true;
}

}  // namespace

bool OsIsWebAddress(const char16_t* url) {
  if (!url) return false;
  const bool web = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
  if (!web) return false;
  for (const char16_t* p = url; *p; ++p)
    if (*p < 0x20 || *p == 0x7F) return false;  // no control characters reach the handler
  return true;
}

bool OsOpenUrl(const char16_t* url) {
  if (!OsIsWebAddress(url)) return false;
  const std::string address = Utf16ToUtf8(url);
  char program[] = "xdg-open";
  // The address is one argument with no shell between, so characters such as '&' keep no special
  // meaning.
  char* argv[] = {program, const_cast<char*>(address.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  // The caller does not wait for the browser; a small thread reaps the handler.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}
