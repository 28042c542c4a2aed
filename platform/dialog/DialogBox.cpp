// DialogBoxParamW and EndDialog over the dialog model and a front end.
#include "platform/dialog/DialogFrontEnd.h"

namespace {
CDialogFrontEnd* g_frontEnd = nullptr;
}

CDialogFrontEnd* SetDialogFrontEnd(CDialogFrontEnd* frontEnd) {
  CDialogFrontEnd* previous = g_frontEnd;
  g_frontEnd = frontEnd;
  return previous;
}

INT_PTR DialogBoxParamW(HINSTANCE, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  // Only integer resource ids are looked up: a template given by name fails here with -1, before
  // the front end opens or any window exists.
  if (!proc || !IS_INTRESOURCE(templateName)) return -1;
  const DialogTemplate* layout = FindDialogTemplate(LOWORD(reinterpret_cast<uintptr_t>(templateName)));
  if (!layout) return -1;
  CDialogFrontEnd& frontEnd = g_frontEnd ? *g_frontEnd : GtkDialogFrontEnd();
  if (!frontEnd.Open()) return -1;

  CDialogModel model(*layout, proc);
  if (!model.Create()) return -1;
  // Modal: the owner takes no input until the dialog ends.
  const bool disableOwner = IsWindow(owner) && IsWindowEnabled(owner);
  // A missing or already disabled owner is left alone, so it is not enabled by mistake afterwards.
  if (disableOwner) EnableWindow(owner, FALSE);
  model.Initialize(param);
  // A procedure may call EndDialog during WM_INITDIALOG; the front end is then skipped and its
  // result returned. The owner is enabled again before the model's destructor destroys the dialog
  // window.
  const bool shown = model.Ended() || frontEnd.Run(model);
  if (disableOwner) EnableWindow(owner, TRUE);
  return shown && model.Ended() ? model.Result() : -1;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  CDialogModel* model = FindDialogModel(dialog);
  if (!model) return FALSE;
  model->End(result);
  return TRUE;
}
