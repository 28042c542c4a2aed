// The sample game played as a player plays it, by mouse messages only, one
// frame at a time at the frame factor 1 and from a fixed seed, over the real
// world with the program's level kinds: the logos, the main menu, a new
// story game, the attic won by clicking each thing and then each gem into
// its case, a series of wrong clicks in the garden that starts the penalty
// and its end, a hint from the menubar's gauge, the garden won and its quiz
// answered wrongly then rightly, and on into the mini-games. A second road
// quits the attic halfway through the pause menu and continues it from the
// main menu with the things found still found.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "engine/3d/ClickableElement.h"
#include "engine/core/Random.h"
#include "game/interface/Hint.h"
#include "game/interface/Toolbar.h"
#include "game/interface/UiServices.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/LevelTypes.h"
#include "game/world/ObjectListTooltip.h"
#include "tests/app/playthrough/MiniGameSolvers.h"
#include "tests/app/playthrough/SceneTargets.h"
#include "tests/game/world/WorldFlowFixture.h"

namespace world_test {
namespace {

constexpr u32 kSeed = 20261219;
constexpr int kStepLimit = 1200;   // frames any one milestone may take
constexpr int kSettleFrames = 30;  // a find's fades and flights run down
constexpr u32 kMiniGameKinds[] = {eLevelMatch3, eLevelSliding, eLevelShoot, eLevelJigsaw};  // in the story's order
// Frames a mini-game may take to its win: the gallery, whose targets come
// from the clock-seeded draws of the level, may need a second round.
constexpr int kMiniGameFrames = 9000;
constexpr int kReadyFrames = 10;   // frames of play before a scene is ready for clicks
constexpr u32 kGemCase = 0;        // the attic's object-list tooltip
// The main menu's play item, and the play dialog's new and continued story.
constexpr u32 kItemPlay = 0, kItemNewStory = 8, kItemContinueStory = 9;
constexpr u32 kItemQuit = 13;      // of the pause menu
constexpr u32 kMenubarPause = 4;   // the menubar's pause button
// Where the quiz of two columns writes its answers: the height of each
// position's line on the screen, and its column (odd positions right).
constexpr f32 kAnswerLines[kQuizAnswers] = {0.421875f, 0.296875f, 0.671875f, 0.546875f};

struct PlayThrough : WorldFlowFixture {
  void StartSeeded() {
    Start();
    RandomSeed(s, kSeed);
  }

  CHiddenObjectsScene* Scene() {
    return dynamic_cast<CHiddenObjectsScene*>(w->GetLevel(static_cast<u32>(w->GetCurrentLevel())));
  }
  bool InPlay() const { return w->GetScreenState() == eScreenPlay && w->GetPendingScreenState() == 0; }
  // Play with nothing moving: no level or tooltip step running, the
  // screen's fade over.
  bool Settled() const {
    return InPlay() && w->GetLevelBusy() == 0 && w->GetTooltipBusy() == 0 && ServiceScreenshotAlpha(s) <= 0.0f;
  }

  // One step as a player takes it: every tenth frame a text is paged, or the
  // goal picture put away, with the next button and a help page closed; any
  // other frame just runs.
  void Step() {
    const i32 state = w->GetScreenState();
    const bool popup = state == eScreenLevelText || state == eScreenMessage || state == eScreenObjective ||
                       state == eScreenOutroText || state == eScreenPreview;
    if ((popup || state == eScreenHelp) && w->GetPendingScreenState() == 0 && ++steps % 10 == 0)
      ClickNav(popup ? eNavNext : eNavClose);
    else
      Frame();
    visited.insert(w->GetScreenState());
  }
  bool StepUntil(const std::function<bool()>& reached, int limit = kStepLimit) {
    for (int i = 0; i < limit && !reached(); ++i) Step();
    return reached();
  }
  bool StepUntilState(i32 state) {
    return StepUntil([&] { return w->GetScreenState() == state && w->GetPendingScreenState() == 0; });
  }
  // Play on that level in that mode, ready for clicks, for a few frames
  // running (a help page opens over play on its first frames).
  bool StepIntoScene(i32 level, i32 mode) {
    int ready = 0;
    return StepUntil([&] {
      CHiddenObjectsScene* scene = Scene();
      const bool now = w->GetCurrentLevel() == level && scene && Settled() && scene->GetMode() == mode &&
                       !(scene->HasSweep() && scene->GetSweepClock() > 0);
      ready = now ? ready + 1 : 0;
      return ready > kReadyFrames;
    });
  }
  void Settle() {
    for (int i = 0; i < kSettleFrames; ++i) Step();
    StepUntil([&] { return Settled(); });
  }

