#include <gtest/gtest.h>

#include <algorithm>

#include "engine/3d/Engine3D.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "tests/game/world/SceneFixture.h"

namespace world_test {
namespace {

using SceneClick = SceneFixture;

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Objects 0 to 2 of kind 1 (keys 10 to 12) and object 3 of kind 0, the found
// sound of kind 1 is 4 and its list-complete sound 5.
SceneContent ClickScene() {
  SceneContent c;
  c.objects = Objects(4);
  c.objects[3].kind = eModeExtra;
  c.level.param.startText = -1;
  SceneParamContent p;
  p.found[1] = 4;
  p.complete[1] = 5;
  p.blocks[1].burst = 2;
  c.params = {p};
  return c;
}

TEST(SceneMask, BitOfTheTexelUnderTheCoordinates) {
  // A 4 x 2 picture: bit 0 is the top-left texel (v near 1), bit 7 the
  // bottom-right one.
  const ClickMask mask = {{0x81u}};
  struct Case {
    f32 u, v;
    bool set;
  } const cases[] = {
      {0.0f, 0.99f, true},   // top left
      {0.0f, 1.0f, true},    // the top edge stays on the top row
      {1.0f, 0.0f, true},    // the right edge stays on the last column
      {1.0f, 1.0f, false},   // top right: bit 3
      {0.5f, 0.5f, false},   // bit 2
      {-0.1f, 0.0f, false},  // bit 4
      {0.99f, -1.0f, true},  // below the picture: the bottom row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CHiddenObjectsScene::MaskBit(mask, 4, 2, c.u, c.v), c.set) << c.u << ", " << c.v;
  }
  // A mask shorter than its picture reads as clear beyond its words.
  EXPECT_FALSE(CHiddenObjectsScene::MaskBit(mask, 64, 64, 1.0f, 0.0f));
  EXPECT_FALSE(CHiddenObjectsScene::MaskBit(mask, 0, 0, 0.0f, 1.0f));
}

TEST_F(SceneClick, AListedObjectIsFoundAndOthersAreWrongClicks) {
  sceneWorld.audio = true;
  CHiddenObjectsScene* scene = MakeScene(ClickScene());
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  // Not laid out on the strip yet: a wrong click.
  EXPECT_EQ(Click(scene, 150, 50), eFailed);
  LayOutToolbar();
  Calls();
  // With the toolbar hidden, found keys leave the list at once instead of
  // fading away on a loaded toolbar.
  scene->CurrentSceneParam()->m_bToolbarHidden = 1;
  EXPECT_EQ(Click(scene, 150, 50), eOK);
  const ElementItem* it = scene->GetItem(1);
  EXPECT_EQ(it->m_Flags & (eItemPending | eItemFadingOut), eItemPending | eItemFadingOut);
  EXPECT_EQ(it->m_Alpha, 1.0f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"play 4", "burst 150 50 quad 6"}));
  EXPECT_EQ(sceneWorld.toolbar->GetItemTotal(), 2u);
  EXPECT_EQ(Click(scene, 150, 50), eFailed);  // found already
  EXPECT_EQ(Click(scene, 350, 50), eFailed);  // of another kind
  EXPECT_EQ(Click(scene, 50, 500), eFailed);  // on nothing
  // Pressed on one object, released on another.
  shared->m_MouseDownPos[0] = 50;
  shared->m_MouseDownPos[1] = 50;
  shared->m_MousePos[0] = 250;
  shared->m_MousePos[1] = 50;
  EXPECT_EQ(scene->OnClick(250, 50), eFailed);
  // The last one empties the list: its list-complete sound.
  EXPECT_EQ(Click(scene, 50, 50), eOK);
  EXPECT_EQ(Click(scene, 250, 50), eOK);
  EXPECT_TRUE(Has(Calls(), "play 5"));
  EXPECT_EQ(sceneWorld.toolbar->GetItemTotal(), 0u);
}

TEST_F(SceneClick, BusyOrInTheQuizClicksChangeNothing) {
  CHiddenObjectsScene* scene = MakeScene(ClickScene());
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  LayOutToolbar();
  scene->GetItem(2)->m_Flags |= eItemClickable;
  ASSERT_EQ(Click(scene, 250, 50), eOK);  // a follow-up object: its blink starts
  EXPECT_EQ(scene->GetFollowUpObject(), 2);
  EXPECT_EQ(Click(scene, 50, 50), eOK);   // taken, nothing found
  EXPECT_EQ(scene->GetItem(0)->m_Flags & eItemPending, 0u);
}

