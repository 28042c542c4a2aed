// The menu dialog driven as the player drives it: clicks and characters
// sent to the world as messages on the dialog's containers, one frame each,
// and what the dialogs then show, ask of the world and store.
#include "game/interface/MenuDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/3d/Container.h"
#include "engine/3d/ObjectContainer.h"
#include "engine/core/RawHeader.h"
#include "engine/frame/World.h"
#include "game/interface/MenuStartup.h"
#include "platform/win/Keys.h"
#include "tests/game/interface/MenuFixture.h"

namespace {

using namespace menu_test;

// Opaque grey and opaque white: selected items and filled slider cells are white, the others grey.
// A disabled item has the same grey with the lower alpha 0xAF.
constexpr ColorARGB kDim = 0xFF7F7F7Fu, kWhite = 0xFFFFFFFFu;

// Adds helpers that read the state of the open dialog. They look the containers up anew on every
// call, because opening a dialog or clicking can change which items exist.
struct MenuDialogTest : MenuFixture {
  i32 Dialog() const { return menu->GetCurrentDialog(); }
  // A missing item gives 0, which equals neither kWhite nor kDim, so a colour check also fails
  // when the item is absent.
  ColorARGB ColorOf(u32 id) const {
    C3DContainer* c = Item(id);
    return c ? c->GetColor() : 0;
  }
  // The ids of the item containers of the current dialog, in order.
  std::vector<u32> ItemIds() const {
    std::vector<u32> ids;
    // The items lie one level down, under the first child of the item container. Children there of
    // another kind are passed over, and a dialog without items gives an empty list.
    C3DContainer* items = menu->GetItemContainer();
    if (!items || items->Children().empty()) return ids;
    for (C3DContainer* c : items->Children()[0]->Children())
      if (c->GetKindBits() == eContainerObject) ids.push_back(c->GetId());
    return ids;
  }
  std::string Name(i32 slot) const { return ui_test::U8(world.m_Names[slot].c_str()); }
};

// --- The dialog file and the start-up step -------------------------------------------------

TEST_F(MenuDialogTest, DialogFileReadsWholeAndAShortOneFailsUntouched) {
  // The test makes its own dialog and reads straight from a stream; no archive or picture is
  // needed for that.
  menu = std::make_unique<CMenuDialog>(s, &world);
  const std::string body = DialogFileBody(12, 3);
  StringStream whole(body);
  ASSERT_EQ(menu->ReadRaw(&whole), eOK);
  EXPECT_EQ(menu->GetFrameBorderSize(), 12);
  EXPECT_EQ(menu->GetClickSound(), 3);
  EXPECT_EQ(menu->GetStringIndices()[100], 200);
  // The lengths run from an empty file through cuts near its start to one that lacks just its last
  // byte. Each must fail and leave the table as it was.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{5}, size_t{6}, body.size() - 1}) {
    SCOPED_TRACE(cut);
    StringStream part(DialogFileBody(9, 1).substr(0, cut));
    EXPECT_EQ(menu->ReadRaw(&part), eFailed);
    EXPECT_EQ(menu->GetStringIndices()[100], 200) << "the table read before stays";
  }
}

TEST_F(MenuDialogTest, StartupStepReadsTheDialogFileOfTheDataPrefix) {
  std::strcpy(world.m_AppNameNarrow, "Tracer");
  std::string file;
  // The header is a version of 2 bytes, a name length of 4 bytes and the name itself, here the 6
  // letters of the application name. The dialog's own data follows.
  const u16 version = kRawFileVersion;
  const u32 length = 6;
  file.append(reinterpret_cast<const char*>(&version), 2).append(reinterpret_cast<const char*>(&length), 4);
  file += "Tracer" + DialogFileBody(7, -1);
  std::vector<std::string> names = MenuPictureNames();
  OpenArchive(names, {{"_raw.full.Win32/_menu_dialog.raw", file}});
  CMenuDialog* loaded = nullptr;
  // The step hands over a new dialog that the caller owns, hence the delete below.
  ASSERT_EQ(LoadMenuDialogStep(&world, &world, &loaded), eOK);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetFrameBorderSize(), 7);
  EXPECT_EQ(loaded->GetClickSound(), -1);
  delete loaded;

  world.m_Texts[eMenuDataPrefix] = u"elsewhere/";
  // The archive has no dialog file under the new prefix. The pointer still holds the deleted
  // dialog's address at this point, so the check after the call proves that a failing step sets it
  // to null.
  EXPECT_NE(LoadMenuDialogStep(&world, &world, &loaded), eOK);
  EXPECT_EQ(loaded, nullptr);
  std::string other = file;
  // The name starts at byte 6, after 2 bytes of version and 4 of length. The replacement also has
  // 6 characters, so the length field stays right and the name alone makes the step fail.
  other.replace(6, 6, "Racer!");
  OpenArchive(names, {{"elsewhere/_menu_dialog.raw", other}});
  EXPECT_EQ(LoadMenuDialogStep(&world, &world, &loaded), eFailed) << "a file made for another game";
  EXPECT_EQ(loaded, nullptr);
}

