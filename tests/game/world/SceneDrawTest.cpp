// The scene's drawing over the null renderer with meshes that record each
// subset drawn: fades, parallax, overlays, the intro sweep, the collision
// display, the sparkles and the help pages a profile still has to see.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "game/interface/Particules.h"
#include "game/interface/PopupText.h"
#include "game/interface/PopupTextHost.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/ZoneTooltip.h"
#include "tests/engine/3d/SubsetRecordingEngine.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

constexpr u32 kMeshFlags = 0x8010, kMeshRender = 0xC29;
// Both bits are needed for an object to count as shown. The cases below with eItemActive alone
// draw nothing unless a fade flag keeps the object on screen.
constexpr u32 kVisible = eItemVisible | eItemActive;
constexpr f32 kPi = 3.14159265358979323846f;
constexpr CVector3 kZero = {0, 0, 0};

// The world of these tests also lends the scene a particle manager and a
// help popup.
class CDrawHost : public CTestGameWorld {
 public:
  // Both pointers are borrowed and start null. The fixture's constructor sets particules, while
  // popup stays null except in the test that makes one.
  CParticules* GetParticules() const override { return particules; }
  CPopupText* GetHelpPopup() const override { return popup; }
  CParticules* particules = nullptr;
  CPopupText* popup = nullptr;
};

// A popup host without a font or labels: the popup keeps its text unwrapped.
class CBarePopupHost : public CPopupTextHost {
 public:
  CVellFont* GetMainFont() override { return nullptr; }
  i32 GetFontType() override { return 1; }
  u16 GetPopupTextBorder() override { return 0; }
  u16 GetPopupTextStyle() override { return 12; }
  TextDrawFunction GetTextDrawFunction() override { return nullptr; }
  void* GetTextUserData() override { return nullptr; }
  bool AreLabelsLoaded() override { return false; }
  u32 GetLabelCount() override { return 0; }
  bool GetLabel(u32, PopupLabel*) override { return false; }
  void RenderLabel(i32, f32) override {}
  // The method returns nothing, so all three outputs must be written, or the caller would go on
  // with unset values.
  void GetNavigationButtons(f32* next, f32* previous, f32* button) override { *next = *previous = *button = 0; }
  void PlayClickSound() override {}
  void LayoutBubble(f32, f32, bool) override {}
  void SetBubblePosition(f32, f32) override {}
  void RenderBubble(u32) override {}
  bool HasBackgroundPicture() override { return false; }
  void RenderBackgroundPicture() override {}
  void RenderBackgroundDarken(u32) override {}
};

// The tests fill this by position, as in {1, kVisible, 1.0f, {8, 4}}, so the order of the fields
// must not change.
struct ItemSpec {
  u32 kind;
  u32 flags;
  f32 alpha;
  f32 offset[2];  // parallax offset
};

// A scene with one param whose items, meshes and mode the test sets.
class CDrawScene : public CHiddenObjectsScene {
 public:
  using CHiddenObjectsScene::CHiddenObjectsScene;
  // This body runs before the base destructor, which therefore finds null mesh pointers. The
  // meshes belong to the fixture's unique_ptrs.
  ~CDrawScene() override { m_pVisible = m_pCollision = nullptr; }  // the test's meshes

