#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/Container.h"
#include "engine/3d/ObjectContainer.h"
#include "tests/game/interface/ToolbarFixture.h"

namespace {

using namespace ui_test;

constexpr CVector2 kPicture100 = {100, 50};

struct LoadedToolbar : ToolbarFixture {
  LoadedToolbar() {
    EXPECT_EQ(toolbar.Load(), eOK);
    toolbar.m_bShown = 1;
    toolbar.m_VisibleLimit = 10;
  }
  void Add(u32 key, f32 width, bool fadeIn = false) { toolbar.AddItem(key, 1, static_cast<u16>(key), {width, 40}, fadeIn); }
  std::vector<u32> Keys() {
    std::vector<u32> out;
    for (const ToolbarItem* it : Items()) out.push_back(it->m_Key);
    return out;
  }
  std::vector<u32> VisibleFlags() {
    std::vector<u32> out;
    for (const ToolbarItem* it : Items()) out.push_back(it->m_Visible);
    return out;
  }
  std::vector<f32> PictureXs() {
    host.m_Pictures.clear();
    toolbar.RenderItems();
    std::vector<f32> out;
    for (const PictureDraw& p : host.m_Pictures) out.push_back(p.matrix.m[12]);
    return out;
  }
};

TEST_F(LoadedToolbar, LoadPlacesBandMenubarAndButtons) {
  EXPECT_FLOAT_EQ(toolbar.GetMenubarWidth(), 60);
  EXPECT_FLOAT_EQ(toolbar.GetStripWidth(), 1024 - 60 - 40);
  EXPECT_EQ(toolbar.GetMode(), 0u);
  EXPECT_FLOAT_EQ(toolbar.GetBandHeight(), 45);
  EXPECT_EQ(toolbar.GetModeRecord(0).m_TextColor, 0xFFFFFFFFu);
  EXPECT_EQ(toolbar.GetModeRecord(1).m_BandColor, 0xFFC0C0C0u);
  CVector3 p{};
  toolbar.GetBand()->GetVertexPosition(&p, 3);
  EXPECT_FLOAT_EQ(p.x, (1024 - 60) / 2.0f);
  EXPECT_FLOAT_EQ(p.y, 22.5f);
  EXPECT_EQ(toolbar.GetBand()->GetVertexColor(0), 0xFF000000u);
  toolbar.RenderBand();
  const std::vector<MeshDraw>& band = static_cast<UiMesh*>(toolbar.GetBand())->m_Draws;
  ASSERT_EQ(band.size(), 1u);
  EXPECT_FLOAT_EQ(band[0].matrix.m[12], 542);
  EXPECT_FLOAT_EQ(band[0].matrix.m[13], 768 - 22.5f);

  C3DContainer* buttons = toolbar.GetButtons();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->Children().size(), 6u);
  const f32 places[5][2] = {{30, 467}, {30, 467}, {30, 554}, {30, 554}, {30, 645}};
  for (u32 k = 0; k < 5; ++k) {
    auto* b = static_cast<C3DObjectContainer*>(buttons->FindById(k));
    ASSERT_NE(b, nullptr);
    CVector3 at{};
    b->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, places[k][0]);
    EXPECT_FLOAT_EQ(at.y, places[k][1]);
    f32 m[4];
    b->GetMargins(m);
    EXPECT_FLOAT_EQ(m[1], 35.2f);
    EXPECT_EQ(b->GetSubset(), static_cast<i32>(k));
  }

  EXPECT_EQ(toolbar.SetMode(0), eFailed);
  EXPECT_EQ(toolbar.SetMode(1), eOK);
  EXPECT_EQ(toolbar.SetMode(1), eFailed);
  EXPECT_EQ(toolbar.SetMode(7), eFailed);
  EXPECT_EQ(toolbar.GetMode(), 1u);
  EXPECT_FLOAT_EQ(toolbar.GetBandHeight(), 90);
  toolbar.GetBand()->GetVertexPosition(&p, 3);
  EXPECT_FLOAT_EQ(p.y, 45);
}

TEST_F(ToolbarFixture, LoadFailsOnAMenubarNameWithoutSizeOrAMissingTexture) {
  UseParamText(EditedText("= textures.Desktop/menubar.60x768.png", "= menubar.png"));
  EXPECT_EQ(toolbar.Load(), eFailed);
  UseParamText(EditedText("= textures.Desktop/toolbar_body.png", "= textures.Desktop/gone.png"));
  EXPECT_EQ(toolbar.Load(), eFailed);
  UseParamText(EditedText("= textures/buttons.modes.png", "= textures/gone.png"));
  EXPECT_EQ(toolbar.Load(), eFailed);
  UseParamText(std::string(BuiltinMainText, BuiltinMainTextSize));
  EXPECT_EQ(toolbar.Load(), eOK);
}