// An opaque texel of a BG object over a listed object blocks the click; a
// transparent one lets it through.
TEST_F(SceneClick, TheMaskOfABackgroundObjectAbove) {
  SceneContent c = ClickScene();
  SceneObject bg = c.objects[0];
  bg.kind = kObjectKindBackground;
  bg.mask = 0;
  c.objects.push_back(bg);  // object 4 over object 0
  c.masks = {{0x01u}};      // a 4 x 2 picture, top-left texel opaque
  CHiddenObjectsScene* scene = MakeScene(c);
  C3DTexture* picture = engine->CreateTexture(0, 0);
  ASSERT_NE(picture, nullptr);
  const u8 pixels[4 * 2 * 4] = {};
  ASSERT_EQ(picture->Create(4, 2, 32, pixels, u"mask.png"), eOK);
  scene->GetVisibleMesh()->SetSubsetTexture(picture, 4, 0);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  LayOutToolbar();
  EXPECT_EQ(Click(scene, 10, 90), eFailed);  // u 0.1, v 0.9: the opaque texel
  EXPECT_EQ(scene->GetItem(0)->m_Flags & eItemPending, 0u);
  EXPECT_EQ(Click(scene, 90, 10), eOK);      // a transparent texel
  EXPECT_NE(scene->GetItem(0)->m_Flags & eItemPending, 0u);
  scene->GetVisibleMesh()->SetSubsetTexture(nullptr, 4, 0);
  engine->ReleaseTexture(picture);
}

TEST_F(SceneClick, AliasesAreFoundWithTheirObject) {
  SceneContent c = ClickScene();
  c.objects.push_back(c.objects[2]);  // object 4: key 12, beyond the toolbar limit
  c.objects[4].key = 14;
  c.params[0].toolbarLimit = 2;
  c.params[0].aliases = {{}, {4}, {}, {}, {}};
  c.params[0].unlisted = {0, 0, 1};  // object 2 is never listed
  c.params[0].aliases[2] = {0};
  CHiddenObjectsScene* scene = MakeScene(c);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  EXPECT_EQ(ToolbarKeys(), (std::vector<std::string>{"10 x 1", "11 x 1", "14 x 1"}));
  const ToolbarItem* items[3];
  sceneWorld.toolbar->ListItems(items, 3);
  const_cast<ToolbarItem*>(items[1])->m_Visible = 1;  // only key 11 laid out
  // Object 4's key is not shown, one of its aliases' is not either: wrong.
  EXPECT_EQ(Click(scene, 450, 50), eFailed);
  // Object 1 finds object 4 with it.
  EXPECT_EQ(Click(scene, 150, 50), eOK);
  EXPECT_NE(scene->GetItem(4)->m_Flags & eItemPending, 0u);
  EXPECT_EQ(ToolbarKeys(), (std::vector<std::string>{"10 x 1", "11 x 0", "14 x 0"}));
  // The unlisted object is clickable through its alias's key, finds it, and
  // leaves the toolbar alone for itself.
  const_cast<ToolbarItem*>(items[0])->m_Visible = 1;
  EXPECT_EQ(Click(scene, 250, 50), eOK);
  EXPECT_NE(scene->GetItem(0)->m_Flags & eItemPending, 0u);
  EXPECT_EQ(ToolbarKeys(), (std::vector<std::string>{"10 x 0", "11 x 0", "14 x 0"}));
}

TEST_F(SceneClick, ACollectionAliasWaitsForTheToolbarToEmpty) {
  SceneContent c = ClickScene();
  c.objects[3].kind = eModeCollection;
  c.params[0].aliases = {{3}, {3}};
  CHiddenObjectsScene* scene = MakeScene(c);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  LayOutToolbar();
  ASSERT_EQ(Click(scene, 50, 50), eOK);
  EXPECT_EQ(scene->GetItem(3)->m_Flags & eItemPending, 0u);  // two objects left
  ASSERT_EQ(Click(scene, 250, 50), eOK);
  ASSERT_EQ(Click(scene, 150, 50), eOK);  // the list is now empty
  EXPECT_NE(scene->GetItem(3)->m_Flags & eItemPending, 0u);
}