  // Builds the items and one param by hand instead of loading a level. A failed ASSERT leaves this
  // function but not the calling test, which then goes on with a scene that is half set up.
  void Setup(const std::vector<ItemSpec>& items, C3DObject* visible, C3DObject* collision) {
    // Value-initialised items start afresh, so a field that ItemSpec does not carry keeps its
    // default.
    m_Items.assign(items.size(), ElementItem{});
    for (size_t i = 0; i < items.size(); ++i) {
      ElementItem& it = m_Items[i];
      it.m_ObjectKind = items[i].kind;
      it.m_Flags = items[i].flags;
      it.m_Alpha = items[i].alpha;
      it.m_ObjectId = static_cast<u32>(100 + i);
      it.m_ParallaxOffset[0] = items[i].offset[0];
      it.m_ParallaxOffset[1] = items[i].offset[1];
      // Sparkle point (10 i, 20 i, 1).
      it.m_ClassWords[0] = std::bit_cast<u32>(10.0f * static_cast<f32>(i));
      // The words are unsigned integers that hold the bits of floats, hence bit_cast: a
      // static_cast would store the number 20 instead of the bit pattern of 20.0f. Item 1 gets the
      // point (10, 20, 1), which the sweep test counts on.
      it.m_ClassWords[1] = std::bit_cast<u32>(20.0f * static_cast<f32>(i));
      it.m_ClassWords[2] = std::bit_cast<u32>(1.0f);
    }
    m_pVisible = visible;
    m_pCollision = collision;
    ASSERT_EQ(AllocParams(1), eOK);
    m_ParamCount = 1;
    SceneParam& p = m_Params[0];
    // These three lists are indexed by object and must be as long as the item list. By default
    // each object may sparkle, none has lost its sparkle and none has one attached yet.
    p.m_Sparkling.assign(items.size(), 1);
    p.m_SparkleRemoved.assign(items.size(), 0);
    p.m_Sparkles.assign(items.size(), nullptr);
  }
  // Hides the base's SetMode and stores the mode without starting it, so one set of items can be
  // drawn in several modes. It is reached through a CDrawScene pointer, which is why the fixture
  // keeps that type.
  void SetMode(i32 mode) { m_Mode = mode; }
  // The clock counts down: 1 is the start of the sweep and 0 its end.
  void SetSweep(u8 sweep, f32 clock) {
    m_bSweep = sweep;
    m_SweepClock = clock;
  }
  void SetOpenZone(CZoneTooltip* zone) { m_pOpenZone = zone; }
  ElementItem& Item(u32 i) { return m_Items[i]; }
  SceneParam& Param() { return m_Params[0]; }
};

// The translation sits in elements 12 and 13, the ones the tests read back from each recorded
// draw.
CMatrix Translation(f32 x, f32 y) { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1}}; }

// Puts CDrawHost in the place of the base fixture's world and gives the scene two recording
// meshes, one for the visible objects and one for the collision display. A test calls Setup first,
// since scene is null until then.
struct SceneDrawTest : WorldFixture {
  SceneDrawTest() {
    host.m_pSharedInfos = shared.get();
    host.m_pEngine = engine.get();
    host.m_pData = data;
    host.particules = &particules;
    // Code that reaches the world through the shared infos must find the same host as the scene
    // does.
    shared->m_pWorld = &host;
    for (auto* mesh : {&visible, &collision}) {
      *mesh = std::make_unique<SubsetRecordingMesh>(shared.get(), engine.get(), kMeshFlags, kMeshRender);
      // EXPECT and not ASSERT, because a fatal assertion returns from its function and does not
      // compile in a constructor.
      EXPECT_EQ((*mesh)->Create(16, 64, 96), eOK);
    }
  }
  ~SceneDrawTest() override {
    // The scene goes first, while the meshes and particles it points to still exist.
    scene.reset();
    particules.Clear();
    visible->Release();
    collision->Release();
    // The host is a member of this struct and dies before the base fixture, so the shared infos
    // must point back to the base's own world by then.
    shared->m_pWorld = &world;
  }
  void Setup(const std::vector<ItemSpec>& items, i32 mode = eModeHidden) {
    scene = std::make_unique<CDrawScene>(shared.get(), 0, static_cast<CElementHost*>(&host));
    scene->Setup(items, visible.get(), collision.get());
    scene->SetMode(mode);
  }

  CDrawHost host;
  // Takes the shared infos from the base fixture, which is constructed before this member.
  CParticules particules{shared.get()};
  std::unique_ptr<SubsetRecordingMesh> visible, collision;
  std::unique_ptr<CDrawScene> scene;
};