  // A point inside a container: the middle of the grid points it is hit at.
  bool PointOn(C3DContainer* target, f32* x, f32* y) {
    f32 sx = 0, sy = 0;
    int n = 0;
    for (f32 py = 2; py < s->m_VirtualHeight; py += 4)
      for (f32 px = 2; px < s->m_VirtualWidth; px += 4)
        if (const f32 p[2] = {px, py}; target->HitTest(p)) sx += px, sy += py, ++n;
    if (n == 0) return false;
    *x = sx / static_cast<f32>(n);
    *y = sy / static_cast<f32>(n);
    return true;
  }

  // Each listed thing of the scene's current mode clicked where it is hit
  // alone: the toolbar's count falls by one, the thing fades out and is
  // gone once the fade is over. The objects found, in order.
  std::vector<u32> FindAll(size_t most = 99) {
    std::vector<u32> found;
    CHiddenObjectsScene* scene = Scene();
    const i32 mode = scene->GetMode();
    u32 object = 0;
    f32 x = 0, y = 0;
    while (found.size() < most && scene->GetMode() == mode && scene_targets::FindTarget(w, scene, &object, &x, &y)) {
      SCOPED_TRACE(object);
      const u32 total = w->GetToolbar()->GetItemTotal();
      ClickAt(x, y);
      const ElementItem* it = scene->GetItem(object);
      EXPECT_TRUE(it->m_Flags & eItemPending) << "found";
      EXPECT_TRUE(it->m_Flags & eItemFadingOut) << "fading";
      EXPECT_EQ(w->GetToolbar()->GetItemTotal(), total - 1);
      Settle();
      EXPECT_FALSE(it->m_Flags & (eItemVisible | eItemFadingOut)) << "faded out";
      found.push_back(object);
    }
    return found;
  }

  // Wrong clicks on an empty point of the scene until the penalty starts;
  // the clicks it took.
  int ClickWrongUntilPenalty() {
    f32 x = 0, y = 0;
    EXPECT_TRUE(scene_targets::FindMiss(w, Scene(), &x, &y));
    int clicks = 0;
    while (clicks < 20 && w->GetScreenState() != eScreenAbuse) {
      ClickAt(x, y);
      ++clicks;
    }
    return clicks;
  }

  // The answer at that position of the quiz clicked, then the next button.
  void Answer(u32 position) {
    const f32 quarter = static_cast<f32>(s->m_VirtualWidth / 4);
    const f32 x = s->m_VirtualWidth / 2.0f + (position % 2 ? quarter : -quarter);
    ClickAt(x, s->m_VirtualHeight * kAnswerLines[position] + 4);
    ClickNav(eNavNext);
  }
  // The position of the first answer shown that is (or is not) the right one.
  u32 AnswerPosition(bool right) {
    CHiddenObjectsScene* scene = Scene();
    const SceneParam* p = scene->CurrentSceneParam();
    for (u32 pos = 0; pos < kQuizAnswers; ++pos) {
      const QuizAnswer& a = p->m_Answers[scene->GetQuizOrder()[pos]];
      if (a.m_Text != -1 && (a.m_bRight != 0) == right) return pos;
    }
    ADD_FAILURE() << "no such answer";
    return 0;
  }

