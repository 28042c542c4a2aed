// Modal dialogs and their controls, with the Win32 names the engine's
// dialog procedures are written against. DialogBoxParamW builds the dialog
// from its resource, runs the procedure with WM_INITDIALOG and then with
// WM_COMMAND for what the player does, until the procedure calls EndDialog.
// The controls are windows of the window layer: GetDlgItem, SendMessageW,
// EnableWindow and SetDlgItemTextW work on them as on Windows.
#pragma once

#include "platform/win/MessageBox.h"  // IDOK, IDCANCEL
#include "platform/win/Window.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Drop-down list messages. CB_GETLBTEXT writes the entry and a terminator:
// its buffer must hold CB_GETLBTEXTLEN + 1 units.
enum : UINT {
  CB_ADDSTRING = 0x0143,
  CB_DELETESTRING = 0x0144,
  CB_GETCOUNT = 0x0146,
  CB_GETCURSEL = 0x0147,
  CB_GETLBTEXT = 0x0148,
  CB_GETLBTEXTLEN = 0x0149,
  CB_INSERTSTRING = 0x014A,
  CB_RESETCONTENT = 0x014B,
  CB_SETCURSEL = 0x014E,
  CB_GETITEMDATA = 0x0150,
  CB_SETITEMDATA = 0x0151,
  CB_FINDSTRINGEXACT = 0x0158,  // ignores ASCII case; wParam: search after this entry (-1: all)
};
inline constexpr LRESULT CB_ERR = -1;
// Notifications in the high word of WM_COMMAND's wParam (the id in the low word).
enum : WORD { BN_CLICKED = 0, CBN_SELCHANGE = 1 };

// Button messages and check states.
enum : UINT { BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_CLICK = 0x00F5 };
enum : WPARAM { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

// Control styles the dialog resources use.
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3;
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr int IDC_STATIC = -1;

// The result given to EndDialog, or -1 when the dialog could not be shown
// (unknown resource, no display). The owner is disabled while it runs.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
