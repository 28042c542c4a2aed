/*
 * Runs a modal dialog that edits a copy of the start-up choices and hands the copy back only on
 * launch. InitDialog fills the controls from it and stores its address in the dialog,
 * SelectPlatformProc fetches that address for later messages, and Launch reads the controls back
 * before closing. Filling and reading share kModuleLists for the modules and kResolutions for the
 * size, so the resolution list must keep the table's order.
 */
#include "engine/frame/SelectPlatform.h"

#include "engine/core/Format.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/core/WideString.h"
#include "engine/frame/World.h"
#include "platform/dialog/Dialog.h"
#include "platform/dialog/SelectPlatformDialog.h"

const ResolutionRow kResolutions[kResolutionCount] = {
    {200, 200},  {320, 200},  {320, 240},  {320, 480},  {480, 272},   {480, 320},   {480, 360},
    {512, 512},  {640, 360},  {640, 480},  {760, 570},  {800, 480},   {800, 600},   {845, 480},
    {960, 640},  {1024, 600}, {1024, 768}, {1280, 1024}, {1440, 900}, {1600, 1200}, {1920, 1080},
};

namespace {

// Rounds the side up to a power of two, then counts the doublings left: 320 becomes 512 and gives
// 1, 200 becomes 256 and gives 2, while 1920 becomes 2048 and gives 0.
int DoublingsTo1024(u32 side) {
  u32 p = 1;
  while (p < side) p <<= 1;
  int n = 0;
  for (; p < 1024; p <<= 1) ++n;
  return n;
}

LRESULT Send(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessageW(dialog, id, message, wParam, lParam);
}

int AddEntry(HWND dialog, int id, const char16_t* text, LPARAM data) {
  // CB_ADDSTRING answers with the new entry's position or a negative error code, so the data is
  // attached to the reported position and skipped on failure.
  const auto index = static_cast<int>(Send(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  if (index >= 0) Send(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
  return index;
}

struct ModuleList {
  int control;
  int row;
  u32 disableFlag;
  // The member pointer lets one loop read or write the id field that belongs to each control.
  u16 PlatformSelection::*id;
};

const ModuleList kModuleLists[] = {
    {IDC_RENDERER, eRow3D, eDisableRenderer, &PlatformSelection::m_RendererId},
    {IDC_AUDIO, eRowAudio, eDisableAudio, &PlatformSelection::m_AudioId},
    {IDC_INPUT, eRowInput, eDisableInput, &PlatformSelection::m_InputId},
    {IDC_NETWORK, eRowNetwork, eDisableNetwork, &PlatformSelection::m_NetworkId},
};

void FillModuleList(HWND dialog, const ModuleList& list, const PlatformSelection& selection) {
  // An id past its table names no row: nothing is selected then.
  const ModuleDescriptor* wanted = FindDescriptor(list.row, selection.*list.id);
  int selected = -1;
  int count = 0;
  if (selection.m_pWorld) {
    if (list.row != eRow3D) {
      const ModuleDescriptor* disabled = FindDescriptor(list.row, 0);
      AddEntry(dialog, list.control, disabled->m_LongName, 0);
      ++count;
      // "-Disabled-" stays chosen until a registered module matches the wanted one, so an audio id
      // without a registration falls back to it. The renderer list has no such row and stays
      // unselected.
      selected = 0;
    }
    ModuleRegistration** registrations = selection.m_pWorld->m_pSharedInfos->m_ModuleRegistrations[list.row];
    for (ModuleRegistration** r = registrations; r && *r; ++r) {
      const ModuleDescriptor* d = (*r)->m_pDescriptor;
      if (!d) continue;
      const int index = AddEntry(dialog, list.control, d->m_LongName, static_cast<LPARAM>(d->m_Id));
      ++count;
      if (wanted && index >= 0 && WStrCmp(d->m_LongName, wanted->m_LongName) == 0) selected = index;
    }
    // A count of 1 means that only "-Disabled-" was added, so there is nothing to choose.
    if (list.row != eRow3D && count == 1) EnableWindow(GetDlgItem(dialog, list.control), FALSE);
  } else {
    // Without a world the whole table is listed and the position doubles as the id, which is how
    // Launch reads it back.
    const DescriptorTable table = GetDescriptorTable(list.row);
    for (u32 i = 0; i < table.m_Count; ++i)
      AddEntry(dialog, list.control, table.m_pRows[i].m_LongName, static_cast<LPARAM>(i));
    selected = wanted ? static_cast<int>(selection.*list.id) : -1;
  }
  if (selected >= 0) Send(dialog, list.control, CB_SETCURSEL, static_cast<WPARAM>(selected));
}

void InitDialog(HWND dialog, PlatformSelection* selection) {
  // Only WM_INITDIALOG carries the selection's address, so it is kept in the dialog for the
  // commands that follow.
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(selection));
  for (const ModuleList& list : kModuleLists) FillModuleList(dialog, list, *selection);

  for (int row = 0; row < kResolutionCount; ++row) {
    char16_t line[64];
    FormatResolutionLine(row, line, 64);
    AddEntry(dialog, IDC_RESOLUTION, line, row);
    // A size that is not in the table selects nothing here, and Launch then keeps the width and
    // height it was given.
    if (kResolutions[row].m_Width == selection->m_Width && kResolutions[row].m_Height == selection->m_Height)
      Send(dialog, IDC_RESOLUTION, CB_SETCURSEL, static_cast<WPARAM>(row));
  }
  AddEntry(dialog, IDC_COLOR_DEPTH, u"16 bits", 0);
  AddEntry(dialog, IDC_COLOR_DEPTH, u"32 bits", 1);
  if (selection->m_ColorDepth == 16) Send(dialog, IDC_COLOR_DEPTH, CB_SETCURSEL, 0);
  if (selection->m_ColorDepth == 32) Send(dialog, IDC_COLOR_DEPTH, CB_SETCURSEL, 1);

  Send(dialog, IDC_FULLSCREEN, BM_SETCHECK, selection->m_Fullscreen ? BST_CHECKED : BST_UNCHECKED);
  Send(dialog, IDC_FORCE_SETTINGS, BM_SETCHECK, selection->m_ForceSettings ? BST_CHECKED : BST_UNCHECKED);
  // The box states the opposite of the field, so the value is inverted here and again in Launch.
  Send(dialog, IDC_DONT_ASK_AGAIN, BM_SETCHECK, selection->m_AskMeOnStart ? BST_UNCHECKED : BST_CHECKED);

  const struct {
    u32 flag;
    int control;
  } disables[] = {{eDisableDontAsk, IDC_DONT_ASK_AGAIN}, {eDisableInput, IDC_INPUT},
                  {eDisableAudio, IDC_AUDIO},            {eDisableNetwork, IDC_NETWORK},
                  {eDisableRenderer, IDC_RENDERER},      {eDisableResolution, IDC_RESOLUTION},
                  {eDisableColorDepth, IDC_COLOR_DEPTH}, {eDisableFullscreen, IDC_FULLSCREEN}};
  // Disabling only keeps the player from changing a control; Launch still reads its current value.
  for (const auto& d : disables)
    if (selection->m_DialogFlags & d.flag) EnableWindow(GetDlgItem(dialog, d.control), FALSE);
  if (selection->m_DialogFlags & eSaveAndExit) SetDlgItemTextW(dialog, IDOK, u"SAVE AND EXIT");
}

void Launch(HWND dialog, PlatformSelection* selection) {
  selection->m_AskMeOnStart = Send(dialog, IDC_DONT_ASK_AGAIN, BM_GETCHECK) == BST_CHECKED ? 0 : 1;
  for (const ModuleList& list : kModuleLists) {
    const LRESULT index = Send(dialog, list.control, CB_GETCURSEL);
    if (index == CB_ERR) continue;  // nothing chosen: the start value stands
    // With a world the list holds registered modules only, so position and id can differ: OpenGL
    // may stand at position 1 but carries id 4 as its item data.
    selection->*list.id = static_cast<u16>(
        selection->m_pWorld ? Send(dialog, list.control, CB_GETITEMDATA, static_cast<WPARAM>(index)) : index);
  }
  const LRESULT resolution = Send(dialog, IDC_RESOLUTION, CB_GETCURSEL);
  if (resolution >= 0 && resolution < kResolutionCount) {
    selection->m_Width = kResolutions[resolution].m_Width;
    selection->m_Height = kResolutions[resolution].m_Height;
  }
  const LRESULT depth = Send(dialog, IDC_COLOR_DEPTH, CB_GETCURSEL);
  if (depth == 0 || depth == 1) selection->m_ColorDepth = depth == 0 ? 16 : 32;
  selection->m_Fullscreen = Send(dialog, IDC_FULLSCREEN, BM_GETCHECK) == BST_CHECKED ? 1 : 0;
  selection->m_ForceSettings = Send(dialog, IDC_FORCE_SETTINGS, BM_GETCHECK) == BST_CHECKED ? 1 : 0;
  EndDialog(dialog, IDOK);
}

INT_PTR SelectPlatformProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* selection = reinterpret_cast<PlatformSelection*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog, reinterpret_cast<PlatformSelection*>(lParam));
      return TRUE;
    case WM_COMMAND:
      // The pointer is null until WM_INITDIALOG has stored it, and Launch writes through it
      // without a check.
      if (LOWORD(wParam) == IDOK && selection) {
        Launch(dialog, selection);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int ResolutionQuality(u16 width, u16 height) {
  const int w = DoublingsTo1024(width), h = DoublingsTo1024(height);
  return w > h ? w : h;
}

void FormatResolutionLine(int row, char16_t* out, size_t cap) {
  if (row < 0 || row >= kResolutionCount) {
    if (cap) out[0] = 0;
    return;
  }
  const ResolutionRow& r = kResolutions[row];
  char16_t size[32];
  Format(size, u"%d x %d", r.m_Width, r.m_Height);
  // Height over width with two decimals, cut rather than rounded.
  const u32 hundredths = static_cast<u32>(r.m_Height) * 100u / r.m_Width;
  // For 480 x 272 the division 27200 / 480 gives 56, which is split into 0, 5 and 6 and printed as
  // [0,56].
  Format(out, cap, u"%02d- %s - [%d,%d%d] %d", row + 1, size, hundredths / 100, (hundredths / 10) % 10,
         hundredths % 10, ResolutionQuality(r.m_Width, r.m_Height));
}

Result SelectPlatform(PlatformSelection* selection, CParam*, CWorld* world) {
  if (!selection) return eFailed;
  PlatformSelection record = *selection;
  record.m_pWorld = world;
  // The call returns only after the dialog has ended, so the local record stays alive for as long
  // as the dialog points to it.
  const INT_PTR result = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_SELECT_PLATFORM), nullptr, SelectPlatformProc,
                                         reinterpret_cast<LPARAM>(&record));
  // A dialog that cannot be created returns 0 or -1, so this one test covers that failure as well
  // as cancelling.
  if (result != IDOK) return eFailed;
  *selection = record;
  return eOK;
}
