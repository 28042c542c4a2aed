#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/WideString.h"
#include "game/world/PlayTime.h"
#include "game/world/Profiles.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

constexpr UserFolder kFolder = {kCollectionName, u"Tracer"};

// Two scenes (3 and 2 items, 2 and 1 params), two tooltips, the timer,
// and the profiles over them.
struct ProfileTest : WorldFixture {
  ProfileTest() : profiles(shared.get(), data, &world, kFolder) {
    AddLevel(3)->SetParams(2);
    AddLevel(2)->SetParams(1);
    AddTooltip(2);
    AddTooltip(2);
    AddTimer();
    data->m_ElementItemTotal = 9;
    data->m_LevelParamTotal = 3;
    EXPECT_EQ(profiles.PrepareProfiles(), eOK);
  }

  // A game under way in slot 1 of the story.
  void PlaySomething() {
    ProfileEntry& e = data->m_Profiles[0][1];
    e.m_bUsed = 1;
    e.m_CurrentTime = {123, 4, 1};
    e.m_pLevelTimes[1] = {50, 2, 0};
    e.m_TutorialSeen[3] = 1;
    e.m_StampYear = 2024;
    world.state = {1, -1, 0, 12.0f, 2, 1.5f, {30, 40}, 77, 5, -1};
    world.hintBlock = 0xABCD;
    world.toolbarBlock = 0x1234;
    Level(1)->PushText(9);
    Level(0)->SetCurrentParam(1);
    Level(0)->GetItem(2)->m_Flags = eItemPending;
    world.tooltips[1]->GetItem(0)->m_Flags = eItemVisible;
    world.timer->Start(20);
  }

  // Everything a profile holds of the world, as the slot's save would write it.
  std::string Saved(i32 mode = 0, i32 slot = 1) {
    CollectStream out;
    EXPECT_EQ(profiles.SaveProfile(&out, ProfileEntryOf(data, mode, slot)), eOK);
    return out.m_Bytes;
  }

  std::string File(const std::string& name) { return user.tmp.Read("Zyk Voyage/Tracer/Tracer.v2." + name); }

  UserFolderScope user;
  CProfiles profiles;
};

TEST_F(ProfileTest, SaveLoadSaveGivesTheSameBytes) {
  PlaySomething();
  ASSERT_EQ(profiles.SaveProfileFile(0, 1), eOK);
  const std::string first = File("profile_normal_full_1.sav");
  ASSERT_EQ(first, Saved());

  // Another state everywhere, then the file read back.
  const std::string played = Saved();
  ResetProfileEntry(&data->m_Profiles[0][1], 2);
  world.state = {-1, -1, -1, 0, 1, -1, {0, 0}, -1, -1, -1};
  world.hintBlock = world.toolbarBlock = 0;
  Level(1)->PopText();
  Level(0)->SetCurrentParam(0);
  world.timer->Stop();
  ASSERT_EQ(profiles.LoadProfileFile(0, 1, true), eOK);
  EXPECT_EQ(Saved(), played);
  EXPECT_EQ(world.state.m_LevelPopupText, 5);  // the level popup took its string
  ASSERT_EQ(profiles.SaveProfileFile(0, 1), eOK);
  EXPECT_EQ(File("profile_normal_full_1.sav"), first);
}

// A profile of another construction, or one cut anywhere, is refused and
// the world, the record and every block stay as they were.
TEST_F(ProfileTest, RefusedProfilesLeaveTheWorldAsItWas) {
  PlaySomething();
  const std::string file = Saved();
  ResetProfileEntry(&data->m_Profiles[0][1], 2);
  world.state = {0, 1, -1, 3, 1, 2, {1, 1}, 8, -1, 4};
  world.hintBlock = 7;
  Level(0)->PushText(31);
  const std::string before = Saved();

  struct Change {
    const char* what;
    size_t offset;
    u32 value;
    u32 bytes;
  } const changes[] = {
      {"version", 0, 78, 2},        {"level count", 2, 3, 4},   {"tooltip count", 6, 1, 4},
      {"element total", 10, 8, 4},  {"param total", 14, 4, 4},
  };
  for (const Change& c : changes) {
    std::string bad = file;
    std::memcpy(&bad[c.offset], &c.value, c.bytes);
    ByteStream in(bad);
    EXPECT_EQ(profiles.LoadProfile(&in.stream, &data->m_Profiles[0][1], true, false), eFailed) << c.what;
    EXPECT_EQ(Saved(), before) << c.what;
  }
  for (size_t n = 0; n < file.size(); ++n) {
    ByteStream in(file.substr(0, n));
    ASSERT_EQ(profiles.LoadProfile(&in.stream, &data->m_Profiles[0][1], true, false), eFailed) << n;
    ASSERT_EQ(Saved(), before) << "cut at " << n;
  }
  ByteStream whole(file);
  EXPECT_EQ(profiles.LoadProfile(&whole.stream, &data->m_Profiles[0][1], true, false), eOK);
  EXPECT_EQ(Saved(), file);
}

