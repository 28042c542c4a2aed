/*
 * Runs a dialog as a set of windows with per-control state, driven by messages. Create makes the
 * dialog window and its children and ties each child to its CDialogControl; the button and list
 * procedures then work on that state and raise the model's revision, which tells a front end to
 * redraw. Player actions such as Click and Choose are turned into messages, so the dialog
 * procedure sees WM_COMMAND just as for a native dialog. Create must succeed before Initialize,
 * and End only records the result: the window lives until the destructor.
 */
#include "platform/dialog/DialogModel.h"

#include <algorithm>

#include "platform/win/SystemClass.h"

LRESULT CALLBACK DialogButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DialogListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

constexpr const char16_t* kDialogClass = u"#32770";
constexpr const char16_t* kButtonClass = u"Button";
constexpr const char16_t* kListClass = u"ComboBox";

// Live models, entered by the constructor and removed by the destructor, so FindDialogModel can
// get from a window handle back to its model.
std::vector<CDialogModel*>& Running() {
  static std::vector<CDialogModel*> running;
  return running;
}

// Null until Create stores the pointer, so messages sent while CreateWindowExW is still running
// get default handling in the button and list procedures.
CDialogControl* ControlOf(HWND hwnd) { return reinterpret_cast<CDialogControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// Ignores case for A to Z only; other letters must match exactly. Both strings must end together:
// "Ab" equals "aB", but not "Abc".
bool SameText(const std::u16string& a, const char16_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    const char16_t ca = a[i] >= u'A' && a[i] <= u'Z' ? char16_t(a[i] + 32) : a[i];
    const char16_t cb = b[i] >= u'A' && b[i] <= u'Z' ? char16_t(b[i] + 32) : b[i];
    if (ca != cb) return false;
  }
  return i == a.size() && !b[i];
}

// The dialog manager's part: the procedure first, then the defaults.
LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CDialogModel* model = FindDialogModel(hwnd);
  if (model && model->Procedure()) {
    const INT_PTR handled = model->Procedure()(hwnd, message, wParam, lParam);
    // The answer to WM_INITDIALOG is the return value itself; for other messages nonzero only
    // means handled, and the answer is read from DWLP_MSGRESULT.
    if (message == WM_INITDIALOG) return handled;
    if (handled) return GetWindowLongPtrW(hwnd, DWLP_MSGRESULT);
  }
  if (message == WM_CLOSE) {
    // Closing is only a request: the procedure gets IDCANCEL and decides whether to call
    // EndDialog. Returning 0 keeps DefWindowProcW from destroying the window.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Notify(CDialogControl& control, WORD code) {
  HWND dialog = GetParent(control.Window());
  // Sent, not posted: the procedure has finished, and may have ended the dialog, when this
  // returns.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(WORD(control.Id()), code), reinterpret_cast<LPARAM>(control.Window()));
}

bool RegisterClasses() {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DialogWindowProc;
    wc.lpszClassName = kDialogClass;
    bool ok = RegisterSystemClassW(&wc) != 0;
    wc.lpfnWndProc = DialogButtonProc;
    wc.lpszClassName = kButtonClass;
    // The call stands before "&& ok" so that an earlier failure does not skip this registration.
    ok = RegisterSystemClassW(&wc) != 0 && ok;
    wc.lpfnWndProc = DialogListProc;
    wc.lpszClassName = kListClass;
    return RegisterSystemClassW(&wc) != 0 && ok;
  }();
  return registered;
}

DWORD StyleOf(DialogControlKind kind) {
  switch (kind) {
    case DialogControlKind::PushButton: return BS_PUSHBUTTON | WS_TABSTOP;
    case DialogControlKind::DefaultPushButton: return BS_DEFPUSHBUTTON | WS_TABSTOP;
    case DialogControlKind::CheckBox: return BS_AUTOCHECKBOX | WS_TABSTOP;
    case DialogControlKind::GroupBox: return BS_GROUPBOX;
    case DialogControlKind::DropDownList: return CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  }
  return 0;
}

}  // namespace

