// A select-platform dialog procedure as the program writes one, over a
// small record, and a front end that plays a script instead of a player.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/dialog/DialogFrontEnd.h"
#include "platform/dialog/SelectPlatformDialog.h"

// Serves as both input and output. The procedure fills the controls from it on WM_INITDIALOG and
// writes the choices back only on IDOK; the counters and destroyed record which messages arrived.
struct TestRecord {
  // The three list fields hold the value stored with an entry, not its position in the list.
  LPARAM renderer = 2;
  LPARAM audio = 2;
  LPARAM input = 0;
  bool fullscreen = false;
  bool dontAsk = false;
  unsigned flags = 0;     // 0x1 disables "Don't ask me again !", 0x200 renames button 1
  int initCalls = 0;
  int rendererChanges = 0;  // CBN_SELCHANGE from the renderer list
  bool destroyed = false;
  // Makes the procedure end the dialog with 7 before it is shown.
  bool endInInit = false;
};

// Adds the entries in order, stores each value at the position CB_ADDSTRING returned and selects
// the entry whose value equals want. If none does, the list stays without a selection.
inline void Fill(HWND dialog, int id, std::initializer_list<std::pair<const char16_t*, LPARAM>> entries, LPARAM want) {
  for (const auto& [text, data] : entries) {
    const LRESULT at = SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessageW(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
    if (data == want) SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
}

// With nothing selected the position is CB_ERR, and asking for the data at that index gives CB_ERR
// again, so the caller gets -1.
inline LPARAM Chosen(HWND dialog, int id) {
  const LRESULT at = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
  return SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(at), 0);
}

inline INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The slot is empty until WM_INITDIALOG stores the record, so the pointer is null for messages
  // that come earlier.
  auto* record = reinterpret_cast<TestRecord*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      record = reinterpret_cast<TestRecord*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      ++record->initCalls;
      Fill(dialog, IDC_RENDERER, {{u"DirectX 8.1", 2}, {u"OpenGL 1.2", 4}}, record->renderer);
      Fill(dialog, IDC_AUDIO, {{u"-Disabled-", 0}, {u"DirectX Audio 8.1", 2}}, record->audio);
      Fill(dialog, IDC_INPUT, {{u"-Disabled-", 0}}, record->input);
      EnableWindow(GetDlgItem(dialog, IDC_INPUT), FALSE);
      SendDlgItemMessageW(dialog, IDC_FULLSCREEN, BM_SETCHECK, record->fullscreen ? BST_CHECKED : BST_UNCHECKED, 0);
      SendDlgItemMessageW(dialog, IDC_DONT_ASK_AGAIN, BM_SETCHECK, record->dontAsk ? BST_CHECKED : BST_UNCHECKED, 0);
      if (record->flags & 0x1) EnableWindow(GetDlgItem(dialog, IDC_DONT_ASK_AGAIN), FALSE);
      if (record->flags & 0x200) SetDlgItemTextW(dialog, IDOK, u"SAVE AND EXIT");
      if (record->endInInit) EndDialog(dialog, 7);
      return TRUE;
    case WM_COMMAND:
      // Counts and goes on; the message is then reported as not handled.
      if (LOWORD(wParam) == IDC_RENDERER && HIWORD(wParam) == CBN_SELCHANGE) ++record->rendererChanges;
      if (LOWORD(wParam) == IDOK) {
        // The controls are read before EndDialog, while they still exist. Cancel skips this, so
        // the record keeps its values.
        record->renderer = Chosen(dialog, IDC_RENDERER);
        record->audio = Chosen(dialog, IDC_AUDIO);
        record->input = Chosen(dialog, IDC_INPUT);
        record->fullscreen = SendDlgItemMessageW(dialog, IDC_FULLSCREEN, BM_GETCHECK, 0, 0) == BST_CHECKED;
        record->dontAsk = SendDlgItemMessageW(dialog, IDC_DONT_ASK_AGAIN, BM_GETCHECK, 0, 0) == BST_CHECKED;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      // The window may be destroyed without having been initialised, in which case there is no
      // record to mark.
      if (record) record->destroyed = true;
      return FALSE;
    default: return FALSE;
  }
}

// The entry of a list whose text is `text`, or -1.
inline int EntryOf(const CDialogModel& model, int id, const std::u16string& text) {
  // The id must belong to a control of the dialog, as the result of Find is used without a check.
  const auto& entries = model.Find(id)->Entries();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].text == text) return static_cast<int>(i);
  return -1;
}

// Installs itself for its lifetime and puts the previous front end back at the end, so instances
// have to be destroyed in reverse order of creation. The script runs synchronously inside Run.
class ScriptedFrontEnd final : public CDialogFrontEnd {
 public:
  explicit ScriptedFrontEnd(std::function<void(CDialogModel&)> script, bool available = true)
      : m_Script(std::move(script)), m_Available(available) {
    m_Previous = SetDialogFrontEnd(this);
  }
  ~ScriptedFrontEnd() override { SetDialogFrontEnd(m_Previous); }

  bool Open() override { return m_Available; }
  bool Run(CDialogModel& model) override {
    ++runs;
    m_Script(model);
    // False when the script returned without ending the dialog; DialogBoxParamW then gives -1.
    return model.Ended();
  }
  // Lets a test check whether the dialog got as far as being shown.
  int runs = 0;

 private:
  std::function<void(CDialogModel&)> m_Script;
  bool m_Available;
  CDialogFrontEnd* m_Previous;
};

// The record travels by address through the LPARAM that WM_INITDIALOG receives. It has to live
// until the call returns, which the modal dialog does only once it has ended or failed.
inline INT_PTR ShowSelectPlatform(TestRecord& record, HWND owner = nullptr) {
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SELECT_PLATFORM), owner, TestDialogProc,
                         reinterpret_cast<LPARAM>(&record));
}
