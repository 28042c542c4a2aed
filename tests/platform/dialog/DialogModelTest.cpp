// The dialog without a display: the procedure fills and reads the controls
// through the Win32 calls, a scripted player picks and presses.
#include "platform/win/SystemClass.h"
#include "tests/platform/dialog/TestDialog.h"

namespace {

// Checks the template by itself first, then the controls made from it. The expectations inside the
// script run only during ShowSelectPlatform at the end of the test.
TEST(DialogModel, TheResourceGivesTheControlsAndTheTitle) {
  const DialogTemplate* layout = FindDialogTemplate(IDD_SELECT_PLATFORM);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(std::u16string(layout->title), u"rUvuraSDK - Select platform :");
  EXPECT_EQ(FindDialogTemplate(1003), nullptr);
  // The front end installs itself on construction, so it has to exist before the dialog is shown.
  ScriptedFrontEnd player([](CDialogModel& model) {
    EXPECT_EQ(model.Find(IDOK)->Text(), u"SAVE AND LAUNCH");
    EXPECT_EQ(model.Find(IDOK)->Kind(), DialogControlKind::DefaultPushButton);
    EXPECT_EQ(model.Find(IDCANCEL)->Text(), u"EXIT");
    EXPECT_EQ(model.Find(IDC_DONT_ASK_AGAIN)->Text(), u"Don't ask me again !");
    for (int id : {IDC_RENDERER, IDC_RESOLUTION, IDC_COLOR_DEPTH, IDC_AUDIO, IDC_INPUT, IDC_NETWORK})
      EXPECT_EQ(model.Find(id)->Kind(), DialogControlKind::DropDownList) << id;
    RECT r;
    GetWindowRect(model.Find(IDOK)->Window(), &r);  // dialog units become pixels
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.bottom - r.top, 55);
    char16_t title[64];
    GetWindowTextW(model.Dialog(), title, 64);
    EXPECT_EQ(std::u16string(title), u"rUvuraSDK - Select platform :");
    // The script has to end the dialog itself; one that returns without doing so makes the call
    // give -1.
    model.Cancel();
  });
  TestRecord record;
  EXPECT_EQ(ShowSelectPlatform(record), IDCANCEL);
}

TEST(DialogModel, ChoosingByNameGivesTheIdWhateverThePosition) {
  ScriptedFrontEnd player([](CDialogModel& model) {
    // The record starts with value 2 for both lists. That is the first renderer entry but the
    // second audio entry, hence positions 0 and 1.
    EXPECT_EQ(model.Find(IDC_RENDERER)->Selection(), 0);
    EXPECT_EQ(model.Find(IDC_AUDIO)->Selection(), 1);
    const CDialogControl* input = model.Find(IDC_INPUT);
    EXPECT_EQ(input->Entries().size(), 1u);
    EXPECT_FALSE(input->Enabled());
    model.Choose(IDC_INPUT, 0);  // disabled: nothing happens
    model.Choose(IDC_RENDERER, EntryOf(model, IDC_RENDERER, u"OpenGL 1.2"));
    model.Choose(IDC_RENDERER, EntryOf(model, IDC_RENDERER, u"OpenGL 1.2"));  // the same entry again
    model.Choose(IDC_AUDIO, EntryOf(model, IDC_AUDIO, u"-Disabled-"));
    // Audio keeps the entry chosen just before, whose value 0 is read back below.
    model.Choose(IDC_AUDIO, 9);  // no such entry
    model.Click(IDC_FULLSCREEN);
    // Three clicks on a box that starts unchecked leave it checked.
    model.Click(IDC_DONT_ASK_AGAIN);
    model.Click(IDC_DONT_ASK_AGAIN);
    model.Click(IDC_DONT_ASK_AGAIN);
    model.Accept();
  });
  TestRecord record;
  EXPECT_EQ(ShowSelectPlatform(record), IDOK);
  // The record receives the value stored with the entry, 4 for the OpenGL one, and not its
  // position, 1.
  EXPECT_EQ(record.renderer, 4);
  EXPECT_EQ(record.audio, 0);
  EXPECT_EQ(record.input, 0);
  EXPECT_TRUE(record.fullscreen);
  EXPECT_TRUE(record.dontAsk);
  // Two calls chose the OpenGL entry, but only the first changed the selection, so the procedure
  // was told once.
  EXPECT_EQ(record.rendererChanges, 1);
  EXPECT_EQ(record.initCalls, 1);
  EXPECT_TRUE(record.destroyed);
}

