// The program's entry: hands the command line to wWinMain as one 16-bit text.
#include <string>

#include "engine/frame/WinMain.h"
#include "platform/os/Utf.h"

int main(int argc, char** argv) {
  std::u16string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += u' ';
    commandLine += Utf8ToUtf16(argv[i]);
  }
  return wWinMain(nullptr, nullptr, commandLine.c_str(), 1);
}