TEST_F(SceneDrawTest, ObjectsAreDrawnByTheirFadeAtTheSceneMatrixShiftedByTheirParallax) {
  struct Case {
    ItemSpec item;
    bool drawn;
    ColorARGB color;
  };
  // The expected colour is white with the fade as its alpha, cut down to a whole number: 0.5 x 255
  // = 127.5 gives 0x7F, 0.25 x 255 = 63.75 gives 0x3F and 0.2 x 255 = 51 gives 0x33. A fading
  // object is drawn without eItemVisible as long as its alpha is above zero.
  const Case cases[] = {
      {{1, kVisible, 1.0f, {8, 4}}, true, 0xFFFFFFFFu},                                   // shown
      {{1, eItemActive, 1.0f, {8, 4}}, false, 0},                                         // invisible
      {{1, eItemActive | eItemFadingOut, 0.5f, {8, 4}}, true, 0x7FFFFFFFu},               // fading out
      {{1, kVisible | eItemFadingOut, 0.2f, {0, 0}}, true, 0x33FFFFFFu},
      {{1, eItemActive | eItemFadingOut, 0.0f, {8, 4}}, false, 0},                        // fade over
      {{1, eItemActive | eItemFadingIn, 0.25f, {8, 4}}, true, 0x3FFFFFFFu},               // fading in
      {{1, kVisible | eItemFadingIn, 1.0f, {8, 4}}, true, 0xFFFFFFFFu},                   // fade in over
      {{kObjectKindFx, kVisible, 1.0f, {8, 4}}, false, 0},
      {{kObjectKindArrow, kVisible, 1.0f, {8, 4}}, false, 0},
      {{kObjectKindSo, kVisible, 1.0f, {8, 4}}, false, 0},
      {{1, kVisible | eItemOverlay, 1.0f, {8, 4}}, false, 0},
      {{kObjectKindGhost, kVisible, 1.0f, {-8, 12}}, true, 0xFFFFFFFFu},
  };
  std::vector<ItemSpec> items;
  for (const Case& c : cases) items.push_back(c.item);
  Setup(items);
  // The scene at twice the size, moved by (10, 20); the parallax tilts by
  // half the offset across and a quarter of it upwards.
  data->m_matScene = {{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1}};
  data->m_Parallax = {0.5f, -0.25f, 0.0f};
  scene->DrawObjects();

  // Counts the recorded draws apart from the objects, because objects that are not drawn leave no
  // record. The comparison after the loop catches draws beyond the expected ones.
  size_t next = 0;
  for (u32 i = 0; i < std::size(cases); ++i) {
    if (!cases[i].drawn) continue;
    ASSERT_LT(next, visible->m_Draws.size()) << "object " << i;
    const SubsetRecordingMesh::Draw& d = visible->m_Draws[next++];
    EXPECT_EQ(d.subset, i);
    EXPECT_EQ(d.color, cases[i].color) << "object " << i;
    const f32* off = cases[i].item.offset;
    EXPECT_FLOAT_EQ(d.matrix.m[0], 2.0f);
    // The shift is applied before the scene matrix and so is doubled with the scene. Object 0 with
    // offset (8, 4) lands at 10 + 2 x 0.5 x 8 = 18 across and 20 - 2 x 0.25 x 4 = 18 down.
    EXPECT_FLOAT_EQ(d.matrix.m[12], 10.0f + 2.0f * 0.5f * off[0]) << "object " << i;
    EXPECT_FLOAT_EQ(d.matrix.m[13], 20.0f + 2.0f * -0.25f * off[1]) << "object " << i;
  }
  EXPECT_EQ(next, visible->m_Draws.size());
  // The mesh must be back on its own matrix afterwards, or a later draw would inherit the position
  // of the last object.
  EXPECT_EQ(visible->GetMatrix(), visible->GetOwnMatrix());
}

