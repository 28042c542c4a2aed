#include "game/interface/PopupText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/3d/TextContainer.h"
#include "platform/win/Keys.h"
#include "platform/win/WindowState.h"
#include "tests/game/interface/PopupHostFake.h"

namespace {

using namespace ui_test;

constexpr f32 kScaleX = 10, kScaleY = 20;  // a character is 10 wide and 20 high

struct PopupFixture : ::testing::Test {
  UiWorld w;
  FakePopupHost host{w};
  CPopupText popup{w.shared, &host};

  PopupFixture() {
    EXPECT_EQ(popup.Load(kScaleX, kScaleY), eOK);
    host.m_Labels = {{100, {10, 20, 0}, 1}, {60, {-30, 40, 0}, 3}, {0, {0, 0, 0}, 2}};
  }
  ~PopupFixture() override { popup.Unload(); }

  std::string Page() const { return U8(popup.GetPage()); }
  std::string Revealed() const { return U8(popup.GetRevealed()); }
  // Runs frames with no navigation until the state changes; returns how many.
  int FramesInState() {
    const EPopupState s = popup.GetState();
    int n = 0;
    while (popup.GetState() == s && n < 1000) {
      EXPECT_EQ(popup.Update(0, 0), 0);
      ++n;
    }
    return n;
  }
};

TEST_F(PopupFixture, PagesForwardAndBackWithTheNavigationMessages) {
  popup.SetText(5, u"one#two#three");
  EXPECT_TRUE(popup.LayoutPage(true));  // a first page
  EXPECT_EQ(Page(), "one");
  EXPECT_EQ(popup.GetState(), ePopupShown);
  EXPECT_EQ(Revealed(), "one");
  struct Step {
    i32 message, result;
    const char* page;
  };
  const Step steps[] = {
      {ePopupPrevious, ePopupPrevious, "one"},  // before the first page: page 1 again
      {ePopupNext, ePopupConsumed, "two"},      {ePopupNextAlt, ePopupConsumed, "three"},
      {ePopupPrevious, ePopupConsumed, "two"},  {ePopupNext, ePopupConsumed, "three"},
      {7, 7, "three"},                          // anything else is handed back
      {ePopupNext, ePopupNext, ""},             // the last page closes the popup
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.page);
    EXPECT_EQ(popup.Update(s.message, 0), s.result);
    EXPECT_EQ(Page(), s.page);
  }
  EXPECT_EQ(popup.GetStringIndex(), -1);
  EXPECT_EQ(U8(popup.GetSource()), "");
  EXPECT_TRUE(popup.LayoutPage(true));  // no next page: nothing to do
  std::vector<std::string> log = host.Take();
  log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& s) { return s != "click"; }), log.end());
  EXPECT_EQ(log, std::vector<std::string>(6, "click"));
}

TEST_F(PopupFixture, CloseMessageClearsEverythingButTheState) {
  popup.SetText(3, u"a#b");
  popup.LayoutPage(true);
  EXPECT_EQ(popup.Update(ePopupClose, 0), ePopupClose);
  EXPECT_EQ(popup.GetStringIndex(), -1);
  EXPECT_EQ(popup.GetPageLength(), 0u);
  EXPECT_EQ(Revealed(), "");
  EXPECT_EQ(popup.GetState(), ePopupShown);
}

TEST_F(PopupFixture, BarBreaksTheLineAndTheTextIsCutToTheBuffer) {
  popup.SetText(0, u"first|second");
  popup.LayoutPage(false);
  EXPECT_EQ(Page(), "first\nsecond");
  const std::u16string longText(5000, u'a');
  popup.SetText(0, longText.c_str());
  EXPECT_EQ(std::u16string(popup.GetSource()).size(), kPopupTextSize - 1);
}

