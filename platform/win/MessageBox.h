// Message boxes. Players get SDL's message box; with the environment
// variable TRACER_MESSAGEBOX=record (tests) the box is written to standard
// error as "MessageBox [title] text" and kept in a list, without waiting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Handle.h"

enum : uint32_t {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNO = 0x4,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_SETFOREGROUND = 0x10000,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows the box and returns the button pressed (IDOK when recording).
int MessageBoxW(HWND owner, const char16_t* text, const char16_t* title, uint32_t type);

struct RecordedMessageBox {
  std::u16string title;
  std::u16string text;
  uint32_t type;
};
// Boxes shown so far through the recording back end.
const std::vector<RecordedMessageBox>& RecordedMessageBoxes();
void ClearRecordedMessageBoxes();
// Selects the recording back end from code (tests), whatever the environment says.
void SetMessageBoxRecording(bool record);