TEST_F(SceneDrawTest, RenderDrawsTheModesObjectsThenTheOverlaysAtTheOverlayMatrixOnly) {
  Setup({{1, kVisible, 1.0f, {8, 4}},
         {kObjectKindArrow, kVisible, 1.0f, {8, 4}},
         {1, eItemOverlay | eItemFadingOut, 0.5f, {8, 4}},
         {1, eItemOverlay, 1.0f, {8, 4}},
         {1, eItemOverlay | eItemActive | eItemVisible, 1.0f, {8, 4}}});
  data->m_matScene = Translation(10, 20);
  data->m_matOverlay = Translation(300, 400);
  data->m_Parallax = {1.0f, 1.0f, 0.0f};
  struct Case {
    i32 mode;
    std::vector<u32> subsets;  // in drawing order
  };
  // Object 3 is an overlay that is neither visible nor fading, so it is missing from each list.
  // The arrow, object 1, joins in the arrows mode alone, and the start mode leaves just the
  // overlays.
  const Case cases[] = {
      {eModeHidden, {0, 2, 4}},
      {eModeQuizz, {0, 2, 4}},
      {eModeArrows, {0, 1, 2, 4}},
      {eModeStart, {2, 4}},
  };
  for (const Case& c : cases) {
    visible->m_Draws.clear();
    scene->SetMode(c.mode);
    scene->Render();
    std::vector<u32> subsets;
    for (const auto& d : visible->m_Draws) {
      subsets.push_back(d.subset);
      const bool overlay = scene->Item(d.subset).m_Flags & eItemOverlay;
      // The scene's objects stand at 10 + 8 = 18 and 20 + 4 = 24. Overlays ignore the parallax, so
      // their offset of (8, 4) leaves them at exactly (300, 400).
      EXPECT_FLOAT_EQ(d.matrix.m[12], overlay ? 300.0f : 18.0f) << "mode " << c.mode << " subset " << d.subset;
      EXPECT_FLOAT_EQ(d.matrix.m[13], overlay ? 400.0f : 24.0f) << "mode " << c.mode << " subset " << d.subset;
    }
    EXPECT_EQ(subsets, c.subsets) << "mode " << c.mode;
    ASSERT_FALSE(visible->m_Draws.empty());
    EXPECT_EQ(visible->m_Draws.end()[-2].color, 0x7FFFFFFFu);  // the overlay fading out keeps its alpha
  }
  EXPECT_TRUE(collision->m_Draws.empty());
}

// The horizontal factor the intro sweep gives at the clock where
// cos(clock x pi / 2) is b.
f32 ClockAt(f32 b) { return std::acos(b) * 2.0f / kPi; }