// A page anchored to a label after Clear waits one fade with nothing drawn,
// fades the bubble in, types two characters a frame, then shows the page.
TEST_F(PopupFixture, AnchoredPageFadesInAndIsTypedOut) {
  popup.Clear();
  popup.SetText(1, u"\\L=1\\Hello");
  popup.LayoutPage(true);
  host.Take();
  EXPECT_EQ(popup.GetAnchor(), 0);
  EXPECT_EQ(Page(), "Hello");
  EXPECT_EQ(popup.GetState(), ePopupFadeOut);
  popup.RenderText();
  popup.RenderBackdrop(false, false, false);
  EXPECT_TRUE(host.Take().empty());  // the fade-out of no previous bubble draws nothing
  EXPECT_EQ(FramesInState(), 9);     // the layout ran the first of its ten frames
  EXPECT_EQ(popup.GetState(), ePopupFadeIn);
  popup.Update(0, 0);
  popup.RenderText();
  popup.RenderBackdrop(false, false, false);
  EXPECT_EQ(host.Take(), (std::vector<std::string>{"bubble 25", "label 0 0.10"}));
  EXPECT_EQ(FramesInState(), 9);
  EXPECT_EQ(popup.GetState(), ePopupTyping);
  const u32 revealed[] = {1, 3, 5};
  for (u32 count : revealed) {
    popup.Update(0, 0);
    EXPECT_EQ(popup.GetRevealedCount(), count);
  }
  EXPECT_EQ(popup.GetState(), ePopupShown);
  EXPECT_EQ(Revealed(), "Hello");
  popup.RenderText();
  EXPECT_EQ(host.Take(), std::vector<std::string>{"bubble 255"});
  // The text sits at the label's anchor, moved to the screen-centred place.
  ASSERT_EQ(host.m_Drawn.size(), 1u);
  const PopupDraw& d = host.m_Drawn[0];
  EXPECT_EQ(d.text, "Hello");
  EXPECT_EQ(d.style, 0);
  EXPECT_EQ(d.color, 0xFF000000u);
  EXPECT_FLOAT_EQ(d.position[0], 10 + (1024 - 50) / 2.0f);
  EXPECT_FLOAT_EQ(d.position[1], 20 + (768 - 20) / 2.0f);
  EXPECT_FLOAT_EQ(host.m_BubbleAt[0], 10);
  EXPECT_FLOAT_EQ(host.m_BubbleAt[1], 20);
}

TEST_F(PopupFixture, NextWhileTypingShowsTheWholePageWithoutMovingOn) {
  popup.SetText(1, u"\\L=1\\Hello#\\L=1\\World");
  popup.LayoutPage(true);
  FramesInState();
  FramesInState();
  popup.Update(0, 0);
  ASSERT_EQ(popup.GetState(), ePopupTyping);
  EXPECT_EQ(popup.Update(ePopupNext, 0), ePopupConsumed);
  EXPECT_EQ(popup.GetState(), ePopupShown);
  EXPECT_EQ(Revealed(), "Hello");
  EXPECT_EQ(popup.GetPreviousAnchor(), -1);
  // The next page on the same label goes straight to typing.
  EXPECT_EQ(popup.Update(ePopupNext, 0), ePopupConsumed);
  EXPECT_EQ(Page(), "World");
  EXPECT_EQ(popup.GetState(), ePopupTyping);
}

// Pages on labels of the same side type on at once; a change of side fades
// the old bubble and label out and the new ones in.
TEST_F(PopupFixture, ChangeOfSideFadesOutTheOldLabel) {
  popup.SetText(1, u"\\L=1\\aaaa#\\L=1\\bbbb#\\L=2\\cccc#plain#\\L=2\\dddd");
  struct Step {
    const char* page;
    EPopupState state;
  };
  const Step steps[] = {
      {"bbbb", ePopupTyping}, {"cccc", ePopupFadeOut}, {"plain", ePopupShown}, {"dddd", ePopupFadeIn}};
  popup.LayoutPage(true);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.page);
    while (popup.GetState() != ePopupShown) popup.Update(0, 0);
    popup.Update(ePopupNext, 0);
    EXPECT_EQ(Page(), s.page);
    EXPECT_EQ(popup.GetState(), s.state);
    if (s.state == ePopupFadeOut) {
      host.Take();
      popup.RenderBackdrop(false, false, false);
      EXPECT_EQ(host.Take(), std::vector<std::string>{"label 0 0.90"});
    }
  }
}

