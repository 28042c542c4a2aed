// The program's entry: makes the program's world and hands the command line
// to wWinMain as one 16-bit text.
#include <new>
#include <string>

#include "app/FrameWorld.h"
#include "engine/frame/WinMain.h"
#include "platform/os/Utf.h"

CManagedWorld* CreateWorld() { return new (std::nothrow) CFrameWorld(); }

int main(int argc, char** argv) {
  std::u16string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += u' ';
    commandLine += Utf8ToUtf16(argv[i]);
  }
  return wWinMain(nullptr, nullptr, commandLine.c_str(), 1);
}