// --- Flows ---------------------------------------------------------------------------------

struct Step {
  // One click with the dialog and the world calls it must lead to. An empty list of calls means
  // that the click must ask nothing of the world.
  u32 click;
  i32 dialog;  // after the click
  std::vector<std::string> calls;
};

// The steps form a chain: each click is made in the dialog the step before led to, so one wrong
// step usually upsets the rest. The calls are compared as a whole list, and an extra call fails
// just as a missing one does.
void RunSteps(MenuDialogTest& t, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SCOPED_TRACE("click " + std::to_string(step.click) + " in dialog " + std::to_string(t.Dialog()));
    t.Click(step.click);
    EXPECT_EQ(t.Dialog(), step.dialog);
    EXPECT_EQ(t.world.TakeCalls(), step.calls);
  }
}

TEST_F(MenuDialogTest, MainMenuToOptionsToLanguageAndBack) {
  world.m_Flags[eMenuLegals] = true;
  LoadMenu(0);
  EXPECT_EQ(ItemIds(), (std::vector<u32>{0, 4, 5, 7}));
  // A language item's id is 62 plus the language's index, so 62 + 3 asks for language 3. Choosing
  // a language, the current one included, leads back to the options.
  RunSteps(*this, {{5, 4, {}}, {38, 34, {}}, {62 + 3, 4, {"language 3"}}, {38, 34, {}},
                   {62, 4, {}},  // the current language asks for nothing
                   {eNavClose, 0, {}}});
  // From the pause menu the options have no language item and go back to it.
  menu->Open(1);
  // The same item 5 leads to dialog 5 here and not to dialog 4, and closing it returns to the
  // pause menu.
  RunSteps(*this, {{5, 5, {}}, {eNavClose, 1, {}}, {13, 1, {"quit to menu"}}, {14, 1, {"resume"}},
                   {15, 1, {"help 8"}}});
}

// Item 42 stands for the display in a window and 41 for full screen. Item 38 needs more than one
// language, and item 40 needs the legals flag.
TEST_F(MenuDialogTest, OptionsListTheirItemsByDisplayLanguagesAndLegals) {
  struct Case {
    u8 fullscreen;
    u32 languages;
    bool legals;
    std::vector<u32> items;
  } cases[] = {{0, 12, true, {35, 36, 37, 42, 38, 39, 40}},
               {1, 12, false, {35, 36, 37, 41, 38, 39}},
               {0, 1, false, {35, 36, 37, 42, 39}}};
  LoadMenu(0);
  for (const Case& c : cases) {
    s->m_Fullscreen = c.fullscreen;
    SetLanguages(c.languages, 0);
    world.m_Flags[eMenuLegals] = c.legals;
    // The settings take effect on the item list when the dialog is opened, so they are all set
    // before this call.
    menu->Open(4);
    EXPECT_EQ(ItemIds(), c.items);
  }
  // The display item switches and shows the dialog again; a switch that
  // fails asks the program to quit.
  s->m_Fullscreen = 0;
  menu->Open(4);
  Click(42);
  EXPECT_EQ(world.TakeCalls(), (std::vector<std::string>{"switch display"}));
  // Item 41 in place of 42 proves that the dialog was built again after the switch.
  EXPECT_NE(Item(41), nullptr);
  world.m_SwitchResult = eFailed;
  Click(41);
  EXPECT_EQ(Dialog(), 4);
  EXPECT_EQ(world.TakeCalls(), (std::vector<std::string>{"switch display"}));
}

