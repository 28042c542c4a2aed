/*
 * Holds the dialog layouts as constant tables and finds one by its resource id. DialogBoxParamW
 * looks a layout up here, and the model and front end then read it by reference.
 */
#include "platform/dialog/DialogTemplate.h"

#include <iterator>

#include "platform/dialog/Dialog.h"
#include "platform/dialog/SelectPlatformDialog.h"

namespace {

using K = DialogControlKind;

// Order matters: the model creates controls in this order, and the first one with a tab stop, here
// IDOK, is offered as the initial focus in WM_INITDIALOG.
constexpr DialogControlTemplate kSelectPlatform[] = {
    {IDOK, K::DefaultPushButton, u"SAVE AND LAUNCH", 244, 15, 80, 34},
    {IDCANCEL, K::PushButton, u"EXIT", 244, 60, 80, 20},
    {IDC_DONT_ASK_AGAIN, K::CheckBox, u"Don't ask me again !", 245, 100, 79, 20},
    {IDC_STATIC, K::GroupBox, u"VIDEO", 5, 5, 110, 115},
    {IDC_STATIC, K::GroupBox, u"AUDIO", 124, 5, 110, 35},
    {IDC_STATIC, K::GroupBox, u"INPUT", 124, 45, 110, 35},
    {IDC_STATIC, K::GroupBox, u"NETWORK", 124, 85, 110, 35},
    {IDC_RENDERER, K::DropDownList, u"", 15, 20, 90, 290},
    {IDC_RESOLUTION, K::DropDownList, u"", 15, 37, 90, 290},
    {IDC_COLOR_DEPTH, K::DropDownList, u"", 15, 54, 90, 290},
    {IDC_FULLSCREEN, K::CheckBox, u"Fullscreen", 24, 74, 70, 15},
    {IDC_FORCE_SETTINGS, K::CheckBox, u"Force settings", 24, 97, 70, 15},
    {IDC_AUDIO, K::DropDownList, u"", 134, 20, 90, 290},
    {IDC_INPUT, K::DropDownList, u"", 134, 60, 90, 290},
    {IDC_NETWORK, K::DropDownList, u"", 134, 100, 90, 290},
};

constexpr DialogTemplate kTemplates[] = {
    {IDD_SELECT_PLATFORM, u"rUvuraSDK - Select platform :", u"MS Sans Serif", 8, 331, 127, kSelectPlatform,
     std::size(kSelectPlatform)},
};

}  // namespace

// The result points into a static table, so it stays valid for the whole run and must not be
// freed.
const DialogTemplate* FindDialogTemplate(int resourceId) {
  for (const DialogTemplate& t : kTemplates)
    if (t.resourceId == resourceId) return &t;
  return nullptr;
}