// The press and the release must be on the same visible button; the two
// variants of the objective and zoom buttons follow the world's state.
TEST_F(LoadedToolbar, MenubarButtonsActOnAClickThatStaysOnThem) {
  struct Case {
    bool objective, fixed, developer;
    f32 press[2], release[2];
    Result result;
    const char* action;
  };
  const Case cases[] = {
      {true, false, false, {30, 645}, {40, 650}, eOK, "pause"},
      {true, false, false, {30, 645}, {300, 300}, eFailed, ""},
      {true, false, false, {30, 467}, {30, 467}, eOK, "objective"},
      {false, false, false, {30, 467}, {30, 467}, eOK, ""},
      {true, false, false, {30, 554}, {30, 554}, eOK, "zoom"},
      {true, false, true, {30, 554}, {30, 554}, eOK, "skip"},
      {true, true, false, {30, 554}, {30, 554}, eOK, ""},
      {true, true, true, {30, 554}, {30, 554}, eOK, "skip"},
      {true, false, false, {5, 100}, {5, 100}, eFailed, ""},  // the bar itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.press[1] << " " << c.action);
    host.m_bObjective = c.objective;
    host.m_bZoomFixed = c.fixed;
    host.m_bDeveloper = c.developer;
    toolbar.UpdateMenubarButtons();
    w.shared->m_MouseDownPos[0] = c.press[0];
    w.shared->m_MouseDownPos[1] = c.press[1];
    w.shared->m_MousePos[0] = c.release[0];
    w.shared->m_MousePos[1] = c.release[1];
    host.m_Actions.clear();
    EXPECT_EQ(toolbar.OnMenubarClick(), c.result);
    EXPECT_EQ(host.m_Actions, *c.action ? std::vector<std::string>{c.action} : std::vector<std::string>{});
  }
}

TEST_F(LoadedToolbar, IconsDrawAtAPoint) {
  auto* pause = static_cast<C3DObjectContainer*>(toolbar.GetButtons()->FindById(4));
  UiMesh* icons = static_cast<UiMesh*>(pause->GetObject());
  toolbar.RenderMenubarButtons();  // the containers lend the mesh their matrices
  icons->m_Draws.clear();
  toolbar.DrawMenubarIcon2({100, 200, 0});
  ASSERT_EQ(icons->m_Draws.size(), 1u);
  EXPECT_EQ(icons->m_Draws[0].subset, 2);
  EXPECT_FLOAT_EQ(icons->m_Draws[0].matrix.m[12], 100);
  CVector3 at{};
  pause->GetPosition(&at);
  EXPECT_FLOAT_EQ(at.x, 30);  // the button's own place is untouched
  CVector2 uv{};
  icons->GetVertexUV0(&uv, 4 * 1 + 3);
  EXPECT_FLOAT_EQ(uv.x, 0.5f);
  EXPECT_FLOAT_EQ(uv.y, 1);
  CVector3 corner{};
  icons->GetVertexPosition(&corner, 0);
  EXPECT_FLOAT_EQ(corner.x, -32);
}