TEST_F(SceneDrawTest, TheIntroSweepSwingsObjectsAndSparklesAcrossOnlyUntilItsClockRunsOut) {
  Setup({{1, kVisible, 1.0f, {1, 1}}, {1, kVisible, 1.0f, {10, 10}}});
  data->m_Parallax = {0.2f, 0.3f, 0.0f};
  // The sparkle starts at the origin, so the positions checked below can come only from Update
  // moving it.
  scene->Param().m_Sparkles[1] = particules.AddPulseEffect(&kZero, 2, 16, 3, 4.0f, false, nullptr);
  ASSERT_NE(scene->Param().m_Sparkles[1], nullptr);
  struct Case {
    u8 sweep;
    f32 clock;
    f32 h, v;  // the factors the object and its sparkle move by
  };
  // With b = cos(clock x pi / 2), the expected factor is 0.2 - sin(2 pi b), held to 1 at most. For
  // b = 0.25 the sine is 1, which gives -0.8; for b = 0.75 it is -1, and 1.2 is cut to 1. At clock
  // 0 the sine is 0 again, so the horizontal motion ends without a jump.
  const Case cases[] = {
      {1, 1.0f, 0.2f, 0.0f},             // the start: at rest, no vertical parallax
      {1, ClockAt(0.25f), -0.8f, 0.0f},  // down by one
      {1, ClockAt(0.5f), 0.2f, 0.0f},    // back through the rest position
      {1, ClockAt(0.75f), 1.0f, 0.0f},   // one above, held to 1
      {1, ClockAt(0.875f), 0.2f + std::sqrt(0.5f), 0.0f},  // on the way back
      {1, 0.0f, 0.2f, 0.3f},             // over: the game's parallax
      {0, 0.5f, 0.2f, 0.3f},             // a level without the sweep
  };
  for (const Case& c : cases) {
    scene->SetSweep(c.sweep, c.clock);
    visible->m_Draws.clear();
    scene->DrawObjects();
    ASSERT_EQ(visible->m_Draws.size(), 2u);
    // Object 0 has the offset (1, 1), so its translation is the factor itself.
    EXPECT_NEAR(visible->m_Draws[0].matrix.m[12], c.h, 1e-4) << "clock " << c.clock;
    EXPECT_NEAR(visible->m_Draws[0].matrix.m[13], c.v, 1e-4) << "clock " << c.clock;
    scene->Update();
    const CVector3& at = scene->Param().m_Sparkles[1]->m_Position;
    // Object 1 has the offset (10, 10) from its sparkle point (10, 20): a factor of -0.8 puts the
    // sparkle at 10 - 8 = 2. The offset also magnifies rounding errors tenfold, hence the wider
    // tolerance than for the mesh.
    EXPECT_NEAR(at.x, 10.0f + 10.0f * c.h, 1e-3) << "clock " << c.clock;
    EXPECT_NEAR(at.y, 20.0f + 10.0f * c.v, 1e-3) << "clock " << c.clock;
    EXPECT_FLOAT_EQ(at.z, 1.0f);
  }
}

