/*
 * Checks how a hidden objects scene is read from its level file, from a full valid file down to
 * damaged ones. FullScene fills a SceneContent, and the fixture turns it into bytes and reads
 * those into a scene. One test compares the resulting records with the content field by field. The
 * others cut the bytes short, put an index out of range or claim an oversized mask, and expect
 * ReadRaw to return eFailed. Tests that build a scene by hand call Create before ReadRaw and
 * Release afterwards, even when the read was refused.
 */
#include <gtest/gtest.h>

#include "tests/game/world/SceneFixture.h"

namespace world_test {
namespace {

// A construction of one level: level index 1 is its end.
struct SceneRead : SceneFixture {
  SceneRead() { sceneWorld.m_LevelCount = 1; }
};

// Two params of four objects, every list and the quiz filled in.
SceneContent FullScene() {
  SceneContent c;
  c.objects = Objects(4);
  c.objects[3].kind = kObjectKindBackground;
  c.objects[3].mask = 1;
  // The level has two params but c.params below gets one entry. Both records must read back with
  // that entry's values, which is why the read test loops over records 0 and 1 with the same
  // expectations.
  c.level.params = 2;
  SceneParamContent p;
  p.toolbarLimit = 3;
  p.subsetSize = 2;
  p.startMode = eModeCollection;
  p.clickable = {0x0001};
  p.followUpParam = 1;
  p.followUpText = 44;
  p.blocks[1].objects = {2, 0};
  p.blocks[1].burst = 3;
  p.blocks[1].sparkle = 2;
  p.blocks[1].nextLevel = 1;  // the level count: the end of the game
  p.blocks[2].enableTooltips = {4};
  // Lists shorter than the object count are filled up with zeros: {0, 1} for four objects reads
  // back as {0, 1, 0, 0}.
  p.noBurst = {0, 1};
  p.sparkling = {1, 1, 0, 0};
  // The unlisted flags and the alias lists end up in the same per-object record, so object 1 gets
  // the flag 1 together with the list {0, 2}.
  p.unlisted = {0, 1};
  p.aliases = {{}, {0, 2}};
  p.reveals = {{3}};
  p.ghostSound = 9;
  p.question = 70;
  p.layout = 2;
  // An answer is its text, the flag for a right answer, then the right and the wrong branch. A
  // branch is a text, the notify-tooltip, show-items and set-param actions, the other param, the
  // next level and the sound. Here the right branch has text 80, one notify action 0x00010002, one
  // set-param action and sound 12, while the wrong branch leads to param 0 with sound 13. The
  // order matters, since these are positional initializers.
  p.answers[0] = {71, 1, {80, {0x00010002}, {}, {0x0001}, -1, -1, 12}, {81, {}, {}, {}, 0, -1, 13}};
  p.answers[1] = {72, 0, {}, {82, {}, {0x0003}, {}, -1, 1, 0xFFFF}};
  p.found[1] = 5;
  p.complete[1] = 6;
  c.params = {p};
  // Sizes for two of the four objects; the missing ones read back as zero, so there are still four
  // picture sizes.
  c.sizes = {{32, 16}, {8, 8}};
  c.sweep = 1;
  c.masks = {{}, {0xF0F0F0F0u, 1}};
  return c;
}

TEST_F(SceneRead, EveryFieldOfTheLevelPartIsRead) {
  CHiddenObjectsScene* scene = MakeScene(FullScene());
  ASSERT_NE(scene, nullptr);
  // Asserted rather than expected, because the loop below dereferences both records.
  ASSERT_EQ(scene->GetParamCount(), 2u);
  for (u32 i = 0; i < 2; ++i) {
    const SceneParam* p = scene->GetRecord(i);
    EXPECT_EQ(p->m_ToolbarLimit, 3u);
    EXPECT_EQ(p->m_SubsetSize, 2u);
    EXPECT_EQ(p->m_StartMode, eModeCollection);
    EXPECT_EQ(p->m_pClickableActions->GetElementCount(), 1u);
    EXPECT_EQ(p->m_FollowUpParam, 1);
    EXPECT_EQ(p->m_FollowUpText.m_Id, 44);
    EXPECT_EQ(p->m_Blocks[1].m_Objects, (std::vector<u32>{2, 0}));
    EXPECT_EQ(p->m_Blocks[1].m_BurstEffect, 3);
    EXPECT_EQ(p->m_Blocks[1].m_SparkleEffect, 2);
    EXPECT_EQ(p->m_Blocks[1].m_NextLevel, 1);
    EXPECT_EQ(p->m_Blocks[2].m_pEnableTooltips->GetElementCount(), 1u);
    EXPECT_EQ(p->m_NoBurst, (std::vector<u8>{0, 1, 0, 0}));
    EXPECT_EQ(p->m_Sparkling, (std::vector<u8>{1, 1, 0, 0}));
    EXPECT_EQ(p->m_Aliases[1].m_bUnlisted, 1);
    EXPECT_EQ(p->m_Aliases[1].m_Objects, (std::vector<u32>{0, 2}));
    EXPECT_EQ(p->m_Reveals[0].m_Objects, std::vector<u32>{3});
    EXPECT_EQ(p->m_Reveals[0].m_Kept, 7);
    EXPECT_EQ(p->m_GhostSound, 9);
    EXPECT_EQ(p->m_QuizQuestion, 70);
    EXPECT_EQ(p->m_QuizLayout, 2u);
    const QuizAnswer& right = p->m_Answers[0];
    EXPECT_EQ(right.m_Text, 71);
    EXPECT_EQ(right.m_Right.m_Text, 80);
    EXPECT_EQ(right.m_Right.m_pActions[eBranchNotifyTooltip]->GetElement(0), 0x00010002u);
    EXPECT_EQ(right.m_Right.m_pActions[eBranchSetParam]->GetElementCount(), 1u);
    EXPECT_EQ(right.m_Right.m_Sound, 12);
    EXPECT_EQ(right.m_Wrong.m_OtherParam, 0);
    EXPECT_EQ(right.m_Wrong.m_Sound, 13);
    // A wrong answer has no right-branch actions in the file.
    EXPECT_EQ(p->m_Answers[1].m_Right.m_pActions[eBranchSetParam], nullptr);
    EXPECT_EQ(p->m_Answers[1].m_Wrong.m_pActions[eBranchShowItems]->GetElementCount(), 1u);
    EXPECT_EQ(p->m_Answers[1].m_Wrong.m_NextLevel, 1);
    // FullScene leaves answer 2 unset, and an unset answer reads back with text -1.
    EXPECT_EQ(p->m_Answers[2].m_Text, -1);
    EXPECT_EQ(p->m_FoundSounds[1], 5);
    EXPECT_EQ(p->m_ListCompleteSounds[1], 6);
    // The run-time tables have one zeroed entry per object.
    EXPECT_EQ(p->m_SparkleRemoved, std::vector<u8>(4, 0));
    EXPECT_EQ(p->m_RevealCounters, std::vector<u16>(4, 0));
    EXPECT_EQ(p->m_Sparkles.size(), 4u);
  }
  ASSERT_EQ(scene->GetPictureSizes().size(), 4u);
  EXPECT_EQ(scene->GetPictureSizes()[0].x, 32);
  EXPECT_EQ(scene->GetPictureSizes()[3].y, 0);
  EXPECT_EQ(scene->HasSweep(), 1);
  EXPECT_EQ(scene->IsSweepPlayed(), 0);
  ASSERT_EQ(scene->GetMasks().size(), 2u);
  EXPECT_TRUE(scene->GetMasks()[0].m_Words.empty());
  EXPECT_EQ(scene->GetMasks()[1].m_Words, (std::vector<u32>{0xF0F0F0F0u, 1}));
}

// Every byte of the file is needed: any shorter file is refused.
TEST_F(SceneRead, EveryShortReadFails) {
  const SceneContent c = FullScene();
  const std::string bytes = SceneFile(c);
  // The whole file must read well first; otherwise the refusals below would prove nothing about
  // the missing bytes.
  ASSERT_EQ(ReadScene(c), eOK);
  for (size_t n = 0; n < bytes.size(); ++n) {
    // A new scene for each length, so that nothing a refused read left behind can influence the
    // next one.
    CHiddenObjectsScene scene(shared.get(), 0, static_cast<CElementHost*>(&sceneWorld));
    ASSERT_EQ(scene.Create(), eOK);
    ByteStream s(bytes.substr(0, n));
    EXPECT_EQ(scene.ReadRaw(&s.stream), eFailed) << n << " of " << bytes.size();
    scene.Release();
  }
}

// The limits follow from FullScene: four objects make 4 the first bad object index, and two params
// make 2 the first bad param. A level index may equal the level count of 1, so 2 is the first bad
// level.
TEST_F(SceneRead, IndexesBeyondTheLevelAreRefused) {
  struct Case {
    const char* what;
    void (*change)(SceneContent&);
    Result expected;
  } const cases[] = {
      {"a block lists an object beyond the scene", [](SceneContent& c) { c.params[0].blocks[0].objects = {4}; },
       eFailed},
      {"an alias beyond the scene", [](SceneContent& c) { c.params[0].aliases = {{9}}; }, eFailed},
      {"a reveal beyond the scene", [](SceneContent& c) { c.params[0].reveals = {{}, {4}}; }, eFailed},
      {"a block's other param beyond the level", [](SceneContent& c) { c.params[0].blocks[3].otherParam = 2; },
       eFailed},
      {"a block's next level beyond the level count", [](SceneContent& c) { c.params[0].blocks[2].nextLevel = 2; },
       eFailed},
      {"a follow-up param below -1", [](SceneContent& c) { c.params[0].followUpParam = -2; }, eFailed},
      {"a follow-up level beyond the level count", [](SceneContent& c) { c.params[0].followUpLevel = 5; }, eFailed},
      {"a quiz branch's level beyond the level count",
       [](SceneContent& c) { c.params[0].answers[1].wrongBranch.nextLevel = 3; }, eFailed},
      {"a quiz branch's param beyond the level",
       [](SceneContent& c) { c.params[0].answers[0].rightBranch.otherParam = 2; }, eFailed},
      {"the level count itself ends the game", [](SceneContent& c) { c.params[0].followUpLevel = 1; }, eOK},
  };
  for (const Case& k : cases) {
      // Each case starts from the full valid scene, so its single change alone decides the result.
      SceneContent c = FullScene();
    k.change(c);
    EXPECT_EQ(ReadScene(c), k.expected) << k.what;
  }
}

// A mask that claims more words than the file holds ends at the file's end.
TEST_F(SceneRead, AMaskLongerThanTheFileIsRefused) {
  SceneContent c = FullScene();
  c.masks = {};
  std::string bytes = SceneFile(c);
  // With no masks, the file ends in the mask count, so changing the last byte announces one mask.
  bytes.back() = 1;  // one mask
  // The word count is all 0xFF bytes, but only eight bytes follow, enough for two words. The
  // explicit length 4 keeps the literal's size independent of its content.
  bytes += std::string("\xFF\xFF\xFF\xFF", 4) + std::string(8, '\0');
  CHiddenObjectsScene scene(shared.get(), 0, static_cast<CElementHost*>(&sceneWorld));
  ASSERT_EQ(scene.Create(), eOK);
  ByteStream s(bytes);
  EXPECT_EQ(scene.ReadRaw(&s.stream), eFailed);
  scene.Release();
}

}  // namespace
}  // namespace world_test