TEST_F(MenuDialogTest, NewGameOverAFinishedRecordAndTheContinueAndEraseIcons) {
  // The records are indexed by game mode first, 0 for the story and 1 for the time attack, and
  // then by slot. Both records below belong to slot 1, the selected one.
  world.m_Slot = 1;
  world.m_Flags[eMenuTimeAttack] = true;
  MenuRecord& story = world.m_Records[0][1];
  story.m_bUsed = story.m_bFinished = story.m_bStampValid = 1;
  // The times are given as ticks, minutes and hours, with 30 ticks to a second. Here 45 ticks are
  // 1.5 seconds, shown as 2, which gives 00:02:02.
  story.m_CurrentTime = {45, 2, 0};
  MenuRecord& timed = world.m_Records[1][1];
  timed.m_bUsed = 1;
  timed.m_CurrentTime = {29, 59, 0};
  LoadMenu(2);
  // The slot (as icon 4), the finished story as icon 52, the time attack
  // going on, the bonus page open since a game was completed.
  EXPECT_EQ(ItemIds(), (std::vector<u32>{4, 52, 11, 12}));
  const std::vector<std::string> texts = DrawnTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "S108 (00:02:02)"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "S111 (00:59:01)"), texts.end());
  EXPECT_EQ(ColorOf(12), kWhite);

  // Item 52 asks in dialog 10 before the finished story is replaced, and 58 is the yes. The dialog
  // stays open; the new game is reported through GetResult, and the record is now in use but no
  // longer finished.
  RunSteps(*this, {{52, 10, {}}, {58, 10, {}}});
  EXPECT_EQ(menu->GetResult(), 8) << "a new story game for the world";
  EXPECT_EQ(story.m_bUsed, 1);
  EXPECT_EQ(story.m_bFinished, 0);

  menu->Open(2);
  // The story is no longer finished, so item 9 stands where icon 52 was.
  EXPECT_EQ(ItemIds(), (std::vector<u32>{4, 9, 11, 12}));
  Click(9);
  EXPECT_EQ(menu->GetResult(), 9) << "continue the story";
  // The icons of an item carry its id in the low byte: 0x80009 is the erase icon of item 9 and
  // 0x8000B that of item 11. Confirming with 58 erases mode 0 in slot 1, while 59 leaves the
  // question without any erase call.
  RunSteps(*this, {{0x80009, 8, {}}, {58, 2, {"erase 0 1"}}, {0x8000B, 9, {}}, {59, 0, {}}});
  menu->Open(2);
  // The bit 0x10000 marks the left icon, and the low byte 0x0B is item 11, so the result is the
  // item's own id.
  Click(0x1000B);
  EXPECT_EQ(menu->GetResult(), 11) << "the left icon continues the time attack";
}

TEST_F(MenuDialogTest, DisabledBonusItemIsDrawnButNeverClicked) {
  LoadMenu(2);
  ASSERT_NE(Item(12), nullptr);
  // The alpha 0xAF is what tells a disabled item from one that is merely not selected, which is
  // drawn in kDim.
  EXPECT_EQ(ColorOf(12), 0xAF7F7F7Fu);
  Click(12);
  EXPECT_EQ(menu->GetResult(), -1);
  EXPECT_EQ(Dialog(), 2);
  world.m_Flags[eMenuDeveloperMode] = true;
  // The new flag counts once the dialog is opened again, as the items are set up then.
  menu->Open(2);
  Click(12);
  EXPECT_EQ(menu->GetResult(), 12);
}

TEST_F(MenuDialogTest, DimmedSlotIsSelectedAndTheSlotIconsKeepTheirSlot) {
  world.m_Records[1][0].m_bUsed = 1;  // slot 0 holds a time-attack game
  LoadMenu(6);
  // Items 43 to 45 stand for the slots 0 to 2. Slot 0 is the selected one, hence white.
  EXPECT_EQ(ColorOf(43), kWhite);
  EXPECT_EQ(ColorOf(44), kDim);
  EXPECT_EQ(ColorOf(45), kDim);
  EXPECT_NE(Item(0x8002B), nullptr) << "the erase icon of the used slot";
  EXPECT_EQ(Item(0x8002C), nullptr);
  // The first click on a dimmed slot selects it and stays in this dialog.
  Click(44);
  EXPECT_EQ(world.m_Slot, 1);
  EXPECT_EQ(Dialog(), 6);
  EXPECT_EQ(ColorOf(44), kWhite);
  EXPECT_EQ(ColorOf(43), kDim);
  // The slot icons carry their side bits: the slot is their low byte.
  Click(0x2002C);
  EXPECT_EQ(world.m_Slot, 1);
  EXPECT_EQ(Dialog(), 13);
  menu->Open(6);
  // The erase icon also selects its slot: slot 1 was current, and slot 0 is afterwards. If the
  // slot were not taken from the low byte, the confirmation would erase the wrong games.
  Click(0x8002B);
  EXPECT_EQ(world.m_Slot, 0);
  EXPECT_EQ(Dialog(), 7);
  // Erasing a slot clears both game modes, the story as 0 and the time attack as 1, along with the
  // name.
  RunSteps(*this, {{58, 6, {"erase 0 0 name", "erase 1 0 name"}}, {eNavNext, 2, {}}});
}