LRESULT CALLBACK DialogButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CDialogControl* c = ControlOf(hwnd);
  if (!c) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case BM_GETCHECK: return static_cast<LRESULT>(c->m_Check);
    case BM_SETCHECK:
      if (c->Kind() == DialogControlKind::CheckBox && c->m_Check != wParam) {
        // Values above BST_INDETERMINATE count as checked, so 5 is stored as 1. Setting a check
        // sends no BN_CLICKED.
        c->m_Check = wParam <= BST_INDETERMINATE ? wParam : BST_CHECKED;
        c->m_Model.Touch();
      }
      return 0;
    case BM_CLICK:
      if (!c->Enabled() || c->Kind() == DialogControlKind::GroupBox) return 0;
      if (c->Kind() == DialogControlKind::CheckBox) {
        // The state changes before Notify, so a procedure that asks for the check during
        // BN_CLICKED reads the new one. An indeterminate box becomes checked.
        c->m_Check = c->m_Check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        c->m_Model.Touch();
      }
      Notify(*c, BN_CLICKED);
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE: c->m_Model.Touch(); break;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK DialogListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CDialogControl* c = ControlOf(hwnd);
  if (!c) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto& entries = c->m_Entries;
  const int count = static_cast<int>(entries.size());
  // Narrowed through a signed type so that a WPARAM of -1 arrives as -1 and fails the range check.
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  const bool valid = index >= 0 && index < count;
  const auto* text = reinterpret_cast<const char16_t*>(lParam);
  switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      if (!text) return CB_ERR;
      // CB_INSERTSTRING with -1 appends like CB_ADDSTRING; an index equal to count is also
      // accepted and appends.
      const int at = message == CB_ADDSTRING || index < 0 ? count : index;
      if (at > count) return CB_ERR;
      entries.insert(entries.begin() + at, {text, 0});
      // Keeps the same entry selected: with selection 2, an insert at 1 moves it to 3. No
      // selection (-1) stays as it is, since at is never negative.
      if (c->m_Selection >= at) ++c->m_Selection;
      c->m_Model.Touch();
      return at;
    }
    case CB_DELETESTRING:
      if (!valid) return CB_ERR;
      entries.erase(entries.begin() + index);
      // Deleting the selected entry clears the selection; deleting one before it moves it down, so
      // selection 3 becomes 2 after entry 1 goes.
      if (c->m_Selection == index) c->m_Selection = -1;
      else if (c->m_Selection > index) --c->m_Selection;
      c->m_Model.Touch();
      return count - 1;
    case CB_RESETCONTENT:
      entries.clear();
      c->m_Selection = -1;
      c->m_Model.Touch();
      return 0;
    case CB_GETCOUNT: return count;
    case CB_GETCURSEL: return c->m_Selection;
    case CB_SETCURSEL:
      // An index out of range, -1 included, clears the selection and answers CB_ERR. No
      // CBN_SELCHANGE is sent from here; Choose sends it for the player.
      c->m_Selection = valid ? index : -1;
      c->m_Model.Touch();
      return valid ? index : CB_ERR;
    case CB_GETITEMDATA: return valid ? entries[index].data : CB_ERR;
    case CB_SETITEMDATA:
      if (!valid) return CB_ERR;
      entries[index].data = lParam;
      return TRUE;
    case CB_GETLBTEXTLEN: return valid ? static_cast<LRESULT>(entries[index].text.size()) : CB_ERR;
    case CB_GETLBTEXT: {
      auto* out = reinterpret_cast<char16_t*>(lParam);
      if (!valid || !out) return CB_ERR;
      const std::u16string& s = entries[index].text;
      // The caller's buffer must hold the length from CB_GETLBTEXTLEN plus one for the terminator;
      // no size is passed to check against.
      std::copy(s.begin(), s.end(), out);
      out[s.size()] = 0;
      return static_cast<LRESULT>(s.size());
    }
    case CB_FINDSTRINGEXACT:
      if (!text) return CB_ERR;
      for (int n = 1; n <= count; ++n) {
        // The search starts after index, wraps, and tries index itself last: with 3 entries and
        // index 1 the order is 2, 0, 1. An index out of range starts at 0, and an empty list never
        // reaches the division.
        const int at = ((index < 0 || index >= count ? -1 : index) + n) % count;
        if (SameText(entries[at].text, text)) return at;
      }
      return CB_ERR;
    case WM_SETTEXT:
    case WM_ENABLE: c->m_Model.Touch(); break;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::u16string CDialogControl::Text() const {
  // One extra character holds the terminator; the resize to the copied length drops it again.
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(m_hWnd)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Only a reference to the layout is kept, so the template must outlive the model.
CDialogModel::CDialogModel(const DialogTemplate& layout, DLGPROC proc) : m_Layout(layout), m_Proc(proc) {
  Running().push_back(this);
}

CDialogModel::~CDialogModel() {
  // The window goes while the model is still registered and its controls still exist, so messages
  // sent during destruction find both.
  if (IsWindow(m_hDialog)) DestroyWindow(m_hDialog);
  std::erase(Running(), this);
}

bool CDialogModel::Create() {
  if (!RegisterClasses()) return false;
  const int width = DialogUnitsToPixelsX(m_Layout.cx), height = DialogUnitsToPixelsY(m_Layout.cy);
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  RECT r{0, 0, width, height};
  // Grows the rectangle outwards by the frame and caption, so the client area keeps the template's
  // size: 331 by 127 units give 497 by 206 pixels.
  AdjustWindowRect(&r, style, FALSE);
  m_hDialog = CreateWindowExW(0, kDialogClass, m_Layout.title, style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  if (!m_hDialog) return false;
  for (size_t i = 0; i < m_Layout.controlCount; ++i) {
    const DialogControlTemplate& t = m_Layout.controls[i];
    auto control = std::make_unique<CDialogControl>(*this, t);
    const bool list = t.kind == DialogControlKind::DropDownList;
    control->m_hWnd = CreateWindowExW(0, list ? kListClass : kButtonClass, t.text, WS_CHILD | WS_VISIBLE | StyleOf(t.kind),
                                      DialogUnitsToPixelsX(t.x), DialogUnitsToPixelsY(t.y), DialogUnitsToPixelsX(t.cx),
                                      DialogUnitsToPixelsY(t.cy), m_hDialog,
                                      reinterpret_cast<HMENU>(static_cast<intptr_t>(t.id)), nullptr, nullptr);
    if (!control->m_hWnd) return false;
    // The control is allocated on its own, so this address stays valid when m_Controls grows.
    SetWindowLongPtrW(control->m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control.get()));
    m_Controls.push_back(std::move(control));
  }
  return true;
}

void CDialogModel::Initialize(LPARAM param) {
  HWND first = nullptr;
  for (const auto& c : m_Controls)
    if (!first && (GetWindowLongPtrW(c->Window(), GWL_STYLE) & WS_TABSTOP)) first = c->Window();
  // wParam carries the first control with WS_TABSTOP, or null if there is none; group boxes are
  // passed over.
  SendMessageW(m_hDialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
}

// Returns the first match in template order; of several controls sharing IDC_STATIC only the first
// can be found.
const CDialogControl* CDialogModel::Find(int id) const {
  for (const auto& c : m_Controls)
    if (c->Id() == id) return c.get();
  return nullptr;
}

void CDialogModel::Click(int id) {
  if (const CDialogControl* c = Find(id); c && !m_Ended) SendMessageW(c->Window(), BM_CLICK, 0, 0);
}

void CDialogModel::Choose(int id, int index) {
  const CDialogControl* c = Find(id);
  // Enabling is checked here because CB_SETCURSEL also works on a disabled list; for Click the
  // button procedure checks it.
  if (!c || m_Ended || !c->Enabled() || c->Kind() != DialogControlKind::DropDownList) return;
  if (index < 0 || index >= static_cast<int>(c->Entries().size()) || index == c->Selection()) return;
  // The selection is set before the notification, so the procedure reads the new entry. Choosing
  // the current entry again sends nothing.
  SendMessageW(c->Window(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(m_hDialog, WM_COMMAND, MAKEWPARAM(WORD(id), CBN_SELCHANGE), reinterpret_cast<LPARAM>(c->Window()));
}

void CDialogModel::Cancel() {
  if (!m_Ended) SendMessageW(m_hDialog, WM_CLOSE, 0, 0);
}

void CDialogModel::Accept() {
  for (const auto& c : m_Controls)
    if (c->Kind() == DialogControlKind::DefaultPushButton) return Click(c->Id());
}

void CDialogModel::End(INT_PTR result) {
  // The first result stands; later calls change nothing. The window is left alone because this
  // usually runs inside its own procedure.
  if (m_Ended) return;
  m_Ended = true;
  m_Result = result;
  Touch();
}

CDialogModel* FindDialogModel(HWND dialog) {
  // A model whose window is not created yet has a null handle, which a null argument would
  // otherwise match.
  if (!dialog) return nullptr;
  for (CDialogModel* m : Running())
    if (m->Dialog() == dialog) return m;
  return nullptr;
}
