// The game world's start-up over the sample game: each file it needs,
// removed, stops it with its result and a "Missing file" text naming the
// file, every other file may be missing, and no failed start-up touches the
// player's saves; the built-in text's values, its clamps and refusals, the
// construction's kinds, the time-attack settings and the log lines of the
// steps in order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ParamTexts.h"
#include "engine/core/RawHeader.h"
#include "game/world/CommonLevel.h"
#include "game/world/SearchModes.h"
#include "platform/os/Utf.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/game/world/Bytes.h"
#include "tests/game/world/SampleData.h"
#include "tools/sample/SampleGame.h"

namespace world_test {
namespace {

std::string Raw(const char* name) { return std::string("_raw.full.Win32/") + name; }

// The construction header of this game: version 259 and "Tracer".
std::string Header() { return std::string("\x03\x01\x06\0\0\0Tracer", 12); }

// Every entry the start-up reads: fonts, the components' pictures and
// construction files, the construction and its elements.
const char* const kNeeded[] = {
    "fonts/EFFLB.TTF.1024x256.30.3.png",   "fonts/EFFLB.TTF.1024x256.30.3.glyph",
    "textures/timer.png",                  "textures/hint.png",
    "textures/buttons.modes.png",          "textures/flashlight.png",
    "touch.png",                           "textures/bubble_up_left.png",
    "textures/bubble_up_right.png",        "textures/bubble_bottom_left.png",
    "textures/bubble_bottom_right.png",    "textures/bubble_body.png",
    "textures/bubble_arrow.png",           "_raw.full.Win32/_menu_hint.raw",
    "_raw.full.Win32/_menu_stars.raw",     "star.png",
    "pulse.png",                           "textures/loading_small.png",
    "textures/loading_big.png",            "textures/background.png",
    "textures/logo_tracer.png",            "textures/logo_engine.png",
    "textures/logo_studio.png",            "textures.Desktop/toolbar_up_left.png",
    "textures.Desktop/toolbar_up.png",     "textures.Desktop/toolbar_up_right.png",
    "textures.Desktop/toolbar_left.png",   "textures.Desktop/toolbar_body.png",
    "textures.Desktop/toolbar_right.png",  "textures.Desktop/toolbar_bottom_left.png",
    "textures.Desktop/toolbar_bottom.png", "textures.Desktop/toolbar_bottom_right.png",
    "textures.Desktop/menubar.60x768.png", "textures/buttons.ingame.png",
    "_raw.full.Win32/_menu_0.raw",         "_raw.full.Win32/_menu_1.raw",
    "textures/countdown.png",              "textures/label_left.png",
    "textures/label_right.png",            "_raw.full.Win32/_construct.raw",
    "_raw.full.Win32/_level_0.raw",        "_raw.full.Win32/_level_1.raw",
    "_raw.full.Win32/_tooltip_0.raw",
    "_raw.full.Win32/_tooltip_1.raw",      "_raw.full.Win32/_timer_0.obj.3dx",
    "_raw.full.Win32/_timer_0.raw",        "_raw.full.Win32/_labels_0.obj.3dx",
    "_raw.full.Win32/_labels_0.raw",       "_raw.full.Win32/_menu_tuto.raw",
    "_raw.full.Win32/_tooltip_0.obj.3dx",  "_raw.full.Win32/_tooltip_0.col.3dx",
    "_raw.full.Win32/_tooltip_1.obj.3dx",  "_raw.full.Win32/_tooltip_1.col.3dx",
    // The gem case's pictures.
    "textures/gem_case.png",               "textures/gem_case_close.png",
    "textures/things/ruby.png",            "textures/things/sapphire.png",
    "textures/things/emerald.png",         "textures/things/topaz.png",
    // The menu dialog's file and the pictures it loads.
    "_raw.full.Win32/_menu_dialog.raw",    "textures.Desktop/dlg_up_left.png",
    "textures.Desktop/dlg_up.png",         "textures.Desktop/dlg_up_right.png",
    "textures.Desktop/dlg_left.png",       "textures.Desktop/dlg_body.png",
    "textures.Desktop/dlg_right.png",      "textures.Desktop/dlg_bottom_left.png",
    "textures.Desktop/dlg_bottom.png",     "textures.Desktop/dlg_bottom_right.png",
    "textures/buttons.slider.png",         "textures/buttons.nav.png",
    "textures/buttons.zyk.png",            "textures/extended.edition.png",
    "textures/buttons.profiles.png",       "textures/buttons.langs.png",
    "textures.Desktop/logo.windows.128x128.png",
    "_raw.full.Win32/_level_2.raw",        "_raw.full.Win32/_level_3.raw",
    "_raw.full.Win32/_level_4.raw",        "_raw.full.Win32/_level_5.raw",
};

// Files beside the archive the start-up can do without: the developer file
// (the charset font is taken then), the sounds and the music (no audio here).
const char* const kBesideOptional[] = {"prefetch.params", "sounds/click.wav", "sounds/music.wav"};

using FileBytes = std::map<std::string, std::string>;

FileBytes FilesUnder(const std::string& folder) {
  FileBytes files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    files[item.path().string()] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ErrorText(const CSampleGame& game) {
  return game.World() ? Utf16ToUtf8(game.World()->m_pSharedInfos->m_ErrorText) : std::string();
}

struct StartupTest : ::testing::Test {
  // A copy of the sample, changed as asked, in a folder of the test's own.
  std::filesystem::path Data(const std::string& leaveOut = "", const std::string* replacement = nullptr) {
    const std::filesystem::path folder = data.Path() + "case" + std::to_string(cases++);
    CopySample(folder, leaveOut, replacement);
    return folder;
  }
  // The player's saves: options and a story in progress in slot 0, left by
  // a complete start-up.
  void MakePlayerSaves() {
    CSampleGame game(Data());
    ASSERT_EQ(game.Start(), eOK);
    GameData* d = game.World()->Data();
    d->m_GameMode = eGameNormal;
    d->m_ProfileSlot = 0;
    d->m_Profiles[eGameNormal][0].m_bUsed = 1;
    d->m_Profiles[eGameNormal][0].m_CurrentTime = {120.0f, 3, 0};
    game.Stop();
    // A music volume that a start-up without audio would write as 1.0:
    // any rewrite of the options shows.
    std::string options = ReadFile(user.UserFile("options.sav"));
    ASSERT_EQ(options.size(), 326u);
    const f32 half = 0.5f;
    std::memcpy(&options[9], &half, 4);
    std::ofstream(user.UserFile("options.sav"), std::ios::binary | std::ios::trunc) << options;
    saves = FilesUnder(user.tmp.Path());
    ASSERT_EQ(saves.count(user.UserFile("options.sav")), 1u);
    ASSERT_EQ(saves.count(user.UserFile("profile_normal_full_0.sav")), 1u);
  }

  UserFolderScope user;
  TempFolder data;
  int cases = 0;
  FileBytes saves;
};

TEST_F(StartupTest, EachNeededFileStopsItAndNoSaveChanges) {
  MakePlayerSaves();
  for (const char* name : kNeeded) {
    SCOPED_TRACE(name);
    CSampleGame game(Data(name));
    EXPECT_EQ(game.Start(), eFailed);
    EXPECT_EQ(ErrorText(game), std::string("Missing file: ") + name);
    EXPECT_FALSE(game.World()->IsLoaded());
    game.Stop();
    EXPECT_EQ(FilesUnder(user.tmp.Path()), saves);
  }
}

// The optional files are shared out over a few cases that run side by
// side: each file is left out alone, in the case of its place in the list.
constexpr int kOptionalShards = 8;

class OptionalFiles : public StartupTest, public testing::WithParamInterface<int> {};

TEST_P(OptionalFiles, EveryOtherFileMayBeMissing) {
  const std::set<std::string> needed(std::begin(kNeeded), std::end(kNeeded));
  std::vector<std::string> optional(std::begin(kBesideOptional), std::end(kBesideOptional));
  for (const std::string& name : SampleEntries())
    if (!needed.count(name)) optional.push_back(name);
  EXPECT_EQ(optional.size() + needed.size(), SampleEntries().size() + std::size(kBesideOptional))
      << "every needed file is in the sample";
  for (size_t i = static_cast<size_t>(GetParam()); i < optional.size(); i += kOptionalShards) {
    SCOPED_TRACE(optional[i]);
    CSampleGame game(Data(optional[i]));
    EXPECT_EQ(game.Start(), eOK) << ErrorText(game);
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, OptionalFiles, testing::Range(0, kOptionalShards));

// A construction file that is there but refused keeps the text the opener
// gives it (a changed version) or none, never a "missing" one.
TEST_F(StartupTest, RefusedConstructionHeadersKeepTheirText) {
  MakePlayerSaves();
  const std::string body = SampleEntry(Raw("_level_0.raw")).substr(Header().size());
  std::string oldVersion = SampleEntry(Raw("_level_0.raw"));
  oldVersion[0] = static_cast<char>(kRawFileVersion - 1);
  std::string otherGame = std::string("\x03\x01\x05\0\0\0Other", 11) + body;
  struct Case {
    std::string bytes;
    const char* text;
  } const cases[] = {
      {oldVersion, "The raw version files changed,\na new construction must be made"},
      {otherGame, ""},
      {std::string("\x03\x01\x06", 3), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CSampleGame game(Data(Raw("_level_0.raw"), &c.bytes));
    EXPECT_EQ(game.Start(), eFailed);
    EXPECT_EQ(ErrorText(game), c.text);
    game.Stop();
    EXPECT_EQ(FilesUnder(user.tmp.Path()), saves);
  }
}

// A complete start-up ends with no game running: its unload writes the
// options and no profile.
TEST_F(StartupTest, CompleteStartReachesTheBuiltInValues) {
  CSampleGame game(Data());
  ASSERT_EQ(game.Start(), eOK);
  CHiddenObjectsWorld* w = game.World();
  const GameData* d = w->Data();
  const SharedInfos* s = w->m_pSharedInfos;
  EXPECT_EQ(s->m_VirtualWidth, 1024);
  EXPECT_EQ(s->m_VirtualHeight, 768);
  EXPECT_EQ(s->m_PowerOfTwoTextures, 1);
  EXPECT_EQ(d->m_ReferenceSize[0], 1024.0f);
  EXPECT_EQ(d->m_ReferenceSize[1], 768.0f);
  EXPECT_EQ(w->m_PopupTextBorder, 200);
  EXPECT_FLOAT_EQ(d->m_MaxZoom, 1.3f);
  EXPECT_FLOAT_EQ(d->m_StarsFadeInSpeed, 0.0003f);
  EXPECT_EQ(d->m_SecondsPerStar, 15);
  EXPECT_EQ(d->m_AbuseOverClick, 3);
  EXPECT_EQ(d->m_AbuseSecondsShowed, 2.0f);
  EXPECT_EQ(w->GetAbuseClock(), 30.0f);
  EXPECT_EQ(d->m_SolveChargeTicks, 1800.0f);
  EXPECT_EQ(d->m_SkipChargeTicks, 5400.0f);
  EXPECT_EQ(d->m_ButtonParticuleIndex, 2);
  EXPECT_EQ(d->m_QuizQuestionBorder, 50);
  EXPECT_EQ(d->m_QuizAnswersBorder, 25);
  EXPECT_EQ(d->m_GameMode, eGameNone);
  EXPECT_EQ(d->m_PopupTextStyle, 12);
  // The sample's construction and external settings; its more-games file
  // offers the page.
  EXPECT_EQ(d->m_bMoreGames, 1);
  EXPECT_EQ(d->m_BuildNumber, 250);
  EXPECT_EQ(w->GetLevelCount(), 2u + 4);  // the two scenes, then the four mini-games
  EXPECT_EQ(w->GetTooltipCount(), 2u);
  // The scenes' items (21 and 17), the tooltips' (6 and 1) and the mini-games' (15).
  EXPECT_EQ(d->m_ElementItemTotal, 45u + 15);
  EXPECT_EQ(d->m_LevelParamTotal, 2u + 4);
  EXPECT_EQ(d->m_TutorialTexts[0], 1);
  EXPECT_EQ(d->m_TutorialTexts[49], 2);
  EXPECT_EQ(d->m_bTimeAttack, 1);
  EXPECT_EQ(d->m_SecondsPerObject[1], 10);
  EXPECT_EQ(std::u16string(d->m_LogoNames[1]), u"TRACER");
  EXPECT_EQ(w->GetScreenState(), eScreenLogo2) << "the first logo with a name";
  EXPECT_EQ(d->m_matMenu.m[0], 1.0f);
  ASSERT_NE(d->m_Profiles[eGameTimed][2].m_pLevelTimes, nullptr);
  EXPECT_EQ(d->m_Profiles[eGameTimed][2].m_pLevelTimes[0].m_Hours, 255) << "never played";
  game.Stop();
  const FileBytes files = FilesUnder(user.tmp.Path());
  EXPECT_EQ(files.count(user.UserFile("options.sav")), 1u);
  EXPECT_EQ(files.count(user.UserFile("profile_normal_full_0.sav")), 0u);
}

// Values of the main text the start-up clamps or refuses.
TEST_F(StartupTest, MainTextValuesAreClampedOrRefused) {
  struct Case {
    const char* line;      // the built-in line
    const char* replaced;  // the line in its place
    Result result;
    f32 GameData::*field;
    f32 expected;
  } const floats[] = {
      {"MAX_ZOOM_REF_RATIO          = 1.3", "MAX_ZOOM_REF_RATIO = 0.5", eOK, &GameData::m_MaxZoom, 1.0f},
      {"IS_ABUSING_UNDER_SECONDS = 1.0", "IS_ABUSING_UNDER_SECONDS = 1.9", eOK, &GameData::m_AbuseWindowSeconds, 1.0f},
      {"SOLVE_CHARGE_MINUTES      = 1", "SOLVE_CHARGE_MINUTES = 1.5", eOK, &GameData::m_SolveChargeTicks, 1800.0f},
  };
  struct ByteCase {
    const char* line;
    const char* replaced;
    Result result;
    u8 GameData::*field;
    u8 expected;
  } const bytes[] = {
      {"ABUSE_OVER_CLICK         = 3", "ABUSE_OVER_CLICK = 1", eOK, &GameData::m_AbuseOverClick, 2},
      {"ABUSE_OVER_CLICK         = 3", "ABUSE_OVER_CLICK = 0", eOK, &GameData::m_AbuseOverClick, 2},
      {"ON_BUTTON_PARTICULE_INDEX = 3", "ON_BUTTON_PARTICULE_INDEX = 1", eOK, &GameData::m_ButtonParticuleIndex, 0},
      {"ON_BUTTON_PARTICULE_INDEX = 3", "ON_BUTTON_PARTICULE_INDEX = 4", eOK, &GameData::m_ButtonParticuleIndex, 3},
      {"ON_BUTTON_PARTICULE_INDEX = 3", "ON_BUTTON_PARTICULE_INDEX = 0", eFailed, nullptr, 0},
      {"ON_BUTTON_PARTICULE_INDEX = 3", "ON_BUTTON_PARTICULE_INDEX = 5", eFailed, nullptr, 0},
  };
  const std::filesystem::path folder = Data();
  auto start = [&folder](const char* line, const char* replaced, CSampleGame** out) {
    static std::string text;
    text = std::string(BuiltinMainText, BuiltinMainTextSize);
    const size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) text.replace(at, std::strlen(line), replaced);
    *out = new CSampleGame(folder, text.data(), static_cast<u32>(text.size()));
    return (*out)->Start();
  };
  for (const Case& c : floats) {
    SCOPED_TRACE(c.replaced);
    CSampleGame* game = nullptr;
    EXPECT_EQ(start(c.line, c.replaced, &game), c.result);
    EXPECT_EQ(game->World()->Data()->*c.field, c.expected);
    delete game;
  }
  for (const ByteCase& c : bytes) {
    SCOPED_TRACE(c.replaced);
    CSampleGame* game = nullptr;
    EXPECT_EQ(start(c.line, c.replaced, &game), c.result);
    if (c.field) {
      EXPECT_EQ(game->World()->Data()->*c.field, c.expected);
    }
    delete game;
  }
}

// Kinds outside the table are refused; the table the program fills decides
// which level kinds run.
TEST_F(StartupTest, UnknownKindsAreRefused) {
  auto construction = [](u32 level, u32 tooltip) {
    std::string b = Header();
    auto put = [&b](u32 v) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    put(250);
    put(1);
    put(level);
    put(2);
    put(0x2001);
    put(tooltip);
    b += std::string("\x01\x01", 2);
    return b;
  };
  struct Case {
    u32 level, tooltip;
    Result result;
  } const cases[] = {
      {0x4001, 0x2002, eOK},
      {0x4002, 0x2002, eFailed},  // a mini-game: no class in the table
      {0x4006, 0x2002, eFailed},
      {0x4001, 0x2003, eFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SCOPED_TRACE(c.tooltip);
    const std::string bytes = construction(c.level, c.tooltip);
    CSampleGame game(Data(Raw("_construct.raw"), &bytes));
    EXPECT_EQ(game.Start(), c.result);
  }
}

// A scene whose modes come back to one already reached: each mode's extra
// seconds are read once and the walk ends.
class CLoopingScene : public CCommonLevel, public CSearchModeBlocks {
 public:
  using CCommonLevel::CCommonLevel;
  i32 GetStartMode(u32) override { return eModeHidden; }
  i32 GetNextMode(u32, i32 mode) override { return mode == eModeHidden ? eModeCollection : eModeHidden; }
  void SetExtraSeconds(u32 param, i32 mode, i32 seconds) override {
    set.push_back({static_cast<i32>(param), mode, seconds});
  }
  static inline std::vector<std::vector<i32>> set;
};

CLevelBase* MakeLoopingScene(SharedInfos* shared, u16 index, CElementHost* host) {
  return new CLoopingScene(shared, index, host);
}

TEST_F(StartupTest, TimeAttackSettingsFollowEachModeOnce) {
  CLoopingScene::set.clear();
  CSampleGame game(Data());
  ASSERT_EQ(game.Start(MakeLoopingScene), eOK);
  // The first param of each of the two scenes; the key names the first level's.
  EXPECT_EQ(CLoopingScene::set, (std::vector<std::vector<i32>>{
                                    {0, eModeHidden, 30}, {0, eModeCollection, 0}, {0, eModeHidden, 0}, {0, eModeCollection, 0}}));
  EXPECT_FLOAT_EQ(game.World()->GetLevel(0)->GetParam(0)->m_ExtraZoom, 0.1f);
}

struct ChainCase {
  i32 start;
  std::vector<i32> next;  // next mode of modes 0 to 3
  std::vector<i32> chain;
};

class CChain : public CSearchModeBlocks {
 public:
  explicit CChain(const ChainCase& c) : m_Case(c) {}
  i32 GetStartMode(u32) override { return m_Case.start; }
  i32 GetNextMode(u32, i32 mode) override { return m_Case.next[mode]; }
  void SetExtraSeconds(u32, i32, i32) override {}

 private:
  const ChainCase& m_Case;
};

TEST(SearchModeChain, EndsAtAModeOutsideTheSearchOrAtOneReachedBefore) {
  const ChainCase cases[] = {
      {0, {1, 2, 3, 6}, {0, 1, 2, 3}},
      {2, {0, 0, 3, 2}, {2, 3}},
      {1, {1, 1, 1, 1}, {1}},
      {eModeStart, {0, 0, 0, 0}, {}},
      {-5, {0, 0, 0, 0}, {}},
      {3, {0, 0, 0, 7}, {3}},
  };
  for (const ChainCase& c : cases) {
    CChain blocks(c);
    i32 modes[4];
    const u32 n = SearchModeChain(&blocks, 0, modes);
    EXPECT_EQ(std::vector<i32>(modes, modes + n), c.chain) << c.start;
  }
}

// With the setting on, the builder's start of the sample logs every step
// of the sequence, in order.
TEST(StartupLog, StepsInOrder) {
  TempFolder tmp;
  const std::string log = tmp.File("log");
  const std::string command =
      "TRACER_WORLD_LOG=1 " + std::string(TRACER_SAMPLE_BUILDER) + " " + tmp.Path() + "sample 2>" + log;
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = tmp.Read("log");
  const char* const steps[] = {
      "CManagedWorld::Load 001",          "CManagedWorld::LoadExternalPacker 001",
      "CManagedWorld::LoadFont 002",      "CManagedWorld::LoadScreenshot 003",
      "CManagedWorld::LoadSoundsManager 004", "CManagedWorld::LoadMusicManager 005",
      "LoadConstructParam 006",           "CManagedWorld::LoadStringsManager 007",
      "PARAM_NAME_FACEBOOK_PLATFORM 008", "PARAM_NAME_ASK_RATING_PLATFORM 009",
      "CMenus 010",                       "CManagedWorld::LoadStringsManager 011",
      "CManagedWorld::LoadBrightnessManager 012", "CWebScoring 013",
      "PARAM_NAME_MORE_GAMES_PLATFORM 014", "CToolbar 015",
      "CBorders 016",                     "CHint 017",
      "CStars 018",                       "CBackground 019",
      "CParticules 020",                  "CFlashlight 021",
      "CBubbleText 022",                  "CTouchScreen 023",
      "CInertiaPosition 024",             "CInertiaPosition 025",
      "CScreenLayeredMenu 026",           "CScreenLayeredMenu 027",
      "CPopupText 028",                   "OnPrepareGame 029",
      "OnPrepareGame 030",                "OnPrepareGame 031",
      "OnPrepareGame 032",                "OnPrepareGame 033",
      "OnLoadProfile 034",                "eOK 035",
  };
  size_t at = 0;
  for (const char* step : steps) {
    const size_t found = text.find(std::string("# CHiddenObjectsWorld::Load - ") + step + "\n", at);
    ASSERT_NE(found, std::string::npos) << step << " after position " << at;
    at = found;
  }
  size_t prepare = text.find("# CHiddenObjectsWorld::Load - OnPrepareGame 029\n");
  for (int n = 1; n <= 11; ++n) {
    char line[64];
    std::snprintf(line, sizeof line, "# CHiddenObjectsWorld::OnPrepareGame %03d\n", n);
    const size_t found = text.find(line, prepare);
    ASSERT_NE(found, std::string::npos) << line;
    prepare = found;
  }
  EXPECT_LT(prepare, text.find("# CHiddenObjectsWorld::Load - OnPrepareGame 030\n"));
}

}  // namespace
}  // namespace world_test