TEST_F(MenuDialogTest, ProfileNamesAreTrimmedAndTheDeveloperWordsAct) {
  struct Case {
    std::u16string typed;
    std::string name;  // of slot 0 afterwards
    bool developer, developerProfile;
    bool finished;     // the story record made a finished game
  } cases[] = {
      {u"   ", "", false, false, false},
      {u"  Ann  ", "Ann", false, false, false},
      {u"S143", "", false, false, false},  // the slot's default text
      {u"Z9", "", false, false, false},    // neither character is in the set
      {u"pemdrux", "pemdrux", true, true, false},
      {u"kolva*", "kolva*", true, false, true},
  };
  LoadMenu(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(ui_test::U8(c.typed.c_str()));
    // The world outlives the cases, so the name, the flags and the finished mark are reset here;
    // otherwise a developer word would show through in the next case.
    world.m_Names[0].clear();
    world.m_Flags[eMenuDeveloperMode] = world.m_Flags[eMenuDeveloperProfile] = false;
    world.m_Records[0][0].m_bFinished = 0;
    menu->Open(13);
    // The carriage return commits the line. The dialog goes on to 2 even when the name is refused,
    // and the slot's name then stays empty.
    Type(c.typed + u"\r");
    EXPECT_EQ(Dialog(), 2);
    EXPECT_EQ(Name(0), c.name);
    EXPECT_EQ(world.m_Flags[eMenuDeveloperMode], c.developer);
    EXPECT_EQ(world.m_Flags[eMenuDeveloperProfile], c.developerProfile);
    EXPECT_EQ(world.m_Records[0][0].m_bFinished, c.finished ? 1 : 0);
  }
  // These checks rest on the last case in the table being the one that makes a finished game. Its
  // 1680 ticks are 56 seconds at 30 ticks each, so the time is 11:21:56. A case added after it
  // would need to leave this record alone.
  const MenuRecord& r = world.m_Records[0][0];
  EXPECT_EQ(r.m_bUsed, 1);
  EXPECT_EQ(r.m_bStampValid, 1);
  EXPECT_EQ(r.m_CurrentTime.m_Hours, 11);
  EXPECT_EQ(r.m_CurrentTime.m_Minutes, 21);
  EXPECT_EQ(r.m_CurrentTime.m_Ticks, 1680.0f);
}

TEST_F(MenuDialogTest, EmailIsAcceptedOnlyWithOneAtAStopAndFiveCharacters) {
  struct Case {
    std::u16string email;
    bool accepted;
  } cases[] = {{u"a@b.c", true},      {u"ab@cd", false},      {u"a@b@c.d", false},
               {u"a@.c", false},      {u"first.last@mail.example", true}};
  LoadMenu(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(ui_test::U8(c.email.c_str()));
    // An address accepted in an earlier case would stay in the world and hide that a later one was
    // refused, so the text is emptied first.
    world.m_Texts[eMenuEmail].clear();
    menu->SetWebState(eWebIdle);
    menu->Open(16);
    Type(c.email);
    Click(eNavNextEx);
    // Without a web-scoring object an accepted e-mail's registration ends on
    // the error screen within the frame.
    EXPECT_EQ(Dialog(), c.accepted ? 29 : 16);
    EXPECT_EQ(ui_test::U8(world.GetText(eMenuEmail)), c.accepted ? ui_test::U8(c.email.c_str()) : "");
    EXPECT_EQ(menu->GetWebState(), eWebIdle);
  }
}

