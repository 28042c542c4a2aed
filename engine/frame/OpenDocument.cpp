/*
 * Hands the address over first, then optionally posts quit code 0.
 */
#include "engine/frame/OpenDocument.h"

#include "platform/os/Shell.h"
#include "platform/win/Messages.h"

void OpenDocument(const char16_t* url, bool quit) {
  OsOpenUrl(url);
  if (quit) PostQuitMessage(0);
}