TEST_F(PopupFixture, CtrlShowsAnAnchoredPageAtOnce) {
  WinKeyStateSet(VK_LCONTROL, true);
  popup.SetText(1, u"\\L=1\\Hello");
  popup.LayoutPage(true);
  WinKeyStateSet(VK_LCONTROL, false);
  EXPECT_EQ(popup.GetState(), ePopupShown);
  EXPECT_EQ(Revealed(), "Hello");
}

TEST_F(PopupFixture, TagBlockAnchorsOnlyToALabelThatExists) {
  struct Case {
    const char16_t* text;
    bool loaded;
    i32 anchor;
    const char* page;
  };
  const std::u16string tooLong = u"\\L=" + std::u16string(260, u'1') + u"\\x";
  const Case cases[] = {
      {u"\\L=2\\x", true, 1, "x"},
      {u"\\L=2\\x", false, -1, "x"},         // labels not loaded
      {u"\\L=4\\x", true, -1, "x"},          // past the three labels
      {u"\\L=0\\x", true, -1, "x"},
      {u"\\L=\\x", true, -1, "x"},           // empty value
      {u"\\S=talk.wav,L=2\\x", true, 1, "x"},
      {u"\\L=1,S=talk.wav\\x", true, 0, "x"},
      {u"\\L=2", true, 1, ""},               // a block never closed takes the page
      {tooLong.c_str(), true, -1, "x"},
      {u"x\\L=2\\", true, -1, "x\\L=2\\"},  // only at the start of a page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    host.m_bLabelsLoaded = c.loaded;
    popup.Clear();
    popup.SetText(0, c.text);
    popup.LayoutPage(false);
    EXPECT_EQ(popup.GetAnchor(), c.anchor);
    EXPECT_EQ(Page(), c.page);
  }
}

// The wrap width is the virtual width less the border, less the label's
// slide distance, or the room between the navigation buttons for a label
// of side 2; a word wider than a line breaks between characters.
TEST_F(PopupFixture, WrapWidthFollowsTheLabel) {
  const std::u16string word(100, u'x');
  struct Case {
    const char16_t* tag;
    size_t firstLine;
  };
  const Case cases[] = {{u"", 82}, {u"\\L=1\\", 72}, {u"\\L=2\\", 76}, {u"\\L=3\\", 65}};
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.tag));
    popup.Clear();
    popup.SetText(0, (c.tag + word).c_str());
    popup.LayoutPage(false);
    const std::string page = Page();
    EXPECT_EQ(page.find('\n'), c.firstLine);
  }
}

TEST_F(PopupFixture, BubbleLayoutPointsItsArrowToTheLabelSide) {
  popup.SetText(0, u"\\L=1\\ab#\\L=2\\abc|d#\\L=3\\e");
  popup.LayoutPage(false);
  popup.Update(ePopupNext, 0);  // to the page on label 2, which fades the bubble over
  popup.Update(ePopupNext, 0);  // shows it whole
  popup.Update(ePopupNext, 0);  // to the page on label 3, of side 2: no bubble
  EXPECT_EQ(Page(), "e");
  std::vector<std::string> log = host.Take();
  log.erase(std::remove(log.begin(), log.end(), "click"), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"bubble layout 20 20 1", "bubble layout 30 40 0"}));
}