TEST_F(LoadedToolbar, ItemsOfOneKeyMergeIntoOneWithACount) {
  toolbar.AddItem(7, 1, 2, {30, 40}, true);
  toolbar.AddItem(7, 1, 3, {50, 10}, true);
  ASSERT_EQ(Items().size(), 1u);
  const ToolbarItem* it = Items()[0];
  EXPECT_EQ(it->m_Count, 2u);
  EXPECT_EQ(it->m_ObjectIndex, 2);
  EXPECT_FLOAT_EQ(it->m_PictureWidth, 50);
  EXPECT_FLOAT_EQ(it->m_PictureHeight, 40);
  EXPECT_FLOAT_EQ(it->m_TextWidth, 40);  // "2 x "
  EXPECT_EQ(toolbar.GetItemTotal(), 2u);
  toolbar.Update();
  toolbar.RenderItems();
  ASSERT_EQ(TextDraws().size(), 1u);
  EXPECT_EQ(TextDraws()[0].text, "2 x ");
  EXPECT_EQ(TextDraws()[0].flags, 3u);
  EXPECT_FLOAT_EQ(TextDraws()[0].position.x, 100);
  EXPECT_FLOAT_EQ(TextDraws()[0].position.y, 745.5f);
  EXPECT_FLOAT_EQ(TextDraws()[0].sx, 0.75f);  // fading in: the size grows with the fade
  TextDraws().clear();

  toolbar.SetMode(1);
  toolbar.MeasureItems();
  toolbar.RenderItems();
  ASSERT_EQ(TextDraws().size(), 1u);
  EXPECT_EQ(TextDraws()[0].text, "2 x ");
  EXPECT_FLOAT_EQ(TextDraws()[0].position.x, 105);
  EXPECT_FLOAT_EQ(TextDraws()[0].sx, 10);
  ASSERT_EQ(host.m_Pictures.size(), 1u);
  EXPECT_EQ(host.m_Pictures[0].object, 2);
  EXPECT_FLOAT_EQ(host.m_Pictures[0].matrix.m[12], 150);  // right of the count
  EXPECT_FLOAT_EQ(host.m_Pictures[0].matrix.m[13], 723);
}

// Found in mode 0: the colour turns to the fade colour over 1 / 0.025
// frames, then the item shrinks away in 1 / 0.075 frames and goes.
TEST_F(LoadedToolbar, FoundItemChangesColourShrinksAndGoes) {
  Add(1, 0);
  Add(2, 0);
  toolbar.Update();
  EXPECT_FALSE(toolbar.RemoveItem(1, 0, 0, true));
  EXPECT_EQ(Item(1)->m_FadeType, eItemFoundColour);
  for (int i = 0; i < 20; ++i) toolbar.Update();
  toolbar.RenderItems();
  ASSERT_EQ(TextDraws().size(), 2u);
  EXPECT_EQ(TextDraws()[0].color, 0xFFFF7F7Fu);  // half way from white to red
  EXPECT_FLOAT_EQ(TextDraws()[0].sx, 10);
  EXPECT_EQ(TextDraws()[1].color, 0xFFFFFFFFu);
  EXPECT_EQ(FramesInFade(1) + 20, 41);
  EXPECT_EQ(Item(1)->m_FadeType, eItemFoundClosing);
  TextDraws().clear();
  toolbar.RenderItems();
  EXPECT_EQ(TextDraws()[0].color, 0xFFFF0000u);
  EXPECT_EQ(FramesInFade(1), 14);
  EXPECT_EQ(Item(1), nullptr);
  EXPECT_EQ(toolbar.GetItemCount(), 1u);
  EXPECT_FALSE(toolbar.RemoveItem(1, 0, 0, true));  // gone: nothing happens
}

// In mode 1 a found item shrinks away at once; the item after it slides
// left into its place and keeps going smoothly once it is gone.
TEST_F(LoadedToolbar, ItemsAfterAClosingOneSlideLeft) {
  toolbar.SetMode(1);
  Add(1, 100);
  Add(2, 200);
  toolbar.Update();
  EXPECT_EQ(PictureXs(), (std::vector<f32>{130, 80 + 140 + 100}));
  toolbar.RemoveItem(1, 0, 0, true);
  EXPECT_EQ(Item(1)->m_FadeType, eItemFoundClosing);
  std::vector<f32> xs;
  for (int i = 0; i < 14; ++i) {
    toolbar.Update();
    const std::vector<f32> frame = PictureXs();
    xs.push_back(frame.back());
  }
  EXPECT_EQ(Item(1), nullptr);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_LE(xs[i], xs[i - 1]);
  EXPECT_NEAR(xs[12], 180 + 0.025f * 100, 1e-3f);  // one frame before it goes
  EXPECT_FLOAT_EQ(xs[13], 180);                     // its packed place
}

