// What shows a dialog model to the player. The GTK front end is the one
// players get; tests put in their own to drive a dialog without a display.
#pragma once

#include "platform/dialog/DialogModel.h"

class CDialogFrontEnd {
 public:
  virtual ~CDialogFrontEnd() = default;
  // False when no dialog can be shown (no display): DialogBoxParamW then
  // returns -1 before the dialog procedure runs.
  virtual bool Open() = 0;
  // Shows the dialog and runs it until the model has ended; false when it
  // could not be shown or went away first.
  virtual bool Run(CDialogModel& model) = 0;
};

// The front end DialogBoxParamW uses from now on (null: GTK again); the
// previous one is returned.
CDialogFrontEnd* SetDialogFrontEnd(CDialogFrontEnd* frontEnd);
CDialogFrontEnd& GtkDialogFrontEnd();

// Called once by the GTK front end each time a dialog is on screen, with the
// dialog window (tests drive the shown dialog through its model from here).
using DialogShownHook = void (*)(HWND dialog);
void SetDialogShownHook(DialogShownHook hook);