// Indexes of the world state must name what the construction has.
TEST_F(ProfileTest, WorldStateWithForeignLevelsIsRefused) {
  PlaySomething();
  const std::string good = Saved();
  const size_t state = 18 + kProfileRecordBytes + 2 * kPlayTimeBytes;
  const i32 values[][3] = {{2, -1, -1}, {-2, -1, -1}, {0, 5, -1}, {0, -1, 2}, {-1, -1, 0}};
  for (const auto& v : values) {
    std::string bad = good;
    std::memcpy(&bad[state], v, 12);
    ByteStream in(bad);
    EXPECT_EQ(profiles.LoadProfile(&in.stream, &data->m_Profiles[0][1], true, false), eFailed)
        << v[0] << " " << v[1] << " " << v[2];
  }
}

TEST_F(ProfileTest, OnlyTheRecordOfAnUnusedOrStartupLoad) {
  PlaySomething();
  const std::string file = Saved();
  const size_t recordAndTimes = 18 + kProfileRecordBytes + 2 * kPlayTimeBytes;
  world.hintBlock = 0;
  ByteStream head(file.substr(0, recordAndTimes));
  ASSERT_EQ(profiles.LoadProfile(&head.stream, &data->m_Profiles[1][0], false, false), eOK);
  EXPECT_EQ(data->m_Profiles[1][0].m_CurrentTime.m_Minutes, 4);
  EXPECT_EQ(world.hintBlock, 0u);  // no block read

  std::string unused = file.substr(0, recordAndTimes);
  unused[18] = 0;  // not used
  ByteStream in(unused);
  EXPECT_EQ(profiles.LoadProfile(&in.stream, &data->m_Profiles[1][0], true, false), eOK);
}

TEST_F(ProfileTest, NoCurrentLevelWritesNoCurrentLevelBlock) {
  PlaySomething();
  const std::string with = Saved();
  world.state.m_CurrentLevel = -1;
  world.state.m_RequestedParam = -1;
  const std::string without = Saved();
  EXPECT_LT(without.size(), with.size());
  world.state.m_CurrentLevel = 1;
  ByteStream in(without);
  ASSERT_EQ(profiles.LoadProfile(&in.stream, &data->m_Profiles[0][1], true, false), eOK);
  EXPECT_EQ(world.state.m_CurrentLevel, -1);
}

// The save is killed while it writes: the old save is still there, whole.
TEST_F(ProfileTest, KilledSaveLeavesTheOldSave) {
  PlaySomething();
  ASSERT_EQ(profiles.SaveProfileFile(0, 1), eOK);
  const std::string old = File("profile_normal_full_1.sav");
  world.hintBlock = 0x5555;  // the save under way differs
  world.onHintSaved = [] { raise(SIGKILL); };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    profiles.SaveProfileFile(0, 1);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(File("profile_normal_full_1.sav"), old);
  world.onHintSaved = nullptr;
  EXPECT_EQ(profiles.LoadProfileFile(0, 1, true), eOK);
  EXPECT_EQ(world.hintBlock, 0xABCDu);
  // The next save takes the place of the interrupted one.
  ASSERT_EQ(profiles.SaveProfileFile(0, 1), eOK);
  EXPECT_FALSE(std::filesystem::exists(user.UserFile("profile_normal_full_1.sav.tmp")));
}

// A failed save, one whose record has no table (a start-up that stopped
// early) or whose tooltip state fails, leaves the file it would replace.
TEST_F(ProfileTest, FailedSavesKeepTheFile) {
  PlaySomething();
  ASSERT_EQ(profiles.SaveProfileFile(0, 1), eOK);
  const std::string old = File("profile_normal_full_1.sav");
  world.tooltips[1]->m_bFailSaveState = true;
  EXPECT_EQ(profiles.SaveProfileFile(0, 1), eFailed);
  world.tooltips[1]->m_bFailSaveState = false;
  FreeLevelTimes(&data->m_Profiles[0][1]);
  EXPECT_EQ(profiles.SaveProfileFile(0, 1), eFailed);
  EXPECT_EQ(File("profile_normal_full_1.sav"), old);
}

