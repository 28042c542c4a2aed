/*
 * Turns a UTF-16 format and its arguments into one UTF-8 string, which then goes unchanged to each
 * output.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/core/Format.h"
#include "platform/os/Files.h"
#include "platform/os/Utf.h"

void WriteLog(const char16_t* logPath, u8 enabled, const char16_t* format, ...) {
  if (!enabled) return;
  char16_t line[kLogLineSize];
  va_list args;
  va_start(args, format);
  FormatV(line, kLogLineSize, format, args);  // a cut line is still written
  va_end(args);

  const std::string text = Utf16ToUtf8(line);
  std::fputs(text.c_str(), stderr);
  if (logPath && logPath[0]) {
    // A log file that cannot be opened is skipped silently; standard error already has the line.
    if (std::FILE* file = OsFileOpen(logPath, "a")) {
      std::fputs(text.c_str(), file);
      std::fflush(file);
      std::fclose(file);
    }
  }
}