// Login and password share one entry line, and this test follows its buffer from the login in
// dialog 14 to the password in dialog 15 and back.
TEST_F(MenuDialogTest, EntryLineRefusesPastItsLengthAndOutsideItsSet) {
  world.m_Texts[eMenuLogin] = u"old";
  LoadMenu(14);
  EXPECT_EQ(ui_test::U8(menu->GetEntryBuffer()), "old") << "the login to change";
  // Three backspaces remove the three letters of the old login; the fourth meets an empty line and
  // must do nothing.
  for (int i = 0; i < 3; ++i) Type(u"\b");
  Type(u"\b");  // nothing left to remove
  // Fourteen letters and a sign are typed, but the line holds 12 characters, so everything after l
  // is refused and not put in place of what is there.
  Type(u"abcdefghijklmn!");
  EXPECT_EQ(ui_test::U8(menu->GetEntryBuffer()), "abcdefghijkl");
  EXPECT_EQ(ui_test::U8(menu->GetEntryText()->GetText()), "abcdefghijkl_") << "the buffer and the cursor";
  // The backspace frees one place in the full line, which x then takes.
  Type(u"\bx");
  EXPECT_EQ(ui_test::U8(menu->GetEntryBuffer()), "abcdefghijkx");
  Type(u"\r");
  EXPECT_EQ(Dialog(), 15);
  EXPECT_EQ(ui_test::U8(world.GetText(eMenuLogin)), "abcdefghijkx");
  Type(u"a b\r");
  EXPECT_EQ(Dialog(), 16) << "the password takes a space";
  EXPECT_EQ(ui_test::U8(world.GetText(eMenuPassword)), "a b");
  Click(eNavPrevious);
  EXPECT_EQ(Dialog(), 15);
  Click(eNavPrevious);
  EXPECT_EQ(Dialog(), 14);
  Type(u"\r");
  EXPECT_EQ(Dialog(), 15) << "the login shown again is committed again";
  // Unlike the login, the password line opens empty although a password was committed before, so
  // Enter right away has nothing to commit.
  menu->Open(15);
  Type(u"\r");
  EXPECT_EQ(Dialog(), 15) << "an empty password is not committed";
}

TEST_F(MenuDialogTest, LanguagesAlternateLeftAndRightTwoARow) {
  SetLanguages(5, 2);
  LoadMenu(34);
  EXPECT_EQ(ItemIds(), (std::vector<u32>{62, 63, 64, 65, 66}));
  const CVector3 p[5] = {PositionOf(62), PositionOf(63), PositionOf(64), PositionOf(65), PositionOf(66)};
  // 512 is half the virtual width: even indices lie left of the middle and odd ones right of it.
  // Five languages therefore fill two rows and leave the fifth alone on the left of a third.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p[i].x < 512, i % 2 == 0) << i;
  EXPECT_FLOAT_EQ(p[0].x, p[2].x);
  EXPECT_FLOAT_EQ(p[0].x, p[4].x);
  EXPECT_FLOAT_EQ(p[1].x, p[3].x);
  // Both columns are equally far from the middle.
  EXPECT_FLOAT_EQ(512 - p[0].x, p[1].x - 512);
  EXPECT_FLOAT_EQ(p[0].y, p[1].y);
  EXPECT_FLOAT_EQ(p[2].y, p[3].y);
  EXPECT_GT(p[2].y, p[0].y);
  EXPECT_FLOAT_EQ(p[4].y - p[2].y, p[2].y - p[0].y);
  EXPECT_FLOAT_EQ((p[0].y + p[4].y) / 2, 384) << "centred at half the height";
  // Language 2 is the current one, and its item is 62 + 2 = 64.
  EXPECT_EQ(ColorOf(64), kWhite);
  EXPECT_EQ(ColorOf(62), kDim);
  // An item's icon lies on the side of its column: 0x1003E is the left icon of item 62 and 0x2003F
  // the right icon of item 63. Item 63 has no left icon.
  EXPECT_NE(Item(0x1003E), nullptr);
  EXPECT_NE(Item(0x2003F), nullptr);
  EXPECT_EQ(Item(0x1003F), nullptr);
  // A click on the icon counts as one on its item, so 63 - 62 asks for language 1.
  RunSteps(*this, {{0x2003F, 4, {"language 1"}}});
}

