/*
 * Plays the sliding, match-3, jigsaw and shooting levels through the calls a running world makes,
 * and checks their help pages. A test builds a level file in memory, the common part followed by
 * the game's own part, and the fixture creates the level from the kind table and reads it. A game
 * test then places the board or sets the target shapes, starts play with SetMode, and mixes frames
 * with clicks or drags. Effects are read from the shared world: its call list for sounds, its hint
 * count for rewards. Saved states go into a second level read from the same bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "game/minigames/MiniGameJigsaw.h"
#include "game/minigames/MiniGameKinds.h"
#include "game/minigames/MiniGameMatch3.h"
#include "game/minigames/MiniGameShoot.h"
#include "game/minigames/MiniGameSliding.h"
#include "game/world/LevelKinds.h"
#include "tests/game/minigames/Match3Fixture.h"
#include "tests/game/minigames/SlidingSample.h"
#include "tests/game/world/LevelFile.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using world_test::ByteStream;
using world_test::CollectStream;

std::string ToString(const std::vector<u8>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The fixed seed makes shuffles and spawns come out the same on each run. With a frame factor of
// 1.0, one Frame takes one tick off a running charge.
struct MiniGameLevelTest : world_test::WorldFixture {
  MiniGameLevelTest() {
    world.m_LevelCount = 1;
    shared->m_FrameFactor = 1.0;
    RandomSeed(shared.get(), 7);
    data->m_SolveChargeTicks = data->m_SkipChargeTicks = 100;
    EXPECT_EQ(RegisterMiniGameKinds(kinds), eOK);
  }
  // A level of kind made through the table and read from bytes.
  CLevelBase* MakeLevel(u32 kind, const std::string& bytes, Result* read = nullptr) {
    CLevelBase* level = nullptr;
    // The new level's index is the current length of world.levels, so a level has to be appended
    // before the next one is made, or two would share an index.
    EXPECT_EQ(CreateLevelOfKind(kinds, shared.get(), kind, static_cast<u16>(world.levels.size()),
                                static_cast<CElementHost*>(&world), &level),
              eOK);
    if (!level) return nullptr;
    // Appended before the read, so the level stays in the world's list even when its bytes are
    // refused, and the caller gets a non-null level along with eFailed.
    world.levels.emplace_back(level);
    ByteStream in(bytes);
    const Result r = level->ReadRaw(&in.stream);
    // A caller that passes read judges the result itself; without it a refused file counts as a
    // test failure.
    if (read) *read = r;
    else EXPECT_EQ(r, eOK);
    return level;
  }
  std::string Saved(CLevelBase* level) {
    CollectStream out;
    EXPECT_EQ(level->SaveState(&out), eOK);
    return out.m_Bytes;
  }
  Result Load(CLevelBase* level, const std::string& bytes) {
    ByteStream in(bytes);
    return level->LoadState(&in.stream, 1);
  }
  // One frame of play as the world runs it.
  void Frame(CLevelBase* level) {
    // Completion is stepped before the update, so a board that finishes during Update is acted on
    // in the following frame. This is why the tests run some more frames once IsDone holds.
    level->StepCompletion();
    level->Update();
  }
  // A level read from its common part and the game's part.
  template <typename Part>
  CLevelBase* MakeGame(u32 kind, const Part& part, void (*write)(CByteWriter*, const Part&)) {
    CByteWriter out(false);
    write(&out, part);
    world_test::LevelContent content;
    // Three item kinds cover the indices the parts refer to: board item 1 in match-3 and jigsaw,
    // items 0 and 1 as shooting targets.
    content.itemKinds = {1, 1, 1};
    return MakeLevel(kind, world_test::LevelFile(content) + ToString(out.GetBytes()));
  }
  // The level saved, a fresh level of the same bytes loaded from it and
  // saved again: the same bytes; every cut of them refused.
  void ExpectStateRoundTrips(CLevelBase* level, CLevelBase* fresh) {
    // fresh has to be read from the same level file as level. Comparing bytes covers whatever
    // SaveState writes without naming a field here.
    const std::string saved = Saved(level);
    ASSERT_EQ(Load(fresh, saved), eOK);
    EXPECT_EQ(Saved(fresh), saved);
    for (size_t cut : {size_t{0}, saved.size() / 2, saved.size() - 1})
      EXPECT_EQ(Load(fresh, saved.substr(0, cut)), eFailed) << cut;
  }
  u32 Count(const std::string& call) const {
    // Whole strings are compared, so a count of "play 2" does not take in "play 20".
    return static_cast<u32>(std::count(world.calls.begin(), world.calls.end(), call));
  }

  CLevelKindTable kinds;
};

// ------------------------------------------------------------------ SLIDING

constexpr BoardPlacement kSlidingPlace = {100, 50, 10, 20};

// The same count goes into the common part and decides how many params are written after it, so
// the two parts agree.
std::string SlidingLevelBytes(u32 params = 1) {
  world_test::LevelContent content;
  content.itemKinds = {1, 1};
  content.params = params;
  SlidingLevelPart part;
  part.m_PictureItem = 0;
  part.m_BoardItem = 1;
  for (u32 i = 0; i < params; ++i) part.m_Params.push_back(sliding_test::TestParams());
  CByteWriter out(false);
  WriteSlidingPart(&out, part);
  return world_test::LevelFile(content) + ToString(out.GetBytes());
}

// Presses cell (x, y) of the placed board and drags by (dx, dy) in two moves.
void SlidingDrag(CLevelBase* level, u32 x, u32 y, f32 dx, f32 dy) {
  // The press lands on the centre of a cell 10 wide and 20 high: cell (2, 3) gives 100 + 20 + 5 =
  // 125 and 50 + 60 + 10 = 120.
  const f32 px = kSlidingPlace.m_Left + x * 10 + 5.0f, py = kSlidingPlace.m_Top + y * 20 + 10.0f;
  level->OnPointerDown(px, py);
  // The first move stops halfway, so the board sees the drag in two steps while the pointer is
  // still down, and the release comes where the second move ended.
  level->OnPointerMove(px + dx / 2, py + dy / 2, 0);
  level->OnPointerMove(px + dx, py + dy, 0);
  level->OnPointerUp(px + dx, py + dy);
}

// x and y are a cell, dx and dy are pixels: 15 across is one and a half cells, 50 down is two and
// a half.
struct SlidingMove {
  u32 x, y;
  f32 dx, dy;
};
// The known solution of the sample params.
constexpr SlidingMove kSlidingSolution[] = {{2, 3, 15, 0}, {2, 0, 0, 50}, {0, 1, 15, 0}, {1, 1, 10, 0}};

TEST_F(MiniGameLevelTest, SlidingIsSolvedThroughThePointerHandlersWithTheRewardOnce) {
  auto* level = static_cast<CMiniGameSliding*>(MakeLevel(eLevelSliding, SlidingLevelBytes()));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetKind(), u32{eLevelSliding});
  EXPECT_EQ(level->GetZoomMode(), 1u);
  EXPECT_TRUE(level->IsCameraFixed() && level->IsToolbarHidden() && level->IsHintDisabled());
  EXPECT_FALSE(level->IsHintEnabled());
  level->PlaceBoard(kSlidingPlace);
  // Both charges start from a value that is not the full period, so the 100 after SetMode can only
  // come from the restart.
  data->m_SolveCharge = data->m_SkipCharge = 3;
  ASSERT_EQ(level->SetMode(eModeStart), eOK);
  EXPECT_EQ(data->m_SolveCharge, 100.0f);  // a param starts both countdowns afresh
  EXPECT_TRUE(level->Model().IsButtonShown(eButtonSolveCharging));
  for (int i = 0; i < 3; ++i) Frame(level);
  EXPECT_EQ(data->m_SolveCharge, 97.0f);
  EXPECT_FALSE(level->Board().IsDone());

  // Sounds and hints from reading and starting the level are dropped, so the counts below belong
  // to the four drags.
  world.calls.clear();
  world.hints = 0;
  for (const SlidingMove& m : kSlidingSolution) SlidingDrag(level, m.x, m.y, m.dx, m.dy);
  EXPECT_TRUE(level->Board().m_bSolved);
  // The reward arrives with the winning drag itself: no frame has run since the first drag.
  EXPECT_EQ(world.hints, 3u);
  EXPECT_EQ(Count("play 7"), 4u);  // the move sound of every drag
  EXPECT_EQ(Count("play 8"), 1u);  // the win sound

  // The key pieces leave in 20 frames, then the param ends in the finished
  // mode with no second reward; the board takes no more drags.
  for (int i = 0; i < 30; ++i) Frame(level);
  EXPECT_TRUE(level->Board().IsDone());
  EXPECT_EQ(level->GetMode(), eModeArrows);
  // Cleared again, so one more move sound, win sound or reward call would leave an entry in the
  // list.
  world.calls.clear();
  SlidingDrag(level, 2, 2, 0, -20);
  for (int i = 0; i < 5; ++i) Frame(level);
  EXPECT_EQ(world.hints, 3u);
  EXPECT_TRUE(world.calls.empty());
}

TEST_F(MiniGameLevelTest, SlidingSavesAndLoadsByteForByte) {
  const std::string bytes = SlidingLevelBytes();
  auto* level = static_cast<CMiniGameSliding*>(MakeLevel(eLevelSliding, bytes));
  level->PlaceBoard(kSlidingPlace);
  ASSERT_EQ(level->SetMode(eModeStart), eOK);
  for (int i = 0; i < 4; ++i) Frame(level);
  SlidingDrag(level, 2, 3, 15, 0);
  SlidingDrag(level, 2, 0, 0, 50);
  // The state is taken with two of the four solving drags made, so the loaded board has to carry a
  // half-solved position.
  const std::string saved = Saved(level);

  auto* again = static_cast<CMiniGameSliding*>(MakeLevel(eLevelSliding, bytes));
  // Placed like the first level, because the later drags use the same pixel positions. This level
  // is never started with SetMode; what it plays on comes from the loaded state.
  again->PlaceBoard(kSlidingPlace);
  ASSERT_EQ(Load(again, saved), eOK);
  EXPECT_EQ(Saved(again), saved);
  EXPECT_EQ(again->Board().m_Cells.size(), 16u);
  // The loaded board plays on to the win.
  for (const SlidingMove& m : {kSlidingSolution[2], kSlidingSolution[3]}) SlidingDrag(again, m.x, m.y, m.dx, m.dy);
  EXPECT_TRUE(again->Board().m_bSolved);

  // Every cut of the saved state is refused.
  for (size_t cut : {size_t{0}, size_t{10}, saved.size() / 2, saved.size() - 1})
    EXPECT_EQ(Load(again, saved.substr(0, cut)), eFailed) << cut;
}

TEST_F(MiniGameLevelTest, SlidingLevelFilesThatCannotBePlayedAreRefused) {
  const std::string bytes = SlidingLevelBytes();
  Result r = eOK;
  for (size_t cut : {bytes.size() - 1, bytes.size() - 40}) {
    // The result is taken through r, because a refusal is what is wanted here and MakeLevel would
    // otherwise report it as a failure.
    MakeLevel(eLevelSliding, bytes.substr(0, cut), &r);
    EXPECT_EQ(r, eFailed) << cut;
  }
}

// ------------------------------------------------------------------- MATCH3

TEST_F(MiniGameLevelTest, Match3IsWonByOneSwapOfClicksWithTheRewardOnce) {
  Match3LevelPart part;
  part.m_BoardItem = 1;
  part.m_Params = {minigame_test::Match3TestParams(5, 5, eMatch3OptionSwap)};
  part.m_Params[0].m_TargetScore = 30;  // the three gems of one run
  auto* level = static_cast<CMiniGameMatch3*>(MakeGame(eLevelMatch3, part, &WriteMatch3Part));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetTutorialIndex(), 7u);
  level->PlaceBoard({200, 100, 10, 10});
  ASSERT_EQ(level->SetMode(eModeStart), eOK);
  for (int i = 0; i < 3; ++i) Frame(level);
  CMatch3Board& board = level->Board();
  // Letters stand for gem kinds, a for 0. No line holds a run of three yet. Swapping columns 2 and
  // 3 of the top row turns aabac into aaabc, which makes the one run that is worth the 30 points.
  const char* rows[] = {"aabac", "cdcda", "bcdcb", "dbabd", "cdcda"};
  for (u32 i = 0; i < 25; ++i) {
    // Each cell is reset first, so nothing from the board that SetMode dealt is left in the fields
    // not set here.
    board.m_Cells[i] = Match3Cell{};
    board.m_Cells[i].m_Kind = static_cast<u16>(rows[i / 5][i % 5] - 'a');
    board.m_Cells[i].m_State = eGemPresent;
  }
  // The cells were replaced by hand, so the board's phase is set to match a board at rest, ready
  // for the clicks.
  board.m_BoardState = eMatch3Idle;
  world.hints = 0;
  // With cells 10 wide from 200 on, x = 225 is column 2 and x = 235 is column 3. A click that only
  // selects answers eFailed; eOK means that a move was made.
  EXPECT_EQ(level->OnClick(200 + 25, 105), eFailed);  // selects
  EXPECT_EQ(level->OnClick(200 + 35, 105), eOK);      // the swap: a run of three
  // The cap of 300 frames turns a board that never finishes into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 300 && !board.IsDone(); ++i) Frame(level);
  EXPECT_TRUE(board.IsDone());
  // These frames let the completion flow run and would bring out a second reward.
  for (int i = 0; i < 10; ++i) Frame(level);
  EXPECT_EQ(world.hints, 2u);
  EXPECT_EQ(Count("play 2"), 1u);  // the win sound
  EXPECT_EQ(level->GetMode(), eModeArrows);

  auto* fresh = static_cast<CMiniGameMatch3*>(MakeGame(eLevelMatch3, part, &WriteMatch3Part));
  fresh->PlaceBoard({200, 100, 10, 10});
  // The state that goes round here is that of a won game; the jigsaw test does the same in the
  // middle of play.
  ExpectStateRoundTrips(level, fresh);
}

// ------------------------------------------------------------------- JIGSAW

TEST_F(MiniGameLevelTest, JigsawIsWonByFlippingEveryPieceBackWithTheRewardOnce) {
  JigsawLevelPart part;
  part.m_BoardItem = 1;
  JigsawParams p;
  p.m_BoardColumns = p.m_BoardRows = 3;
  // One mask entry per column, and below one per row, for the 3 by 3 board.
  p.m_ColumnMask.assign(3, 0);
  p.m_RowMask.assign(3, 0);
  p.m_Options = eJigsawFlip;
  p.m_ShuffleMoves = 4;
  p.m_MoveSound = 1;
  p.m_WinSound = 2;
  p.m_HintReward = 5;
  part.m_Params = {p};
  auto* level = static_cast<CMiniGameJigsaw*>(MakeGame(eLevelJigsaw, part, &WriteJigsawPart));
  ASSERT_NE(level, nullptr);
  level->PlaceBoard({300, 200, 10, 10});
  ASSERT_EQ(level->SetMode(eModeStart), eOK);
  for (int i = 0; i < 3; ++i) Frame(level);
  CJigsawBoard& board = level->Board();
  ASSERT_TRUE(board.IsFlipActive());
  // The round trip is made before the first click, while the shuffled pieces are still flipped.
  auto* fresh = static_cast<CMiniGameJigsaw*>(MakeGame(eLevelJigsaw, part, &WriteJigsawPart));
  fresh->PlaceBoard({300, 200, 10, 10});
  ExpectStateRoundTrips(level, fresh);

  world.hints = 0;
  // Counts the clicks made, so that a shuffle that flipped nothing cannot pass by leaving the loop
  // with nothing to do.
  u32 flipped = 0;
  for (u32 i = 0; i < 9; ++i) {
    if (!board.m_Cells[i].m_bFlipped) continue;
    ++flipped;
    // Piece i sits at column i % 3 and row i / 3, and the click goes to its centre: piece 5 is at
    // (325, 215). Each flipped piece is clicked once, so a click has to turn back that piece
    // alone.
    EXPECT_EQ(level->OnClick(300 + (i % 3) * 10 + 5.0f, 200 + (i / 3) * 10 + 5.0f), eOK)
        << i << " anim " << board.m_AnimKind << " solved " << int(board.m_bSolved) << " over " << board.IsLevelOver();
    // Gives the flip time to play out before the next piece is clicked.
    for (int f = 0; f < 20; ++f) Frame(level);
  }
  EXPECT_GT(flipped, 0u) << "the shuffle leaves the board unsolved";
  EXPECT_TRUE(board.IsDone());
  for (int i = 0; i < 10; ++i) Frame(level);
  EXPECT_EQ(world.hints, 5u);
  EXPECT_EQ(Count("play 2"), 1u);
}

// -------------------------------------------------------------------- SHOOT

TEST_F(MiniGameLevelTest, ShootIsWonByClicksOnShownTargetsWithTheRewardOnce) {
  ShootLevelPart part;
  part.m_Targets = {{0, 1, {}}, {1, 1, {}}};
  part.m_Centres = {{100, 100, 0}, {300, 100, 0}};
  ShootParams p;
  // A hit is worth 10 and an escape 0, so the score never falls and the fourth hit reaches 40.
  p.m_TargetScore = 40;
  p.m_FailLimit = -1000;
  p.m_ClickSound = 1;
  p.m_MissSound = 2;
  p.m_WinSound = 3;
  p.m_HintReward = 4;
  // A delay of 1 is 30 ticks, and a count bound of 3 gives 0 to 2 targets a spawn, which is as
  // many as the level has.
  p.m_SpawnDelayMin = p.m_SpawnDelayMax = 1;
  p.m_SpawnCountBound = 3;
  p.m_ShowTimeMin = 2;
  p.m_ShowTimeMax = 3;
  p.m_Kinds = {{0, 10, 1, 20, 0, 0, 0, {}}};
  // One entry per target, naming its kind; both use the single kind above.
  p.m_KindMap = {0, 0};
  part.m_Params = {p};
  auto* level = static_cast<CMiniGameShoot*>(MakeGame(eLevelShoot, part, &WriteShootPart));
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->IsTutorialAlwaysShown());
  EXPECT_EQ(level->LastHelpPage(), 30);  // no kind is described
  // The finder agrees to every point, so the shapes set below decide what is hit: their centre is
  // 100 away from the click and their radius is 150.
  level->SetHitFinder([](void*, u32, f32, f32) { return true; }, nullptr);
  // The shapes the mesh would give: both targets under a click at (100, 100).
  for (u32 t = 0; t < 2; ++t) level->Gallery().SetTargetShape(t, {200, 100, 0}, 150);
  ASSERT_EQ(level->SetMode(eModeStart), eOK);
  world.hints = 0;
  CShootGallery& gallery = level->Gallery();
  // A target is shown for two seconds, 60 ticks, so it meets several of the clicks made every
  // tenth frame. The cap keeps a game that never ends from hanging the test.
  for (int i = 0; i < 3000 && !gallery.IsDone(); ++i) {
    Frame(level);
    if (i % 10 == 0) level->OnClick(100, 100);
  }
  EXPECT_TRUE(gallery.IsDone());
  EXPECT_GE(gallery.m_Score, 40);
  for (int i = 0; i < 100; ++i) Frame(level);
  EXPECT_EQ(world.hints, 4u);
  EXPECT_EQ(Count("play 3"), 1u);

  auto* fresh = static_cast<CMiniGameShoot*>(MakeGame(eLevelShoot, part, &WriteShootPart));
  ExpectStateRoundTrips(level, fresh);
}

}  // namespace

// ---------------------------------------------------------------- help pages

namespace help_test {

// hole is a piece index, 8 being the last piece of the 3 by 3 board, or -1 for a board without
// one.
JigsawParams Jigsaw(u16 options, i16 hole) {
  JigsawParams p;
  p.m_BoardColumns = p.m_BoardRows = 3;
  p.m_ColumnMask.assign(3, 0);
  p.m_RowMask.assign(3, 0);
  p.m_HolePiece = hole;
  p.m_Options = options;
  p.m_ShuffleMoves = 5;
  p.m_HintReward = 5;
  return p;
}

ShootLevelPart Shoot() {
  ShootLevelPart part;
  part.m_Targets = {{0, 1, {}}};
  part.m_Centres = {{100, 100, 0}};
  ShootParams p;
  p.m_TargetScore = 40;
  // The bonus comes back as the first value on the SOLVE page of the help test.
  p.m_SolveBonus = 25;
  p.m_FailLimit = -100;
  p.m_SpawnDelayMin = p.m_SpawnDelayMax = 1;
  p.m_SpawnCountBound = 2;
  p.m_ShowTimeMin = 1;
  p.m_ShowTimeMax = 2;
  // The second kind is described: a hit is worth -20, an escape 5.
  p.m_Kinds = {{0, 10, 1, 20, 0, 0, 0, {}}, {5, -20, 1, 20, 0, 0, 0, {77, 0, 0, 0}}};
  p.m_KindMap = {1};
  part.m_Params = {p};
  return part;
}

}  // namespace help_test

// The pages a help walk shows, from the first on.
std::vector<i32> HelpWalk(CLevelBase* level, GameData* data) {
  std::vector<i32> pages;
  // The current page is read from data after each call. The walk ends when NextHelpPage fails, and
  // the limit of 30 steps makes a walk that goes round in circles show up as a list that is too
  // long.
  level->OpenHelp(nullptr, 0);
  pages.push_back(data->m_HelpPage);
  for (int i = 0; i < 30 && Succeeded(level->NextHelpPage()); ++i) pages.push_back(data->m_HelpPage);
  return pages;
}

TEST_F(MiniGameLevelTest, HelpWalksShowThePagesOfTheParamsOptions) {
  struct Case {
    u32 kind;
    // options and hole matter to the match-3 and jigsaw cases; the other two kinds build their
    // level without them.
    u16 options;
    i16 hole;
    std::vector<i32> pages;
  };
  // The pages between the first one and the shared tail follow the options. In match-3, swap
  // brings 41 and shift 42, but with one cell added 43 stands in for 42. In the jigsaw, slide with
  // a hole brings 17, while line shift and slide without a hole bring 18 alone.
  const Case cases[] = {
      {eLevelMatch3, eMatch3OptionSwap, -1, {38, 41, 44, 45, 46}},
      {eLevelMatch3, eMatch3OptionShift, -1, {38, 42, 44, 45, 46}},
      {eLevelMatch3, eMatch3OptionShift | eMatch3OptionOneCell | eMatch3OptionSwap, -1, {38, 41, 43, 44, 45, 46}},
      {eLevelJigsaw, eJigsawSwap | eJigsawTurn, -1, {14, 16, 19, 21, 22, 23}},
      {eLevelJigsaw, eJigsawSlide | eJigsawAcross | eJigsawDown, 8, {14, 17, 21, 22, 23}},
      {eLevelJigsaw, eJigsawLineShift | eJigsawSlide | eJigsawAcross | eJigsawDown, -1, {14, 18, 21, 22, 23}},
      {eLevelJigsaw, eJigsawFlip, -1, {14, 20, 21, 22, 23}},
      {eLevelShoot, 0, -1, {24, 27, 28, 29, 30, 31}},
      {eLevelSliding, 0, -1, {31, 33, 34, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.kind << " " << c.options);
    CLevelBase* level = nullptr;
    if (c.kind == eLevelMatch3) {
      Match3LevelPart part;
      part.m_BoardItem = 1;
      part.m_Params = {minigame_test::Match3TestParams(5, 5, static_cast<u8>(c.options))};
      level = MakeGame(eLevelMatch3, part, &WriteMatch3Part);
    } else if (c.kind == eLevelJigsaw) {
      JigsawLevelPart part;
      part.m_BoardItem = 1;
      part.m_Params = {help_test::Jigsaw(c.options, c.hole)};
      level = MakeGame(eLevelJigsaw, part, &WriteJigsawPart);
    } else if (c.kind == eLevelShoot) {
      level = MakeGame(eLevelShoot, help_test::Shoot(), &WriteShootPart);
    } else {
      level = MakeLevel(eLevelSliding, SlidingLevelBytes());
    }
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(HelpWalk(level, data), c.pages);
  }
}

TEST_F(MiniGameLevelTest, HelpPagesNameTheirEntryPictureAndValues) {
  // 1800 ticks are a minute at 30 ticks a second: 5417 / 1800 gives 3, and the 17 ticks left over
  // must not show.
  data->m_SolveChargeTicks = 3 * 1800 + 17;  // whole minutes, truncated
  data->m_SkipChargeTicks = 5 * 1800;
  Match3LevelPart match3;
  match3.m_BoardItem = 1;
  match3.m_Params = {minigame_test::Match3TestParams(5, 5, eMatch3OptionSwap)};
  auto* m = static_cast<CMiniGameLevel*>(MakeGame(eLevelMatch3, match3, &WriteMatch3Part));
  JigsawLevelPart jigsaw;
  jigsaw.m_BoardItem = 1;
  jigsaw.m_Params = {help_test::Jigsaw(eJigsawSwap | eJigsawTurn, -1)};
  auto* j = static_cast<CMiniGameLevel*>(MakeGame(eLevelJigsaw, jigsaw, &WriteJigsawPart));
  auto* s = static_cast<CMiniGameLevel*>(MakeGame(eLevelShoot, help_test::Shoot(), &WriteShootPart));
  auto* l = static_cast<CMiniGameLevel*>(MakeLevel(eLevelSliding, SlidingLevelBytes()));
  ASSERT_TRUE(m && j && s && l);
  struct Case {
    CMiniGameLevel* level;
    i32 page;
    i32 entry;
    u32 picture;
    i32 button;  // the button drawn, or for a kind's page its text id
    std::vector<i32> values;
  };
  // The entry is the page plus an offset that belongs to the game: 2 in match-3 (38 to 40), 4 in
  // the other three (14 to 18). The page of a described kind has no entry, -1, and the page after
  // the kinds has entry 1.
  const Case cases[] = {
      {m, 38, 40, eHelpReward, 0, {2, 9}},  // the reward and the hint maximum
      {m, 41, 43, eHelpButton, 18, {}},
      {m, 45, 47, eHelpButton, 15, {3}},  // SOLVE minutes
      {m, 46, 48, eHelpButton, 16, {5}},  // SKIP minutes
      {j, 14, 18, eHelpReward, 0, {5, 9}},
      {j, 19, 23, eHelpButton, 19, {}},
      {j, 23, 27, eHelpButton, 16, {5}},
      {l, 31, 35, eHelpReward, 0, {3, 9}},
      {l, 34, 38, eHelpButton, 15, {3}},
      {s, 27, 31, eHelpButton, 14, {}},
      {s, 28, 32, eHelpButton, 15, {25, 3}},  // the bonus first
      {s, 30, -1, eHelpOwn, 77, {20, 5}},     // the described kind: |hit| and |escape|
      {s, 31, 1, eHelpPlain, 0, {}},          // after the kinds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const HelpPage page = c.level->DescribeHelpPage(c.page);
    EXPECT_EQ(page.m_Entry, c.entry);
    EXPECT_EQ(page.m_Picture, c.picture);
    // The other pictures draw no button, so the 0 in their rows is not compared.
    if (c.picture == eHelpButton || c.picture == eHelpOwn) {
      EXPECT_EQ(page.m_Button, c.button);
    }
    // Only the first m_ValueCount values are taken, which also checks the count itself through the
    // length of the vector.
    EXPECT_EQ(std::vector<i32>(page.m_Values, page.m_Values + page.m_ValueCount), c.values);
  }
}