TEST_F(ProfileTest, BonusPlayAndSlotThreeWriteNothing) {
  char16_t name[kMaxPath];
  EXPECT_EQ(FormatProfileFileName(2, 0, name), eFailed);
  EXPECT_EQ(FormatProfileFileName(0, 3, name), eFailed);
  ASSERT_EQ(FormatProfileFileName(1, 2, name), eOK);
  EXPECT_EQ(WStrCmp(name, u"profile_timed_full_2.sav"), 0);
  EXPECT_EQ(ProfileEntryOf(data, 0, 3), nullptr);
  EXPECT_EQ(ProfileEntryOf(data, 3, 0), nullptr);
  data->m_ProfileSlot = kNoProfileSlot;
  EXPECT_EQ(CurrentProfileEntry(data), nullptr);

  data->m_GameMode = eGameBonus;
  EXPECT_EQ(profiles.SaveProfileSlot(0, 0), eOK);
  EXPECT_EQ(profiles.SaveProfileFile(2, 0), eOK);
  EXPECT_EQ(profiles.SaveProfileFile(0, 3), eFailed);
  EXPECT_EQ(profiles.LoadProfileFile(0, 3, false), eFailed);
  EXPECT_FALSE(std::filesystem::exists(user.tmp.Path() + "Zyk Voyage/Tracer/Tracer.v2.profile_normal_full_0.sav"));
}

TEST_F(ProfileTest, VirginProfileGivesTheStartingTimes) {
  PlaySomething();
  const std::string virgin = Saved();
  ProfileEntry& e = data->m_Profiles[1][2];
  e.m_bStampValid = 1;
  e.m_BestTime = {1, 1, 1};
  ByteStream in(virgin);
  ASSERT_EQ(profiles.LoadVirginProfile(&in.stream, 1, 2), eOK);
  EXPECT_EQ(e.m_CurrentTime.m_Hours, 1);
  EXPECT_EQ(e.m_pLevelTimes[1].m_Minutes, 2);
  EXPECT_EQ(e.m_bStampValid, 1);            // kept
  EXPECT_EQ(e.m_BestTime.m_Ticks, 1.0f);    // not a time the virgin file gives
  ByteStream cut(virgin.substr(0, virgin.size() - 3));
  e.m_CurrentTime = {9, 9, 9};
  EXPECT_EQ(profiles.LoadVirginProfile(&cut.stream, 1, 2), eFailed);
  EXPECT_EQ(e.m_CurrentTime.m_Ticks, 9.0f);
}

TEST_F(ProfileTest, ErasedSlotIsEmpty) {
  PlaySomething();
  WStrCopy(data->m_ProfileNames[1], u"Bo");
  ASSERT_EQ(profiles.SaveProfileFile(0, 1), eOK);
  ASSERT_EQ(profiles.EraseProfileSlot(0, 1, true), eOK);
  EXPECT_EQ(File("profile_normal_full_1.sav"), "");
  EXPECT_EQ(data->m_ProfileNames[1][0], 0);
  EXPECT_EQ(data->m_Profiles[0][1].m_bUsed, 0);
  EXPECT_EQ(data->m_Profiles[0][1].m_TutorialSeen[3], 0);
  EXPECT_EQ(profiles.LoadProfileFile(0, 1, false), eFailed);
}

// A profile saved for this construction is refused once it gains a level;
// the record keeps its never-played times.
TEST_F(ProfileTest, ConstructionThatChangedRefusesItsProfiles) {
  PlaySomething();
  ASSERT_EQ(profiles.SaveProfileFile(0, 1), eOK);
  AddLevel(1)->SetParams(1);
  data->m_LevelParamTotal = 4;
  FreeLevelTimes(&data->m_Profiles[0][1]);
  data->m_Profiles[0][1] = {};  // the next start: records as the start-up finds them
  ASSERT_EQ(profiles.PrepareProfiles(), eOK);
  EXPECT_EQ(data->m_Profiles[0][1].m_bUsed, 0);
  EXPECT_TRUE(IsNeverPlayed(data->m_Profiles[0][1].m_CurrentTime));
  EXPECT_TRUE(IsNeverPlayed(data->m_Profiles[0][1].m_pLevelTimes[2]));
}

TEST_F(ProfileTest, PlayClock) {
  ProfileEntry& e = data->m_Profiles[1][0];
  world.state.m_CurrentLevel = 1;
  shared->m_FrameFactor = 2.0;
  profiles.AddPlayTime(1, 0);
  profiles.AddPlayTime(1, 3);  // no such slot
  EXPECT_EQ(e.m_CurrentTime.m_Ticks, 2.0f);
  EXPECT_EQ(e.m_pLevelTimes[1].m_Ticks, 2.0f);
  EXPECT_TRUE(IsNeverPlayed(e.m_pLevelTimes[0]));
}

}  // namespace
}  // namespace world_test