TEST_F(MenuDialogTest, SlidersMoveTheVolumesAndTheBrightness) {
  // The volumes are set before the dialog is opened, since the cells are coloured from them.
  AddAudio();
  music->m_Volume = 0.5f;
  sounds->m_Volume = 1.0f;
  brightness->m_Level = 0;
  LoadMenu(5);
  // Music at one half: cells 0 to 5 white, 6 to 10 dimmed.
  for (u32 j = 0; j < 11; ++j) EXPECT_EQ(ColorOf(36000 + j), j <= 5 ? kWhite : kDim) << j;
  // One press on a slider and the three values expected afterwards. The rows build on each other:
  // a drag changes its own value, and the other two must keep what the earlier rows left. Cell n
  // of the 11 stands for n tenths, so cell 3 gives 0.3 and brightness cell 6 gives 255 × 6 / 10 =
  // 153.
  struct Drag {
    u32 slider;
    u32 cell;       // the cell the pointer is held on; 99: the frame's left edge
    f32 music, sound;
    u16 brightness;
  } drags[] = {
      {36, 10, 0.5f, 1.0f, 0},  {36, 99, 0.5f, 0.0f, 0}, {35, 3, 0.3f, 0.0f, 0},
      {35, 10, 1.0f, 0.0f, 0},  {37, 10, 1.0f, 0.0f, 255}, {37, 6, 1.0f, 0.0f, 153},
  };
  for (const Drag& d : drags) {
    SCOPED_TRACE(std::to_string(d.slider) + " at " + std::to_string(d.cell));
    C3DContainer* slider = Item(d.slider);
    ASSERT_NE(slider, nullptr);
    // The left margin leads from the slider's position to the frame's left edge. One unit less
    // keeps the pointer inside the frame, so the press still hits the slider.
    f32 margins[4];
    slider->GetMargins(margins);
    CVector3 at = PositionOf(d.slider);
    if (d.cell == 99) at.x -= margins[0] - 1;
    else at = PositionOf((d.slider + 1) * 1000 + d.cell);
    // The button stays down for a whole frame before it is let go, as the dialog handles its
    // messages frame by frame.
    Send(WM_LBUTTONDOWN, 0, at.x, at.y);
    Frame();
    Send(WM_LBUTTONUP, 0, at.x, at.y);
    Frame();
    EXPECT_NEAR(music->m_Volume, d.music, 1e-6);
    EXPECT_NEAR(sounds->m_Volume, d.sound, 1e-6);
    EXPECT_EQ(brightness->m_Level, d.brightness);
  }
  // The check starts at cell 1. Without an audio module, further down, cell 0 is dimmed as well.
  for (u32 j = 1; j < 11; ++j) EXPECT_EQ(ColorOf(37000 + j), kDim) << "sound at the left edge: " << j;
  // Without an audio module the volume sliders show no value and do nothing.
  world.m_pAudioEngine = nullptr;
  // Opening the dialog again makes it notice that the audio module is gone.
  menu->Open(5);
  for (u32 j = 0; j < 11; ++j) EXPECT_EQ(ColorOf(36000 + j), kDim);
  const CVector3 top = PositionOf(36010);
  ClickAt(top.x, top.y);
  EXPECT_NEAR(music->m_Volume, 1.0f, 1e-6);
}

TEST_F(MenuDialogTest, WebAccountDialogsAndTheirLinks) {
  world.m_Flags[eMenuWebScoring] = true;
  world.m_Flags[eMenuExternalLinks] = true;
  LoadMenu(0);
  EXPECT_EQ(ItemIds(), (std::vector<u32>{0, 1, 4, 5, 7}));
  // No account: the offer to make one, whose yes starts at the login.
  RunSteps(*this, {{1, 17, {}}, {60, 14, {}}, {eNavClose, 0, {}}});
  world.m_Flags[eMenuWebRegistered] = true;
  world.m_Texts[eMenuLogin] = u"ann";
  world.m_Texts[eMenuEmail] = u"a@b.c";
  // The account's texts and the registered flag are in place before the menu is opened, so the
  // page can show both the login and the address.
  menu->Open(0);
  RunSteps(*this, {{1, 20, {}}});
  const std::vector<std::string> texts = DrawnTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "S116 ann\na@b.c"), texts.end());
  EXPECT_EQ(ColorOf(18), 0xAF7F7F7Fu) << "nothing to send without web scoring";
  // 0x80010 is the erase icon of item 16. It asks in dialog 19, and the yes clears the
  // registration and the login without a call to the world.
  RunSteps(*this, {{17, 20, {"open url https://www.tracer.test/"}}, {0x80010, 19, {}}, {58, 0, {}}});
  EXPECT_FALSE(world.m_Flags[eMenuWebRegistered]);
  EXPECT_EQ(ui_test::U8(world.GetText(eMenuLogin)), "");
  // An address that is no web address is not handed on.
  world.m_Texts[eMenuMainWebSiteUrl] = u"file:///etc/passwd";
  menu->Open(20);
  // The click is taken and the page stays, but the list of calls must be empty.
  RunSteps(*this, {{17, 20, {}}});
}

// --- Game and link buttons, the play time -----------------------------------------------------