TEST_F(SceneDrawTest, SparklesGoToTheModesObjectsAndToGhostsWhereTheModeLetsThemBeFound) {
  const u32 ghost = kObjectKindGhost;
  Setup({
      {1, kVisible, 1.0f, {0, 0}},                                  // 0 of the mode
      {1, kVisible | eItemPending, 1.0f, {0, 0}},                   // 1 of the mode, found
      {1, kVisible, 1.0f, {0, 0}},                                  // 2 of the mode, not sparkling
      {1, kVisible, 1.0f, {0, 0}},                                  // 3 of the mode, sparkle removed
      {0, kVisible, 1.0f, {0, 0}},                                  // 4 of another mode
      {ghost, kVisible, 1.0f, {0, 0}},                              // 5 ghost shown
      {ghost, eItemActive | eItemFadingIn, 0.5f, {0, 0}},           // 6 ghost fading in
      {ghost, eItemActive, 1.0f, {0, 0}},                           // 7 ghost hidden
      {kObjectKindArrow, kVisible, 1.0f, {0, 0}},                   // 8 arrow
  });
  SceneParam& p = scene->Param();
  p.m_Sparkling[2] = 0;
  p.m_SparkleRemoved[3] = 1;
  p.m_GhostSparkle = 3;
  // The expected quad is 16 plus the effect: 1 gives quad 17 for the mode's objects, and the
  // ghosts' 3 gives quad 19.
  p.m_Blocks[eModeHidden].m_SparkleEffect = 1;
  struct Case {
    i32 mode;
    u8 ghostsClickable;  // the hidden mode's block
    u8 ghostsInArrows;
    std::vector<std::pair<u32, u32>> sparkles;  // object, quad
  };
  // Each mode follows its own ghost switch: the hidden mode ignores the arrows' one and the other
  // way round, while the quiz shows ghosts with both off. In the arrows mode a ghost that is still
  // fading in gets no sparkle. A found object keeps its sparkle here, because AttachSparkles goes
  // by the removed mark and not by eItemPending.
  const Case cases[] = {
      {eModeHidden, 0, 1, {{0, 17}, {1, 17}}},
      {eModeHidden, 1, 0, {{0, 17}, {1, 17}, {5, 19}, {6, 19}}},
      {eModeArrows, 1, 1, {{5, 19}}},
      {eModeArrows, 1, 0, {}},
      {eModeQuizz, 0, 0, {{5, 19}, {6, 19}}},
  };
  for (const Case& c : cases) {
    // This leaves the pointers of the previous case dangling in m_Sparkles, so AttachSparkles has
    // to overwrite them without looking at what they point to.
    particules.Clear();
    // Object 4 earns no sparkle in any case, so its slot must come back null. A pointer left there
    // would appear in the list below.
    p.m_Sparkles[4] = reinterpret_cast<CParticule*>(&p);  // forgotten: the particles were cleared
    scene->SetMode(c.mode);
    p.m_Blocks[eModeHidden].m_bGhostsClickable = c.ghostsClickable;
    p.m_bGhostsInArrows = c.ghostsInArrows;
    scene->AttachSparkles();
    std::vector<std::pair<u32, u32>> got;
    for (u32 i = 0; i < p.m_Sparkles.size(); ++i) {
      const CParticule* s = p.m_Sparkles[i];
      if (!s) continue;
      got.push_back({i, s->m_Quad});
      EXPECT_EQ(s->m_TextureIndex, 2u);
      EXPECT_EQ(s->m_FadeMode, 3u);
      EXPECT_FLOAT_EQ(s->m_TotalLife, 4.0f);
      // The particle refers to the scene's matrix by address, so it follows later changes of that
      // matrix.
      EXPECT_EQ(s->m_pMatrix, &data->m_matScene);
      EXPECT_FLOAT_EQ(s->m_Position.x, 10.0f * i);
      EXPECT_FLOAT_EQ(s->m_Position.y, 20.0f * i);
    }
    EXPECT_EQ(got, c.sparkles) << "mode " << c.mode;
    // A higher count would mean a particle was made without being kept in its object's slot.
    EXPECT_EQ(particules.GetCount(), c.sparkles.size());
  }
}

// Each object gets one flat colour, and the order of the checks matters: a follow-up object is
// also visible and active but shows red, and a found or fading one shows orange before its
// activity is considered.
TEST_F(SceneDrawTest, TheCollisionDisplayColoursEachObjectByItsStateForTheMode) {
  Setup({
      {0, kVisible, 1.0f, {4, 4}},                              // another kind
      {1, kVisible | eItemClickable, 1.0f, {4, 4}},            // follow-up
      {1, eItemActive | eItemPending, 1.0f, {4, 4}},           // found
      {1, eItemActive | eItemFadingIn, 0.5f, {4, 4}},          // fading in
      {1, kVisible, 1.0f, {4, 4}},                             // active, not listed
      {1, eItemVisible, 1.0f, {4, 4}},                         // not active
      {1, kVisible | eItemOverlay, 1.0f, {4, 4}},              // overlay
  });
  data->m_matScene = Translation(10, 20);
  data->m_matOverlay = Translation(300, 400);
  data->m_Parallax = {0.5f, 0.5f, 0.0f};
  scene->SetSweep(1, 0.5f);  // the display ignores the sweep
  scene->Render();
  EXPECT_TRUE(collision->m_Draws.empty());  // only in developer mode with the display on

  data->m_bDeveloperMode = data->m_bCollisionDisplay = 1;
  scene->Render();
  // Grey is another kind, red a follow-up, orange found or fading in, dark yellow active and blue
  // not active. The overlay takes the colour of an active object.
  const ColorARGB hidden[] = {0xFF808080u, 0xFFFF0000u, 0xFFFF9600u, 0xFFFF9600u,
                              0xFFC8C800u, 0xFF0000FFu, 0xFFC8C800u};
  ASSERT_EQ(collision->m_Draws.size(), std::size(hidden));
  for (u32 i = 0; i < std::size(hidden); ++i) {
    const auto& d = collision->m_Draws[i];
    EXPECT_EQ(d.subset, i);
    EXPECT_EQ(d.color, hidden[i]) << "object " << i;
    // The parallax still applies, 10 + 0.5 x 4 = 12, but without the swing that the sweep at clock
    // 0.5 would add. The overlay, object 6, takes neither.
    EXPECT_FLOAT_EQ(d.matrix.m[12], i == 6 ? 300.0f : 12.0f) << "object " << i;
    EXPECT_FLOAT_EQ(d.matrix.m[13], i == 6 ? 400.0f : 22.0f) << "object " << i;
  }

  collision->m_Draws.clear();
  scene->Item(0).m_ObjectKind = kObjectKindArrow;
  scene->Item(1).m_ObjectKind = kObjectKindArrow;
  // Takes eItemActive away. In the arrows mode such an arrow turns grey like an object of another
  // kind, where the hidden mode would show an inactive object in blue.
  scene->Item(1).m_Flags = eItemVisible;
  scene->SetMode(eModeArrows);
  scene->Render();
  ASSERT_GE(collision->m_Draws.size(), 2u);
  EXPECT_EQ(collision->m_Draws[0].color, 0xFFC8C800u);
  EXPECT_EQ(collision->m_Draws[1].color, 0xFF808080u);
  EXPECT_EQ(collision->m_Draws[2].color, 0xFF808080u);  // not an arrow
}

