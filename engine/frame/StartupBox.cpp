/*
 * Builds a title from the version constants and shows a message box without an owner window, so it
 * also works before the game's window exists.
 */
#include "engine/frame/StartupBox.h"

#include "engine/core/Format.h"
#include "platform/win/MessageBox.h"

void ShowStartupError(const char16_t* errorText) {
  char16_t title[64];
  Format(title, u"Error (v%d,%03d)", kVersionMajor, kVersionMinor);
  char16_t text[512];
  if (errorText && errorText[0])
    Format(text, u"An error occurred while loading.\n\nThe application will now exit.\n\n(%s)", errorText);
  else
    Format(text, u"An error occurred while loading.\n\nThe application will now exit.");
  // The call returns once the box is closed, so FailStartup releases the world only after the text
  // was shown.
  MessageBoxW(nullptr, text, title, MB_ICONERROR | MB_SETFOREGROUND);
}

void ShowStartupWarning() {
  char16_t title[64];
  Format(title, u"Warning (v%d,%03d)", kVersionMajor, kVersionMinor);
  MessageBoxW(nullptr, u"The Data path is unreachable.\n\nThe application will now exit.", title,
              MB_ICONWARNING | MB_SETFOREGROUND);
}