TEST_F(MenuDialogTest, GameButtonsAnswerOnlyAReleaseOnThePressedButton) {
  LoadMenu(0);
  // The buttons to show; number 4 is left out on purpose for the check of a hidden button below.
  const i32 ids[] = {0, 2, 14, 15};
  menu->ShowGameButtons(ids, 4);
  menu->UpdateGameButtons();
  auto at = [&](u32 id) {
    CVector3 p;
    menu->GetGameButtons()->FindById(id)->GetPosition(&p);
    return p;
  };
  // Plays one press and release: the button goes down at the first point and comes up at the
  // second. The released mark is set for this one query and taken back, so that it cannot count as
  // a click in the next one.
  auto clicked = [&](CVector3 down, CVector3 up) {
    s->m_MouseDownPos[0] = down.x, s->m_MouseDownPos[1] = down.y;
    s->m_MousePos[0] = up.x, s->m_MousePos[1] = up.y;
    s->m_MouseReleased[0] = 1;
    const i32 id = menu->GetClickedGameButton();
    s->m_MouseReleased[0] = 0;
    return id;
  };
  EXPECT_EQ(clicked(at(2), at(2)), 2);
  // Pressing on one button and letting go on another gives no click for either.
  EXPECT_EQ(clicked(at(0), at(2)), eGameButtonNone);
  EXPECT_EQ(clicked(at(14), at(14)), eGameButtonNone) << "buttons 14 to 20 take no clicks";
  // The point where button 4 would stand, as shares of the 1024 × 768 screen.
  const CVector3 hidden = {0.95f * 1024, 0.89f * 768, 0};
  EXPECT_EQ(clicked(hidden, hidden), eGameButtonNone) << "button 4 is hidden";

  // The social links show only in the main menu.
  world.m_Flags[eMenuExternalLinks] = world.m_Flags[eMenuFacebook] = true;
  menu->Open(4);
  menu->HideGameButtons();
  // The mask says which links are wanted: 0x40 is the Facebook link and 0x8 the countdown. The
  // open dialog still decides whether a wanted link shows.
  menu->ShowLinkButtons(0x40);
  EXPECT_FALSE(menu->GetGameButtons()->FindById(eLinkFacebook)->IsVisible());
  menu->Open(0);
  menu->ShowLinkButtons(0x40 | 0x8);
  EXPECT_TRUE(menu->GetGameButtons()->FindById(eLinkFacebook)->IsVisible());
  EXPECT_TRUE(menu->GetGameButtons()->FindById(eLinkCountdown)->IsVisible());
  // While an entry line shows, only the countdown and platform links do.
  menu->Open(14);
  // Both links are visible from the checks just above, so without this call the Facebook link
  // would still be showing whatever the next call does.
  menu->HideGameButtons();
  menu->ShowLinkButtons(0x1E5 | 0x8);
  for (i32 id : {eLinkCollectionCorner, eLinkEdition, eLinkFacebook})
    EXPECT_FALSE(menu->GetGameButtons()->FindById(id)->IsVisible()) << id;
  EXPECT_TRUE(menu->GetGameButtons()->FindById(eLinkCountdown)->IsVisible());
}

TEST_F(MenuDialogTest, PlatformLogoTakesItsSizeFromItsName) {
  LoadMenu(0);
  C3DObject* quads = static_cast<C3DObjectContainer*>(menu->GetGameButtons()->FindById(eLinkPlatform))->GetObject();
  CVector3 corner{};
  // A quad has four vertices, and this is its last one. For a logo of 128 x 128 it lies at (64,
  // 64), half the size, because the quad is centred on its position.
  quads->GetVertexPosition(&corner, 4 * eQuadPlatform + 3);
  EXPECT_FLOAT_EQ(corner.x, 64);
  EXPECT_FLOAT_EQ(corner.y, 64);
  // The old pictures go before the parameters and the archive are exchanged.
  menu->Unload();
  std::string text = BuiltinMainText;
  // The size is part of the file name; the replacement has none.
  const std::string logo = "textures.Desktop/logo.windows.128x128.png";
  text.replace(text.find(logo), logo.size(), "textures/logo.png");
  // A name without its size gives a quad of no size.
  CParamStatic other(text.data(), static_cast<u32>(text.size()));
  s->m_pMainParam = &other;
  std::vector<std::string> names = MenuPictureNames();
  // The renamed picture has to be in the archive too, so that what differs is the missing size and
  // not a missing file.
  names.push_back("textures/logo.png");
  OpenArchive(names);
  LoadMenu(0);
  quads = static_cast<C3DObjectContainer*>(menu->GetGameButtons()->FindById(eLinkPlatform))->GetObject();
  quads->GetVertexPosition(&corner, 4 * eQuadPlatform + 3);
  EXPECT_FLOAT_EQ(corner.x, 0);
  EXPECT_FLOAT_EQ(corner.y, 0);
  // The menu is unloaded and destroyed and the fixture's parameters are put back, because the
  // local ones and their text end with this test while the shared data lives on.
  menu->Unload();
  menu.reset();
  s->m_pMainParam = &mainParam;
}

