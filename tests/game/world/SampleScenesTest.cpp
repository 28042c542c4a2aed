// The sample game's two scenes as the game loads them: both are
// hidden-object scenes whose meshes (visible, collision, silhouettes) have
// one subset per item and whose clutter has its click masks, each thing to
// find is hit on its picture and missed beside it, and in every language
// the toolbar names the things of a scene, each with a name of its own.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/3d/Object.h"
#include "engine/services/StringsManager.h"
#include "game/world/HiddenObjectsScene.h"
#include "tests/game/world/Bytes.h"
#include "tests/game/world/SampleData.h"
#include "tools/sample/SampleGame.h"

namespace world_test {
namespace {

constexpr u32 kSceneKind = 0x4001, kHidden = 1, kCollection = 2;
constexpr u32 kLanguages = 12;

bool IsThing(const ElementItem& it) { return it.m_ObjectKind == kHidden || it.m_ObjectKind == kCollection; }

struct SampleScenesTest : ::testing::Test {
  void SetUp() override {
    game = std::make_unique<CSampleGame>(SampleFolder());
    ASSERT_EQ(game->Start(CreateHiddenObjectsScene), eOK);
  }
  void TearDown() override {
    if (game) game->Stop();
  }
  UserFolderScope user;
  std::unique_ptr<CSampleGame> game;
};

TEST_F(SampleScenesTest, BothScenesLoadWithTheirThingsWhereTheyAreDrawn) {
  CHiddenObjectsWorld* w = game->World();
  // The scene seen at its design size, with no camera move.
  w->Data()->m_matScene = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  ASSERT_EQ(w->GetLevelCount(), 2u);
  for (u32 index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    CLevelBase* base = w->GetLevel(index);
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->GetKind(), kSceneKind);
    auto* level = static_cast<CHiddenObjectsScene*>(base);
    ASSERT_EQ(level->LoadAssets(), eOK);
    const u32 items = level->GetItemCount();
    EXPECT_EQ(level->GetVisibleMesh()->GetSubsetCount(), items);
    EXPECT_EQ(level->GetCollisionMesh()->GetSubsetCount(), items);
    EXPECT_EQ(level->GetSilhouetteMesh()->GetSubsetCount(), items);
    EXPECT_EQ(level->GetMasks().size(), 4u) << "the clutter's click masks";
    u32 things = 0;
    for (u32 i = 0; i < items; ++i) {
      const ElementItem& it = *level->GetItem(i);
      if (!IsThing(it)) continue;
      ++things;
      // Every picture covers its centre; a point well beside it is missed.
      EXPECT_EQ(level->HitTestObject(i, it.m_Centre[0], it.m_Centre[1], nullptr, nullptr), eOK) << i;
      EXPECT_EQ(level->HitTestObject(i, it.m_Centre[0] + 80, it.m_Centre[1] + 80, nullptr, nullptr), eFailed) << i;
    }
    EXPECT_GE(things, 12u) << "a dozen things to find";
    level->UnloadAssets();
  }
}

TEST_F(SampleScenesTest, EveryLanguageNamesEachThingOnce) {
  CHiddenObjectsWorld* w = game->World();
  CStringsManager* strings = w->m_pStringsManager;
  for (u32 language = 0; language < kLanguages; ++language) {
    SCOPED_TRACE(language);
    ASSERT_EQ(strings->OnRawLanguage(w->m_FontType, u"strings/", static_cast<i32>(language)), eOK);
    for (u32 index = 0; index < w->GetLevelCount(); ++index) {
      CLevelBase* level = w->GetLevel(index);
      std::set<std::u16string> names;
      u32 things = 0;
      for (u32 i = 0; i < level->GetItemCount(); ++i) {
        const ElementItem& it = *level->GetItem(i);
        if (!IsThing(it)) continue;
        ++things;
        const std::u16string name = strings->GetGameString(static_cast<i32>(it.m_ObjectId));
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find(u"MISSING"), std::u16string::npos) << it.m_ObjectId;
        names.insert(name);
      }
      EXPECT_EQ(names.size(), things) << "level " << index;
    }
  }
}

}  // namespace
}  // namespace world_test