TEST(DialogModel, FlagsRenameTheLaunchButtonAndLockTheCheckBox) {
  ScriptedFrontEnd player([](CDialogModel& model) {
    EXPECT_EQ(model.Find(IDOK)->Text(), u"SAVE AND EXIT");
    EXPECT_FALSE(model.Find(IDC_DONT_ASK_AGAIN)->Enabled());
    // The box is disabled, so the click must leave it unchecked.
    model.Click(IDC_DONT_ASK_AGAIN);
    EXPECT_EQ(model.Find(IDC_DONT_ASK_AGAIN)->Check(), WPARAM(BST_UNCHECKED));
    model.Click(IDOK);
  });
  TestRecord record;
  // 0x200 renames the launch button and 0x1 disables the check box; the test needs both.
  record.flags = 0x201;
  EXPECT_EQ(ShowSelectPlatform(record), IDOK);
  EXPECT_FALSE(record.dontAsk);
}

TEST(DialogModel, ExitEscapeAndTheCloseBoxEndWithCancel) {
  // Four routes to the same result: the exit button through the model, the model's own cancel, a
  // close message to the dialog window and a click message to the button's window.
  const std::function<void(CDialogModel&)> ways[] = {
      [](CDialogModel& m) { m.Click(IDCANCEL); },
      [](CDialogModel& m) { m.Cancel(); },
      [](CDialogModel& m) { SendMessageW(m.Dialog(), WM_CLOSE, 0, 0); },
      [](CDialogModel& m) { SendMessageW(m.Find(IDCANCEL)->Window(), BM_CLICK, 0, 0); },
  };
  for (const auto& way : ways) {
    // Each way gets a fresh front end and record, so nothing carries over from the dialog before.
    ScriptedFrontEnd player(way);
    TestRecord record;
    EXPECT_EQ(ShowSelectPlatform(record), IDCANCEL);
    EXPECT_EQ(record.renderer, 2) << "nothing is read back";
  }
}

TEST(DialogModel, ADialogThatCannotBeShownRunsNoProcedure) {
  TestRecord record;
  {
    // The false argument makes Open fail, which stands for a machine without a display. The inner
    // scope removes this front end before the next one is installed.
    ScriptedFrontEnd noDisplay([](CDialogModel&) {}, false);
    EXPECT_EQ(ShowSelectPlatform(record), -1);
  }
  {
    ScriptedFrontEnd player([](CDialogModel&) {});
    // Neither an unknown number nor a resource name finds a template, so the call fails before the
    // front end is run, as the count below shows.
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&record)),
              -1);
    EXPECT_EQ(DialogBoxParamW(nullptr, u"by name", nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&record)), -1);
    EXPECT_EQ(player.runs, 0);
    // A player who never ends it: the dialog did not give a result.
    EXPECT_EQ(ShowSelectPlatform(record), -1);
  }
  // Only the last call, with a valid template and a front end that opens, got as far as
  // WM_INITDIALOG.
  EXPECT_EQ(record.initCalls, 1);
}

// The procedure ends the dialog with 7 while it handles WM_INITDIALOG. That value becomes the
// result and the front end's Run is never reached.
TEST(DialogModel, EndingInInitDialogSkipsTheFrontEnd) {
  ScriptedFrontEnd player([](CDialogModel&) { ADD_FAILURE() << "not shown"; });
  TestRecord record;
  record.endInInit = true;
  EXPECT_EQ(ShowSelectPlatform(record), 7);
  EXPECT_EQ(player.runs, 0);
  // A null window is no dialog, so there is nothing to end.
  EXPECT_FALSE(EndDialog(nullptr, 1));
}