// Index 0 stands for the whole tour, and 1, 2 and 3 for the sweep, the flashlight and a carried
// object, with one page each. The first new situation wins: with both sweep and flashlight on and
// neither seen, the index is 1. Index 0 is also the answer when nothing is new, so asking for help
// again brings the tour back.
TEST_F(SceneDrawTest, AProfileSeesTheTourOnceThenEachPageOfANewSituationAlone) {
  Setup({{1, kVisible, 1.0f, {0, 0}}});
  CZoneTooltip zone(shared.get(), 0, static_cast<CElementHost*>(&host));
  struct Case {
    const char* name;
    u8 seen[4];       // the profile's flags of tutorial indexes 0 to 3
    GameMode game;
    u8 constructFlags[2];
    i32 mode;
    u8 sweep, flashlight, zoneOpen;
    u32 index;
    std::vector<i32> pages;
  };
  // The tour takes in pages 3 and 4 when the profile has seen them and the level has the sweep and
  // the flashlight. A first visit leaves them out even with both on, and so does a level without
  // them.
  const Case cases[] = {
      {"first visit", {0, 0, 0, 0}, eGameNormal, {1, 1}, eModeHidden, 1, 1, 1, 0,
       {1, 2, 5, 6, 9, 10, 11, 12, 13}},
      {"first visit, timed, arrows", {0, 0, 0, 0}, eGameTimed, {0, 0}, eModeArrows, 0, 0, 0, 0,
       {1, 2, 5, 8, 9, 10, 11, 13}},
      {"the sweep", {1, 0, 0, 0}, eGameNormal, {1, 1}, eModeHidden, 1, 1, 1, 1, {3}},
      {"the flashlight", {1, 0, 0, 0}, eGameNormal, {1, 1}, eModeHidden, 0, 1, 1, 2, {4}},
      {"a carried object", {1, 1, 1, 0}, eGameNormal, {1, 1}, eModeHidden, 1, 1, 1, 3, {7}},
      {"no carried object", {1, 1, 1, 0}, eGameNormal, {1, 1}, eModeHidden, 1, 1, 0, 0,
       {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13}},
      {"zone page needs its flag", {1, 1, 1, 0}, eGameNormal, {1, 0}, eModeHidden, 0, 0, 1, 0,
       {1, 2, 5, 6, 9, 10, 11, 12, 13}},
  };
  for (const Case& c : cases) {
    data->m_GameMode = c.game;
    data->m_ProfileSlot = 0;
    // The flags are kept per game mode, so they go into the profile of the mode this case plays.
    // All four are written each time, which wipes out what an earlier case marked as seen.
    std::copy(std::begin(c.seen), std::end(c.seen), data->m_Profiles[c.game][0].m_TutorialSeen);
    data->m_ConstructFlags[0] = c.constructFlags[0];
    data->m_ConstructFlags[1] = c.constructFlags[1];
    scene->SetMode(c.mode);
    // The clock is already at 0, so it is the level's sweep switch that counts for the help and
    // not a sweep in progress.
    scene->SetSweep(c.sweep, 0.0f);
    scene->Param().m_Blocks[eModeHidden].m_bFlashlight = c.flashlight;
    scene->SetOpenZone(c.zoneOpen ? &zone : nullptr);
    EXPECT_EQ(scene->GetTutorialIndex(), c.index) << c.name;
    scene->OpenHelp(nullptr, 0);
    // OpenHelp has already chosen the first page, so it is noted before stepping on. A page shown
    // alone ends the loop at the first NextHelpPage.
    std::vector<i32> pages = {data->m_HelpPage};
    while (scene->NextHelpPage() == eOK) pages.push_back(data->m_HelpPage);
    EXPECT_EQ(pages, c.pages) << c.name;
  }
}