TEST_F(PopupFixture, UnanchoredPageFollowsTheAnchorHeight) {
  popup.SetText(0, u"abcd");
  popup.LayoutPage(true);
  EXPECT_EQ(popup.GetState(), ePopupShown);
  popup.Update(0, 100);
  popup.RenderText();
  ASSERT_EQ(host.m_Drawn.size(), 1u);
  EXPECT_EQ(host.m_Drawn[0].style, 12);
  EXPECT_EQ(host.m_Drawn[0].color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(host.m_Drawn[0].position[1], 100);
  EXPECT_TRUE(host.Take().empty());  // no bubble, no label
}

// A text that starts with '#' has an empty first page; stepping back from
// the second never reads before the text.
TEST_F(PopupFixture, PreviousPageStaysInsideTheText) {
  popup.SetText(0, u"#a#b");
  popup.LayoutPage(false);
  EXPECT_EQ(Page(), "");
  popup.Update(ePopupNext, 0);
  EXPECT_EQ(Page(), "a");
  EXPECT_EQ(popup.Update(ePopupPrevious, 0), ePopupConsumed);
  EXPECT_EQ(Page(), "a");
  popup.Update(ePopupNext, 0);
  EXPECT_EQ(Page(), "b");
  EXPECT_EQ(popup.Update(ePopupPrevious, 0), ePopupConsumed);
  EXPECT_EQ(Page(), "a");
  popup.SetText(0, u"##");
  popup.LayoutPage(false);
  popup.Update(ePopupNext, 0);
  EXPECT_TRUE(popup.PreviousPage());
  EXPECT_EQ(Page(), "");
}

TEST_F(PopupFixture, PrintfFillsOnlyNumberPlaceholders) {
  struct Case {
    i32 fontType;
    const char16_t* format;
    std::vector<i32> values;
    const char* text;
  };
  const Case cases[] = {
      {1, u"Found %d of %d (100%%)", {3, 7}, "Found 3 of 7 (100%)"},
      {1, u"%d and %d", {-12}, "-12 and %d"},  // more placeholders than values
      {1, u"%s %x %n|%", {5}, "%s %x %n\n%"},   // nothing else is a placeholder
      {2, u"%d then %d", {3, 7}, "3 then 7"},
      {2, u"%d %d %d", {1, 2}, "1 2 %d"},
      {2, u"end %", {9}, "end 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.format));
    host.m_FontType = c.fontType;
    popup.PrintfValues(4, c.format, c.values.data(), static_cast<u32>(c.values.size()));
    EXPECT_EQ(U8(popup.GetSource()), c.text);
    EXPECT_EQ(popup.GetStringIndex(), 4);
  }
  popup.Printf(2, u"%d/%d", 1, 2u);
  EXPECT_EQ(U8(popup.GetSource()), "1/2");
}

struct TableSource : CPopupTextSource {
  const char16_t* Get(u32 index) override { return index == 2 ? u"from the table" : u""; }
};

TEST_F(PopupFixture, ReloadStringFetchesTheStoredIndexAgain) {
  TableSource table;
  popup.SetText(2, u"old");
  popup.LayoutPage(false);
  EXPECT_TRUE(popup.ReloadString(&table));
  EXPECT_EQ(Page(), "from the table");
  popup.Clear();
  EXPECT_FALSE(popup.ReloadString(&table));
  EXPECT_EQ(Page(), "CAN'T HOT RELOAD THIS TEXT !!!");
}

TEST_F(PopupFixture, BackdropDrawsTheBackgroundAsAsked) {
  struct Case {
    bool screenshot, darken, picture, hasPicture;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {true, true, true, false, {"picture"}},
      {false, true, false, true, {"darken 255"}},
      {true, false, false, false, {}},
  };
  for (const Case& c : cases) {
    host.m_bPicture = c.hasPicture;
    popup.RenderBackdrop(c.screenshot, c.darken, c.picture);
    EXPECT_EQ(host.Take(), c.log);
  }
}

}  // namespace
