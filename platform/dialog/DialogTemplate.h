// The dialog resources of the program: controls and their places in dialog
// units, as a resource script lays them out. Read by the dialog model and
// by a front end that draws them.
#pragma once

#include <cstddef>

enum class DialogControlKind {
  PushButton,
  DefaultPushButton,  // pressed by Return
  CheckBox,           // ticks itself when clicked
  GroupBox,
  DropDownList,
};

struct DialogControlTemplate {
  int id;  // IDC_STATIC for a group box
  DialogControlKind kind;
  const char16_t* text;
  int x, y, cx, cy;  // dialog units; a list's height includes its open part
};

struct DialogTemplate {
  int resourceId;
  const char16_t* title;
  const char16_t* fontName;
  int pointSize;
  int cx, cy;  // dialog units
  const DialogControlTemplate* controls;
  size_t controlCount;
};

// Null for a resource the program does not have.
const DialogTemplate* FindDialogTemplate(int resourceId);

// Dialog units of the resource font (8-point sans serif: 6 x 13 pixels of
// base unit) to pixels: x / 4 and y / 8 of a base unit.
constexpr int DialogUnitsToPixelsX(int x) { return (x * 6 + 2) / 4; }
constexpr int DialogUnitsToPixelsY(int y) { return (y * 13 + 4) / 8; }
