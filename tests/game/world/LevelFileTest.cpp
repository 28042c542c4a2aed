/*
 * Feeds level files built by LevelFile to ReadRaw and checks what the level holds afterwards. Read
 * adds a new level for each file, while the cut test keeps one level to show that a failed read
 * leaves it ready for the next. The last tests cover the base class, which refuses the same data,
 * and the table that maps a level kind to the function creating it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/world/Action.h"
#include "game/world/LevelKinds.h"
#include "tests/game/world/LevelFile.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

struct LevelFileTest : WorldFixture {
  // Three levels make 0 to 2 the real arrow targets and 3 the end of the game; the index cases
  // below rely on this.
  LevelFileTest() { world.m_LevelCount = 3; }
  // A fresh level of the test class read from bytes.
  Result Read(const std::string& bytes, CTestLevel** out = nullptr) {
    CTestLevel* level = AddLevel();
    // Handed out before reading, so a test can inspect the level even when ReadRaw fails.
    if (out) *out = level;
    ByteStream in(bytes);
    return level->ReadRaw(&in.stream);
  }
};

TEST_F(LevelFileTest, CommonPartIsRead) {
  LevelContent content;
  content.itemKinds = {1, kObjectKindArrow};
  content.params = 2;
  content.current = 1;
  content.arrows = {{1, 2}};
  // The second element has its top bit set and does not fit a byte, so a read that narrows or
  // sign-extends it no longer gives 0x8102.
  content.param.showOnEntry = {0x0001, 0x8102};
  content.param.enableTooltipsOnLeave = {1};
  CTestLevel* level = nullptr;
  ASSERT_EQ(Read(LevelFile(content), &level), eOK);
  EXPECT_EQ(level->GetParamCount(), 2u);
  EXPECT_EQ(level->GetCurrentParam(), 1u);
  EXPECT_EQ(level->GetItemCount(), 2u);
  ASSERT_EQ(level->GetArrows().size(), 1u);
  EXPECT_EQ(level->GetArrows()[0].m_TargetLevel, 2u);
  const LevelParam* p = level->GetParam(1);
  EXPECT_EQ(p->m_ZoomMode, 2);
  EXPECT_EQ(p->m_EntryText.m_Id, 100);
  EXPECT_EQ(p->m_StartText.m_bRepeat, 1);
  EXPECT_STREQ(p->m_LoadingPicture, "loading.jpg");
  EXPECT_EQ(p->m_pEntryActions[eEntryShowItems]->GetElementCount(), 2u);
  EXPECT_EQ(p->m_pEntryActions[eEntryShowItems]->GetElement(1), 0x8102u);
  EXPECT_EQ(p->m_pLeaveActions[eLeaveEnableTooltips]->GetElement(0), 1u);
  EXPECT_EQ(p->m_Ambient[1].m_Sound, 4);
  EXPECT_EQ(p->m_pArrowSounds[0], 6);
  EXPECT_EQ(p->m_bGhostsInArrows, 1);
  EXPECT_EQ(p->m_ObjectiveMessage.m_Id, 0);  // not in the file
  EXPECT_EQ(data->m_LevelParamTotal, 2u);
  EXPECT_EQ(data->m_ElementItemTotal, 2u);
}

TEST_F(LevelFileTest, LoadingPictureIsTerminated) {
  LevelContent content;
  // Fills the 260-byte field without any zero in it; the level must give up the last character for
  // the terminator, hence 259.
  content.param.picture = std::string(260, 'x');
  CTestLevel* level = nullptr;
  ASSERT_EQ(Read(LevelFile(content), &level), eOK);
  EXPECT_EQ(std::strlen(level->GetParam(0)->m_LoadingPicture), 259u);
}

// Indexes the file gives must name what exists: the current param one of
// the level's params, each arrow a level of the construction or its end.
TEST_F(LevelFileTest, IndexesOutsideTheLevelAreRefused) {
  struct Case {
    const char* what;
    u32 params, current;
    u32 target;
    Result result;
  } const cases[] = {
      {"current param past the params", 2, 2, 0, eFailed},
      {"current param of a level without params", 0, 1, 0, eFailed},
      {"no params, param 0", 0, 0, 0, eOK},
      {"arrow to the end of the game", 1, 0, 3, eOK},
      {"arrow past the end", 1, 0, 4, eFailed},
  };
  for (const Case& c : cases) {
    LevelContent content;
    content.itemKinds = {kObjectKindArrow};
    content.params = c.params;
    content.current = c.current;
    content.arrows = {{0, c.target}};
    CTestLevel* level = nullptr;
    EXPECT_EQ(Read(LevelFile(content), &level), c.result) << c.what;
    // The param count comes before the failing index in the file, so the level has already met it
    // and must not keep it.
    if (Failed(c.result)) {
      EXPECT_EQ(level->GetParamCount(), 0u) << c.what;
    }
  }
}

// Every prefix of a good file is refused and leaves no param behind (the
// sanitizer finds any action or table a failed read forgets).
TEST_F(LevelFileTest, EveryCutIsRefused) {
  LevelContent content;
  content.itemKinds = {1, 6};
  content.params = 2;
  content.arrows = {{1, 0}};
  content.param.showOnEntry = {1, 2, 3};
  content.param.setParamOnLeave = {0x0001};
  const std::string file = LevelFile(content);
  // One level takes all the cuts, from 0 bytes up to one short of the file, so leftovers of one
  // failed read would meet the next.
  CTestLevel* level = AddLevel();
  for (size_t n = 0; n < file.size(); ++n) {
    ByteStream in(file.substr(0, n));
    ASSERT_EQ(level->ReadRaw(&in.stream), eFailed) << n;
    ASSERT_EQ(level->GetParamCount(), 0u) << n;
  }
  ByteStream whole(file);
  EXPECT_EQ(level->ReadRaw(&whole.stream), eOK);
}

// A count no bytes back ends at the first short read.
TEST_F(LevelFileTest, HugeCountsEndAtTheData) {
  LevelContent content;
  std::string file = LevelFile(content);
  // With one param and no arrows the file ends in three u32 values and the param block, so these
  // values start 12 bytes before that block.
  const size_t counts = file.size() - LevelParamBytes(content, 0) - 12;
  std::memset(&file[counts], 0xFF, 4);      // param count
  std::memset(&file[counts + 4], 0, 4);     // current param 0
  std::memset(&file[counts + 8], 0x7F, 4);  // arrow count
  CTestLevel* level = nullptr;
  EXPECT_EQ(Read(file, &level), eFailed);
}

TEST_F(LevelFileTest, TheBaseHasNoParamTable) {
  CLevelBase base(shared.get(), 0, &world);
  ASSERT_EQ(base.Create(), eOK);
  ByteStream in(LevelFile(LevelContent{}));
  EXPECT_EQ(base.ReadRaw(&in.stream), eFailed);
  base.Release();
}

// The signature carries no kind, so the level is an eLevelShoot whatever entry this is registered
// under. The caller owns the result.
CLevelBase* MakeTestLevel(SharedInfos* shared, u16 index, CElementHost* host) {
  return new CTestLevel(shared, index, host, eLevelShoot);
}

TEST_F(LevelFileTest, KindsWithoutCreatorAreRefused) {
  CLevelKindTable table;
  EXPECT_EQ(table.Register(0x4000, MakeTestLevel), eFailed);
  EXPECT_EQ(table.Register(0x4006, MakeTestLevel), eFailed);
  ASSERT_EQ(table.Register(eLevelShoot, MakeTestLevel), eOK);
  CLevelBase* level = nullptr;
  // Nothing is registered for eLevelScene, so the call must fail and leave the out pointer null.
  EXPECT_EQ(CreateLevelOfKind(table, shared.get(), eLevelScene, 0, &world, &level), eFailed);
  EXPECT_EQ(level, nullptr);
  EXPECT_EQ(CreateLevelOfKind(table, shared.get(), 0x1234, 0, &world, &level), eFailed);
  ASSERT_EQ(CreateLevelOfKind(table, shared.get(), eLevelShoot, 4, &world, &level), eOK);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetKind(), u32{eLevelShoot});
  EXPECT_EQ(level->GetIndex(), 4);
  EXPECT_NE(level->GetVisibleMesh(), nullptr);  // created
  // This level was made through the table and not by AddLevel, so the test releases and deletes it
  // itself.
  level->Release();
  delete level;
}

}  // namespace
}  // namespace world_test