TEST_F(SceneDrawTest, EachHelpPageShowsItsEntryOfTheTutorialTexts) {
  Setup({{1, kVisible, 1.0f, {0, 0}}});
  CBarePopupHost popupHost;
  // The popup keeps a pointer to its host, so the host is declared first and destroyed last.
  CPopupText popup(shared.get(), &popupHost);
  popup.Load(1.0f, 1.0f);
  ASSERT_NE(popup.GetSource(), nullptr);
  host.popup = &popup;
  // Entry k holds 1000 + k, so the string index read back tells which entry a page used.
  for (u32 k = 0; k < kTutorialTexts; ++k) data->m_TutorialTexts[k] = static_cast<i32>(1000 + k);
  // From page 5 on, the entry is the page plus 4, as in 13 giving entry 17; pages 1 to 4 use
  // entries 2, 4, 5 and 7. Pages 0 and 14 lie just outside the tour and give -1.
  const std::pair<i32, i32> cases[] = {{1, 1002}, {2, 1004}, {3, 1005}, {4, 1007}, {5, 1009},
                                       {8, 1012}, {13, 1017}, {0, -1},   {14, -1}};
  for (const auto& [page, id] : cases) {
    data->m_HelpPage = page;
    scene->ShowHelpPage();
    EXPECT_EQ(popup.GetStringIndex(), id) << "page " << page;
    // No strings are loaded in this test, so each id, -1 included, resolves to the placeholder
    // text. The index above is what tells the pages apart.
    EXPECT_EQ(std::u16string(popup.GetSource()), u"MISSING STRING !!!") << "page " << page;
  }
  // The popup is local to this test while the host lives until the fixture is destroyed, so the
  // host must let go of it here.
  host.popup = nullptr;
  popup.Unload();
}

TEST_F(SceneDrawTest, OnlyTheFlashlightAndClickAbusePagesShowTheSceneBehindTheirText) {
  // The second object is not visible, so a page that shows the scene records one draw and not two.
  Setup({{1, kVisible, 1.0f, {0, 0}}, {1, eItemActive, 1.0f, {0, 0}}});
  // Runs one page past each end of the tour, so numbers without a page must draw nothing either.
  for (i32 page = 0; page <= 14; ++page) {
    visible->m_Draws.clear();
    data->m_HelpPage = page;
    scene->DrawHelpPage();
    EXPECT_EQ(visible->m_Draws.size(), page == 4 || page == 9 ? 1u : 0u) << "page " << page;
  }
}

}  // namespace
}  // namespace world_test