// The removal of an item at the end of its fade is undone when another
// object of its kind is added meanwhile.
TEST_F(LoadedToolbar, ItemAddedAgainWhileFadingStaysListed) {
  struct Case {
    u32 mode;
    EToolbarFade fading, revived;
  };
  const Case cases[] = {{1, eItemFoundClosing, eItemFadeIn}, {0, eItemFoundColour, eItemShown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    toolbar.ClearItems();
    toolbar.SetMode(c.mode);
    Add(1, 100);
    Add(2, 100);
    toolbar.Update();
    toolbar.RemoveItem(1, 0, 0, true);
    for (int i = 0; i < 5; ++i) toolbar.Update();
    EXPECT_EQ(Item(1)->m_FadeType, static_cast<u32>(c.fading));
    Add(1, 100);
    EXPECT_EQ(Item(1)->m_FadeType, static_cast<u32>(c.revived));
    EXPECT_EQ(Item(1)->m_Count, 1u);
    for (int i = 0; i < 60; ++i) toolbar.Update();
    ASSERT_NE(Item(1), nullptr);
    EXPECT_EQ(toolbar.IsItemListed(1, 0, 0), 1);
    EXPECT_EQ(Item(1)->m_FadeType, static_cast<u32>(eItemShown));
    EXPECT_FLOAT_EQ(Item(2)->m_Shift, 0);
    EXPECT_EQ(toolbar.GetItemCount(), 2u);
  }
}

TEST_F(LoadedToolbar, RemovalWithoutFadeAndOfTheLastItem) {
  Add(1, 0);
  Add(2, 0);
  toolbar.AddItem(2, 0, 0, {0, 0}, false);
  EXPECT_FALSE(toolbar.RemoveItem(2, 0, 0, true));  // one of two objects found
  EXPECT_EQ(Item(2)->m_Count, 1u);
  EXPECT_FALSE(toolbar.RemoveItem(1, 0, 0, false));
  EXPECT_EQ(Item(1), nullptr);
  EXPECT_TRUE(toolbar.RemoveItem(2, 0, 0, true));  // the last item starts to fade
  EXPECT_EQ(Item(2)->m_FadeType, eItemFoundColour);
  toolbar.ClearItems();
  Add(3, 0);
  toolbar.m_bShown = 0;
  EXPECT_TRUE(toolbar.RemoveItem(3, 0, 0, true));  // hidden toolbar: goes at once
  EXPECT_EQ(toolbar.GetItemCount(), 0u);
}

// Items that do not fit go behind the others; past the visible limit
// nothing more is laid out. The first item stays even when too wide.
TEST_F(LoadedToolbar, VisibleLimitAndTheSideList) {
  toolbar.SetMode(1);
  toolbar.m_VisibleLimit = 3;
  for (u32 key : {1u, 2u, 3u}) Add(key, 300);
  Add(4, 100);
  Add(5, 50);
  toolbar.Update();
  EXPECT_EQ(Keys(), (std::vector<u32>{1, 2, 4, 5, 3}));
  EXPECT_EQ(VisibleFlags(), (std::vector<u32>{1, 1, 1, 0, 0}));
  EXPECT_EQ(PictureXs(), (std::vector<f32>{230, 570, 810}));
  toolbar.Update();
  EXPECT_EQ(Keys(), (std::vector<u32>{1, 2, 4, 5, 3}));
  EXPECT_EQ(toolbar.IsItemListed(3, 0, 0), 0);
  EXPECT_EQ(toolbar.m_ActiveCount, 3u);

  toolbar.ClearItems();
  Add(9, 2000);
  toolbar.Update();
  EXPECT_EQ(VisibleFlags(), std::vector<u32>{1});
}

TEST_F(LoadedToolbar, CentredItemsShareTheStrip) {
  toolbar.SetMode(1);
  toolbar.m_bCentred = 1;
  Add(1, 100);
  Add(2, 100);
  toolbar.Update();
  const f32 c = (924 - 20 - (280 - 40)) / 2.0f;
  EXPECT_EQ(PictureXs(), (std::vector<f32>{130 + c, 270 + c}));
}

// Two neighbours that finish their fade in the same frame both go, and the
// item after them still gets its step of that frame.
TEST_F(LoadedToolbar, ItemsRemovedDuringTheWalkSkipNobody) {
  toolbar.SetMode(1);
  Add(1, 100);
  Add(2, 100);
  toolbar.Update();
  toolbar.RemoveItem(1, 0, 0, true);
  toolbar.RemoveItem(2, 0, 0, true);
  for (int i = 0; i < 7; ++i) toolbar.Update();
  Add(3, 100, true);
  for (int i = 0; i < 7; ++i) toolbar.Update();
  EXPECT_EQ(Keys(), std::vector<u32>{3});
  EXPECT_NEAR(Item(3)->m_FadeValue, 7 * 0.075f, 1e-5f);
  EXPECT_FLOAT_EQ(Item(3)->m_Shift, 0);
}

// A hint wobbles the picture for 1 / 0.025 frames whatever the speed
// factor; a found item's colour phase is shortened by it.
TEST_F(LoadedToolbar, HighlightIgnoresTheSpeedFactor) {
  toolbar.SetMode(1);
  Add(1, 100);
  Add(2, 100);
  StringWriteStream saved;
  ASSERT_EQ(toolbar.SaveState(&saved), eOK);
  const f32 two = 2.0f;
  std::memcpy(&saved.m_Bytes[10], &two, 4);
  CMemoryStream in(eStreamRead, saved.m_Bytes.data(), static_cast<u32>(saved.m_Bytes.size()));
  in.Open();
  ASSERT_EQ(toolbar.LoadState(&in), eOK);
  toolbar.SetMode(0);
  toolbar.Update();
  toolbar.HighlightItem(1, 0, 0);
  toolbar.RemoveItem(2, 0, 0, true);
  toolbar.Update();
  toolbar.SetMode(1);
  host.m_Pictures.clear();
  toolbar.RenderItems();
  ASSERT_EQ(host.m_Pictures.size(), 2u);
  const f32 angle = 0.1f * std::sin(25 * (1 - 0.025f));
  EXPECT_NEAR(std::abs(host.m_Pictures[0].matrix.m[1]), std::abs(std::sin(angle)), 1e-5f);
  EXPECT_EQ(host.m_Pictures[1].matrix.m[1], 0);  // the found one only changes colour
  toolbar.SetMode(0);
  EXPECT_EQ(FramesInFade(2) + 1, 20);  // 1 / (0.025 x 2)
  EXPECT_EQ(FramesInFade(1) + 20, 41);  // 1 / 0.025, and the first frame past it
  EXPECT_EQ(Item(1)->m_FadeType, eItemShown);
}

// A list wider than the strip waits, scrolls 2 units a frame to its end,
// waits and eases back; an unknown key restarts the wait.
TEST_F(LoadedToolbar, AutoScrollOfAListWiderThanTheStrip) {
  toolbar.SetMode(1);
  Add(1, 1200);
  std::vector<std::pair<u32, int>> phases;
  f32 endScroll = 0;
  u32 state = toolbar.GetAutoScrollState();
  int frames = 0;
  for (int i = 0; i < 1000 && phases.size() < 4; ++i) {
    toolbar.Update();
    ++frames;
    if (toolbar.GetAutoScrollState() != state) {
      phases.push_back({state, frames});
      if (state == 1) endScroll = toolbar.GetScroll();
      state = toolbar.GetAutoScrollState();
      frames = 0;
    }
  }
  EXPECT_EQ(phases, (std::vector<std::pair<u32, int>>{{0, 101}, {1, 139}, {2, 101}, {3, 101}}));
  EXPECT_FLOAT_EQ(endScroll, 924 - 1200);
  EXPECT_EQ(toolbar.GetScroll(), 0);
  for (int i = 0; i < 120; ++i) toolbar.Update();
  ASSERT_EQ(toolbar.GetAutoScrollState(), 1u);
  EXPECT_FALSE(toolbar.RemoveItem(42, 0, 0, true));
  EXPECT_EQ(toolbar.GetAutoScrollState(), 0u);
  EXPECT_EQ(toolbar.GetScroll(), 0);
}

TEST_F(LoadedToolbar, PointerOnTheBandDragsTheList) {
  struct Hit {
    f32 x, y;
    Result result;
  };
  const Hit hits[] = {{30, 100, eOK}, {500, 760, eOK}, {500, 700, eFailed}};
  for (const Hit& h : hits) EXPECT_EQ(toolbar.HitTest(h.x, h.y), h.result);
  EXPECT_EQ(toolbar.OnPointerDown(30, 760), eFailed);  // the menubar is not the band
  EXPECT_EQ(toolbar.OnPointerMove(500, 100, 5), eFailed);
  EXPECT_EQ(toolbar.OnPointerDown(500, 760), eOK);
  EXPECT_EQ(toolbar.OnPointerMove(500, 100, 15), eOK);  // a drag goes on off the band
  EXPECT_FLOAT_EQ(toolbar.GetScroll(), 15);
  EXPECT_EQ(toolbar.OnPointerUp(500, 100), eOK);
  EXPECT_EQ(toolbar.OnPointerUp(500, 100), eFailed);
  // After the release the spring pulls a too-wide list back into place.
  toolbar.SetMode(1);
  Add(1, 1200);
  toolbar.Update();
  EXPECT_FLOAT_EQ(toolbar.GetScroll(), 15 - 15 * 0.1f);
}

}  // namespace