TEST_F(SceneClick, AnObjectWithAZoneIsCarriedToIt) {
  SceneContent c = ClickScene();
  c.objects[0].link = 1;  // the zone tooltip 0
  c.objects[1].link = 1;
  c.params[0].blocks[1].sparkle = 3;
  CHiddenObjectsScene* scene = MakeScene(c);
  CTooltipBase* zone = AddSceneTooltip(kTooltipKindZone, 1);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  LayOutToolbar();
  Calls();
  ASSERT_EQ(Click(scene, 50, 50), eOK);
  EXPECT_EQ(scene->GetOpenZone(), zone);
  EXPECT_EQ(scene->GetCarriedObject(), 0);
  EXPECT_TRUE(zone->IsOpen());
  EXPECT_EQ(static_cast<CZoneTooltip*>(zone)->GetCarriedKey(), 0);
  EXPECT_EQ(scene->GetItem(0)->m_Flags & eItemPending, 0u);  // carried, not found
  EXPECT_EQ(Calls(), std::vector<std::string>{"sparkle 0 0 quad 19"});
  // Another carried object: the first one loses its sparkle.
  ASSERT_EQ(Click(scene, 150, 50), eOK);
  EXPECT_EQ(scene->GetCarriedObject(), 1);
  EXPECT_EQ(scene->CurrentSceneParam()->m_SparkleRemoved[0], 1);
  EXPECT_EQ(scene->CurrentSceneParam()->m_Sparkles[0], nullptr);
  // The zone uses the object up: found, no longer carried.
  scene->OnObjectFound(1, 0, kNoSourceObject);
  EXPECT_EQ(scene->GetCarriedObject(), -1);
  EXPECT_EQ(scene->GetOpenZone(), nullptr);
  EXPECT_EQ(scene->CurrentSceneParam()->m_Sparkles[1], nullptr);
  // A locked zone does not take objects: found at once.
  zone->SetLocked(true);
  ASSERT_EQ(Click(scene, 50, 50), eOK);
  EXPECT_NE(scene->GetItem(0)->m_Flags & eItemPending, 0u);
}

TEST_F(SceneClick, ACollectionObjectFliesToTheTooltipThatTookIt) {
  SceneContent c = ClickScene();
  for (SceneObject& o : c.objects) o.kind = eModeCollection;
  c.params[0].startMode = eModeCollection;
  c.params[0].blocks[2].burst = 1;
  CHiddenObjectsScene* scene = MakeScene(c);
  CTooltipBase* list = AddSceneTooltip(kTooltipKindObjectList, 3);
  list->GetItem(2)->m_Centre[0] = 40;
  list->GetItem(2)->m_Centre[1] = 30;
  sceneWorld.tooltipItem = 2;
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  LayOutToolbar();
  Calls();
  ASSERT_EQ(Click(scene, 150, 50), eOK);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"notify 0 0 1", "star 150 50 to 40 30 quad 5"}));
  // A locked tooltip is told but takes nothing: the object bursts.
  list->SetLocked(true);
  ASSERT_EQ(Click(scene, 250, 50), eOK);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"notify 0 0 2", "burst 250 50 quad 5"}));
}

TEST_F(SceneClick, GhostsInTheArrowsMode) {
  SceneContent c = ClickScene();
  c.objects[2].kind = kObjectKindGhost;
  c.params[0].startMode = eModeArrows;
  c.params[0].ghostSound = 8;
  c.params[0].ghostBurst = 2;
  c.level.param.ghosts = 1;
  CHiddenObjectsScene* scene = MakeScene(c);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  ASSERT_EQ(scene->GetMode(), eModeArrows);
  Calls();
  EXPECT_EQ(Click(scene, 50, 50), eFailed);  // no arrow, no ghost
  EXPECT_EQ(Click(scene, 250, 50), eOK);
  EXPECT_NE(scene->GetItem(2)->m_Flags & eItemPending, 0u);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"play 8", "burst 250 50 quad 6"}));
}

}  // namespace
}  // namespace world_test
