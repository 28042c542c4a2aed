// A running dialog without its looks: the dialog window, its controls and
// their state (entries, selection, checks), what a player can do with them,
// and the end result. DialogBoxParamW owns one per dialog shown; a front end
// (GTK, or a test's) draws it and turns the player's actions into calls here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/Dialog.h"
#include "platform/dialog/DialogTemplate.h"

struct DialogListEntry {
  std::u16string text;
  LPARAM data;  // CB_SETITEMDATA
};

class CDialogModel;

class CDialogControl {
 public:
  CDialogControl(CDialogModel& model, const DialogControlTemplate& layout) : m_Model(model), m_Layout(layout) {}

  const DialogControlTemplate& Layout() const { return m_Layout; }
  int Id() const { return m_Layout.id; }
  DialogControlKind Kind() const { return m_Layout.kind; }
  HWND Window() const { return m_hWnd; }
  bool Enabled() const { return IsWindowEnabled(m_hWnd) != FALSE; }
  std::u16string Text() const;
  WPARAM Check() const { return m_Check; }                            // BST_*
  const std::vector<DialogListEntry>& Entries() const { return m_Entries; }
  int Selection() const { return m_Selection; }                      // -1: none

 private:
  friend class CDialogModel;
  friend LRESULT CALLBACK DialogButtonProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK DialogListProc(HWND, UINT, WPARAM, LPARAM);

  CDialogModel& m_Model;
  const DialogControlTemplate& m_Layout;
  HWND m_hWnd = nullptr;
  WPARAM m_Check = BST_UNCHECKED;
  std::vector<DialogListEntry> m_Entries;
  int m_Selection = -1;
};

class CDialogModel {
 public:
  CDialogModel(const DialogTemplate& layout, DLGPROC proc);
  ~CDialogModel();  // destroys the dialog window (WM_DESTROY reaches the procedure)
  CDialogModel(const CDialogModel&) = delete;
  CDialogModel& operator=(const CDialogModel&) = delete;

  // Creates the hidden dialog window and its controls; false on failure.
  bool Create();
  // Runs the procedure's WM_INITDIALOG.
  void Initialize(LPARAM param);

  const DialogTemplate& Layout() const { return m_Layout; }
  HWND Dialog() const { return m_hDialog; }
  const std::vector<std::unique_ptr<CDialogControl>>& Controls() const { return m_Controls; }
  const CDialogControl* Find(int id) const;
  bool Ended() const { return m_Ended; }
  INT_PTR Result() const { return m_Result; }
  // Grows with every change a front end shows (text, enabling, checks, entries).
  unsigned Revision() const { return m_Revision; }

  // What the player does. A disabled control does nothing.
  void Click(int id);               // presses a button or ticks a check box
  void Choose(int id, int index);   // picks a list entry: CBN_SELCHANGE when it changes
  void Cancel();                    // Escape or the window's close box: IDCANCEL
  void Accept();                    // Return: the default button

  void End(INT_PTR result);
  void Touch() { ++m_Revision; }
  DLGPROC Procedure() const { return m_Proc; }

 private:
  const DialogTemplate& m_Layout;
  DLGPROC m_Proc;
  HWND m_hDialog = nullptr;
  std::vector<std::unique_ptr<CDialogControl>> m_Controls;
  bool m_Ended = false;
  INT_PTR m_Result = 0;
  unsigned m_Revision = 0;
};

// The model of a dialog window, or null.
CDialogModel* FindDialogModel(HWND dialog);