  int steps = 0;
  std::set<i32> visited;
};

TEST_F(PlayThrough, FromTheLogosThroughEveryLevel) {
  StartSeeded();
  // The logos, then the main menu.
  ASSERT_TRUE(StepUntilState(eScreenMainMenu));
  EXPECT_TRUE(visited.count(eScreenLogo2) || visited.count(eScreenLogo3) || visited.count(eScreenLogo4));
  EXPECT_EQ(w->Data()->m_GameMode, eGameNone);

  // A new story game from the play dialog, its entry texts and help page.
  Click(kItemPlay);
  Click(kItemNewStory);
  EXPECT_EQ(w->Data()->m_GameMode, eGameNormal);
  ASSERT_TRUE(StepIntoScene(0, eModeHidden));
  EXPECT_TRUE(visited.count(eScreenLevelText));

  // The attic: its twelve things, then its four gems into the case.
  EXPECT_EQ(FindAll().size(), 12u);
  ASSERT_TRUE(StepIntoScene(0, eModeCollection));
  auto* gemCase = dynamic_cast<CObjectListTooltip*>(w->GetTooltip(kGemCase));
  ASSERT_NE(gemCase, nullptr);
  EXPECT_FALSE(gemCase->IsDone());
  EXPECT_EQ(FindAll().size(), 4u);
  for (u32 k = 0; k < gemCase->GetEntryCount(); ++k)
    EXPECT_TRUE(gemCase->GetItem(gemCase->ListEntry(k)->m_Item)->m_Flags & eItemPending) << "gem " << k << " in its slot";

  // The garden, the case full. Wrong clicks start the penalty, which shows
  // for its seconds and ends back in play; they found nothing.
  ASSERT_TRUE(StepIntoScene(1, eModeHidden));
  EXPECT_TRUE(gemCase->IsDone());
  CHiddenObjectsScene* garden = Scene();
  const int clicks = ClickWrongUntilPenalty();
  ASSERT_EQ(w->GetScreenState(), eScreenAbuse);
  EXPECT_GE(clicks, 2) << "a series";
  EXPECT_LE(clicks, w->Data()->m_AbuseOverClick);
  int penalty = 0;
  for (; penalty < kStepLimit && w->GetScreenState() == eScreenAbuse; ++penalty) Frame();
  EXPECT_NEAR(penalty, w->Data()->m_AbuseSecondsShowed * 30.0f, 2.0f);
  ASSERT_TRUE(StepUntilState(eScreenPlay));
  EXPECT_EQ(w->GetToolbar()->GetItemTotal(), 12u);

  // A hint once the gauge is full: the pointer turns at a thing still listed.
  CHint* hint = w->GetHint();
  ASSERT_TRUE(StepUntil([&] { return hint->m_Frame == kHintFullFrame; }));
  const u16 hints = hint->m_Count;
  ClickAt(hint->m_GaugePosition.x, hint->m_GaugePosition.y);
  EXPECT_EQ(hint->m_Count, hints - 1);
  EXPECT_NE(hint->m_PointerState, eHintPointerOff);
  bool pointsAtOne = false;
  for (u32 i = 0; i < garden->GetItemCount(); ++i) {
    const ElementItem* it = garden->GetItem(i);
    pointsAtOne |= it->m_ObjectKind == eModeHidden && !(it->m_Flags & eItemPending) &&
                   it->m_Centre[0] == hint->m_PointerPosition.x && it->m_Centre[1] == hint->m_PointerPosition.y;
  }
  EXPECT_TRUE(pointsAtOne);

  // The garden's twelve things, then its quiz: a wrong answer keeps the
  // quiz, the right one leads on.
  Settle();
  EXPECT_EQ(FindAll().size(), 12u);
  ASSERT_TRUE(StepIntoScene(1, eModeQuizz));
  ASSERT_TRUE(StepUntil([&] { return Settled() && garden->GetQuizFade() >= 1.0f; }));
  visited.clear();
  Answer(AnswerPosition(false));
  // Its text is paged, and the quiz is back.
  ASSERT_TRUE(StepUntil([&] { return visited.count(eScreenMessage) && Settled() && garden->GetQuizFade() >= 1.0f; }));
  EXPECT_EQ(w->GetCurrentLevel(), 1);
  EXPECT_EQ(garden->GetMode(), eModeQuizz);
  Answer(AnswerPosition(true));

  // The four mini-games, each won in play and followed by the next level.
  for (u32 level = kSampleFirstMiniGame; level < w->GetLevelCount(); ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(StepUntil([&] { return w->GetCurrentLevel() == static_cast<i32>(level) && Settled(); }));
    ASSERT_EQ(w->GetLevel(level)->GetKind(), kMiniGameKinds[level - kSampleFirstMiniGame]);
    ASSERT_TRUE(SolveMiniGame(*this, kMiniGameFrames));
  }

  // The last one completes the game: the outro slides in, and its close
  // button leads to the main menu with the story's record finished.
  visited.clear();
  ASSERT_TRUE(StepUntilState(eScreenOutroMenu));
  EXPECT_TRUE(visited.count(eScreenCompleted) && visited.count(eScreenOutroIn));
  EXPECT_TRUE(visited.count(eScreenPreview)) << "the solved picture puzzle shows its goal picture first";
  ClickNav(eNavClose);
  ASSERT_TRUE(StepUntilState(eScreenMainMenu));
  const i32 slot = w->GetProfileSlot();
  MenuRecord record{};
  ASSERT_TRUE(w->GetRecord(eGameNormal, slot, &record));
  EXPECT_TRUE(record.m_bFinished);
  EXPECT_TRUE(record.m_bStampValid);

  // Saved: the game started again reads the record finished.
  Stop();
  StartSeeded();
  ASSERT_TRUE(StepUntilState(eScreenMainMenu));
  record = {};
  ASSERT_TRUE(w->GetRecord(eGameNormal, slot, &record));
  EXPECT_TRUE(record.m_bUsed);
  EXPECT_TRUE(record.m_bFinished);
}

// Halfway through the attic the pause menu quits to the main menu; the
// story continued from the play dialog comes back to the attic with the
// things found still found and off the toolbar, and the rest still to find.
TEST_F(PlayThrough, QuitHalfwayAndContinueAtTheSamePlace) {
  StartSeeded();
  ASSERT_TRUE(StepUntilState(eScreenMainMenu));
  Click(kItemPlay);
  Click(kItemNewStory);
  ASSERT_TRUE(StepIntoScene(0, eModeHidden));
  const std::vector<u32> found = FindAll(5);
  ASSERT_EQ(found.size(), 5u);
  const u32 left = w->GetToolbar()->GetItemTotal();

  f32 x = 0, y = 0;
  ASSERT_TRUE(PointOn(w->GetToolbar()->GetButtons()->FindById(kMenubarPause), &x, &y));
  ClickAt(x, y);
  ASSERT_TRUE(StepUntilState(eScreenPause));
  Click(kItemQuit);
  ASSERT_TRUE(StepUntilState(eScreenMainMenu));

  // The play dialog offers the story to continue.
  Click(kItemPlay);
  Click(kItemContinueStory);
  ASSERT_TRUE(StepIntoScene(0, eModeHidden));
  CHiddenObjectsScene* attic = Scene();
  for (u32 object : found) {
    SCOPED_TRACE(object);
    EXPECT_TRUE(attic->GetItem(object)->m_Flags & eItemPending);
    EXPECT_FALSE(attic->GetItem(object)->m_Flags & eItemVisible);
  }
  EXPECT_EQ(w->GetToolbar()->GetItemTotal(), left);
  EXPECT_EQ(FindAll().size(), 12u - found.size()) << "the rest are found where they were";
  ASSERT_TRUE(StepIntoScene(0, eModeCollection));
}

}  // namespace
}  // namespace world_test
