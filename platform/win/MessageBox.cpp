/*
 * Shows a message box through SDL or, when recording is on, stores it in a list and answers at
 * once. Both ways start from the same UTF-8 copies of title and text. A choice made from code
 * outranks the environment variable. The list and that choice live in function-local statics,
 * which every function here shares.
 */
#include "platform/win/MessageBox.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/Utf.h"

namespace {

std::vector<RecordedMessageBox>& Records() {
  static std::vector<RecordedMessageBox> records;
  return records;
}

int& RecordingOverride() {
  static int value = -1;  // -1: follow the environment
  return value;
}

bool Recording() {
  if (RecordingOverride() >= 0) return RecordingOverride() != 0;
  const char* mode = std::getenv("TRACER_MESSAGEBOX");
  return mode && std::strcmp(mode, "record") == 0;
}

}  // namespace

int MessageBoxW(HWND, const char16_t* text, const char16_t* title, uint32_t type) {
  const std::string utf8Title = Utf16ToUtf8(title);
  const std::string utf8Text = Utf16ToUtf8(text);
  if (Recording()) {
    Records().push_back({title ? title : u"", text ? text : u"", type});
    std::fprintf(stderr, "MessageBox [%s] %s\n", utf8Title.c_str(), utf8Text.c_str());
    // The low four bits select the button set: 0x14 (MB_YESNO with MB_ICONERROR) masks to 4 and
    // answers IDYES. Other sets, MB_OKCANCEL included, answer IDOK.
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
  }
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  // Compared as a whole field, because MB_ICONWARNING (0x30) also contains the bit of MB_ICONERROR
  // (0x10).
  if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
  else if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;

  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  if ((type & 0xF) == MB_YESNO) {
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
  } else if ((type & 0xF) == MB_OKCANCEL) {
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
  } else {
    // The only button takes both keys, so Return and Escape each give IDOK.
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
  }
  const SDL_MessageBoxData data{flags, nullptr, utf8Title.c_str(), utf8Text.c_str(), count, buttons, nullptr};
  int pressed = IDOK;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    // No display: the text still reaches the player's terminal.
    std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Text.c_str());
    return IDOK;
  }
  return pressed;
}

const std::vector<RecordedMessageBox>& RecordedMessageBoxes() { return Records(); }
void ClearRecordedMessageBoxes() { Records().clear(); }
void SetMessageBoxRecording(bool record) { RecordingOverride() = record ? 1 : 0; }