TEST_F(MenuDialogTest, PlayTimeCarriesSecondsIntoMinutesAndHours) {
  LoadMenu(0);
  // The current time counts for a record in use, the best time for an unused one. Ticks are turned
  // into seconds first and then carried: 1799 ticks round to 60 seconds, which makes 59 minutes
  // into 60 and so one full hour. In the same way 61 × 30 ticks with 4 minutes and 2 hours give
  // 02:05:01. Minutes of 255 mark a best time that was not set, so its 30 ticks are not shown as a
  // second.
  struct Case {
    u8 used;
    MenuPlayTime current, best;
    const char* text;
  } cases[] = {
      {1, {29, 59, 0}, kNever, "(00:59:01)"},
      {1, {1799, 59, 0}, kNever, "(01:00:00)"},
      {1, kNever, kNever, "(00:00:00)"},  // never played while in use: no time at all
      {0, {0, 0, 0}, kNever, "(00:00:00)"},
      {0, {0, 0, 0}, {61 * 30, 4, 2}, "(02:05:01)"},
      {0, {0, 0, 0}, {30, 255, 0}, "(00:00:00)"},
  };
  for (const Case& c : cases) {
    MenuRecord record{};
    record.m_bUsed = c.used;
    record.m_CurrentTime = c.current;
    record.m_BestTime = c.best;
    char16_t text[kPlayTimeUnits];
    menu->FormatPlayTime(record, text);
    EXPECT_EQ(ui_test::U8(text), c.text);
  }
}

TEST_F(MenuDialogTest, NavigationButtonsByKeysAndByClicks) {
  LoadMenu(0);
  EXPECT_EQ(menu->GetClickedNavButton(), eNavNone);
  // Backspace stands for the previous button and Enter for the next one. Each key is released
  // again before the next check, so that one key alone decides the answer.
  s->m_KeyPressed[KeyIndexFromVirtualKey(VK_BACK)] = 1;
  EXPECT_EQ(menu->GetClickedNavButton(), eNavPrevious);
  s->m_KeyPressed[KeyIndexFromVirtualKey(VK_BACK)] = 0;
  s->m_KeyPressed[KeyIndexFromVirtualKey(VK_RETURN)] = 1;
  EXPECT_EQ(menu->GetClickedNavButton(), eNavNext);
  s->m_KeyPressed[KeyIndexFromVirtualKey(VK_RETURN)] = 0;
  // The next button has two forms: eNavNextEx when it stands with the previous and close buttons,
  // eNavNext when it stands alone.
  struct Case {
    bool previous, next, close;
    std::vector<i32> shown;
  } cases[] = {{true, true, true, {eNavPrevious, eNavNextEx, eNavClose}},
               {false, true, false, {eNavNext}},
               {true, false, false, {eNavPrevious}}};
  for (const Case& c : cases) {
    // Showing follows a full hide, so the buttons of the case before cannot count for this one.
    menu->HideNavButtons();
    menu->ShowNavButtons(c.previous, c.next, c.close);
    menu->UpdateNavButtons();
    std::vector<i32> shown;
    for (i32 id : {eNavPrevious, eNavNext, eNavNextEx, eNavClose})
      if (menu->GetNavButton(id)->IsVisible()) shown.push_back(id);
    EXPECT_EQ(shown, c.shown);
  }
  CVector3 p;
  // This relies on the last case above, which left the previous button showing.
  menu->GetNavButton(eNavPrevious)->GetPosition(&p);
  EXPECT_FLOAT_EQ(p.x, 90);
  s->m_MouseDownPos[0] = s->m_MousePos[0] = p.x;
  s->m_MouseDownPos[1] = s->m_MousePos[1] = p.y;
  // Press and release share one point on the button, which together make a click.
  s->m_MouseReleased[0] = 1;
  EXPECT_EQ(menu->GetClickedNavButton(), eNavPrevious);
}

}  // namespace