// Leaves every message to the default handling; the owner window needs no behaviour of its own.
LRESULT CALLBACK Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A modal dialog disables its owner while it runs and enables it again at the end. The first half
// can only be seen from inside the script, the second after the call has returned.
TEST(DialogModel, TheOwnerTakesNoInputWhileTheDialogRuns) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = u"TestOwner";
  RegisterSystemClassW(&wc);
  HWND owner = CreateWindowExW(0, u"TestOwner", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  ScriptedFrontEnd player([owner](CDialogModel& model) {
    EXPECT_FALSE(IsWindowEnabled(owner));
    model.Click(IDOK);
  });
  TestRecord record;
  EXPECT_EQ(ShowSelectPlatform(record, owner), IDOK);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

// The list's messages as the procedure uses them, run inside a shown dialog.
TEST(DialogModel, DropDownListMessagesBehaveAsOnWindows) {
  ScriptedFrontEnd player([](CDialogModel& model) {
    // The test procedure puts nothing into the colour depth list, so it starts empty and without a
    // selection.
    HWND list = model.Find(IDC_COLOR_DEPTH)->Window();
    auto send = [list](UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(list, m, w, l); };
    auto text = [](const char16_t* s) { return reinterpret_cast<LPARAM>(s); };
    EXPECT_EQ(send(CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(send(CB_ADDSTRING, 0, text(u"16 bits")), 0);
    EXPECT_EQ(send(CB_ADDSTRING, 0, text(u"32 bits")), 1);
    // A null text is refused and adds no entry, so the positions 0 and 1 used below still hold.
    EXPECT_EQ(send(CB_ADDSTRING, 0, 0), CB_ERR);
    EXPECT_EQ(send(CB_SETITEMDATA, 1, 32), TRUE);
    EXPECT_EQ(send(CB_GETITEMDATA, 1), 32);
    EXPECT_EQ(send(CB_GETITEMDATA, 5), CB_ERR);
    EXPECT_EQ(send(CB_SETITEMDATA, 5, 1), CB_ERR);
    EXPECT_EQ(send(CB_SETCURSEL, 1), 1);
    // The list has two entries, so 2 is the first index out of range.
    EXPECT_EQ(send(CB_SETCURSEL, 2), CB_ERR);
    EXPECT_EQ(send(CB_GETCURSEL), CB_ERR) << "a bad index clears the selection";
    // Matching ignores case, and a start of -1 searches from the first entry.
    EXPECT_EQ(send(CB_FINDSTRINGEXACT, WPARAM(-1), text(u"32 BITS")), 1);
    // The search begins after the given index, so starting at 1 it passes the end and finds entry
    // 1 last.
    EXPECT_EQ(send(CB_FINDSTRINGEXACT, 1, text(u"32 bits")), 1) << "the search wraps round";
    // The whole text has to match; a prefix is not enough.
    EXPECT_EQ(send(CB_FINDSTRINGEXACT, WPARAM(-1), text(u"32")), CB_ERR);
    EXPECT_EQ(send(CB_GETLBTEXTLEN, 0), 7);
    // Eight units hold the seven characters of the entry and the terminator, which the returned
    // lengths leave out.
    char16_t buffer[8];
    EXPECT_EQ(send(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 7);
    EXPECT_EQ(std::u16string(buffer), u"16 bits");
    EXPECT_EQ(send(CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
    // Follows one selection through the edits: entry 1 becomes 2 after the insert at the front, 1
    // again once that entry is deleted, and none when it is deleted itself.
    send(CB_SETCURSEL, 1);
    EXPECT_EQ(send(CB_INSERTSTRING, 0, text(u"8 bits")), 0);
    EXPECT_EQ(send(CB_GETCURSEL), 2) << "the selected entry moves with an insert";
    // A delete returns the number of entries left, not a position.
    EXPECT_EQ(send(CB_DELETESTRING, 0), 2);
    EXPECT_EQ(send(CB_GETCURSEL), 1);
    EXPECT_EQ(send(CB_DELETESTRING, 1), 1);
    EXPECT_EQ(send(CB_GETCURSEL), CB_ERR) << "deleting the selected entry clears the selection";
    EXPECT_EQ(send(CB_GETCOUNT), 1);
    send(CB_RESETCONTENT);
    EXPECT_EQ(send(CB_GETCOUNT), 0);
    // Programmatic selection tells the procedure nothing; the player's choice does.
    const unsigned before = model.Revision();
    HWND renderer = model.Find(IDC_RENDERER)->Window();
    SendMessageW(renderer, CB_SETCURSEL, 1, 0);
    // The model's revision rises even for a selection made by message, so a change can be noticed
    // although the procedure gets no notification.
    EXPECT_GT(model.Revision(), before);
    model.Click(IDOK);
  });
  TestRecord record;
  EXPECT_EQ(ShowSelectPlatform(record), IDOK);
  EXPECT_EQ(record.rendererChanges, 0);
  // The silent selection still counts when the dialog is accepted: position 1 carries the value 4.
  EXPECT_EQ(record.renderer, 4);
}

}  // namespace
