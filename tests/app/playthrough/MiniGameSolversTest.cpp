// Each of the sample game's four mini-game levels, entered from a new game
// and played through the world's pointer messages alone, is won by play:
// not skipped, nor helped by SOLVE.
#include "game/minigames/MiniGameJigsaw.h"
#include "game/minigames/MiniGameLevel.h"
#include "game/minigames/MiniGameMatch3.h"
#include "game/minigames/MiniGameShoot.h"
#include "game/minigames/MiniGameSliding.h"
#include "game/world/LevelTypes.h"
#include "tests/app/playthrough/MiniGameSolvers.h"

namespace world_test {
namespace {

using MiniGameSolvers = WorldFlowFixture;

// Whether the level's board was won by play.
bool WonByPlay(CLevelBase* level) {
  switch (level->GetKind()) {
    case eLevelMatch3: {
      const CMatch3Board& b = static_cast<CMiniGameMatch3*>(level)->Board();
      return b.IsDone() && b.m_Score >= b.Params().m_TargetScore;
    }
    case eLevelSliding: {
      const CSlidingBoard& b = static_cast<CMiniGameSliding*>(level)->Board();
      return b.IsDone() && b.m_bSolved && !b.m_bSolveUsed;
    }
    case eLevelShoot: {
      const CShootGallery& g = static_cast<CMiniGameShoot*>(level)->Gallery();
      return g.IsDone() && g.m_Score >= g.Params().m_TargetScore;
    }
    case eLevelJigsaw: {
      CJigsawBoard& b = static_cast<CMiniGameJigsaw*>(level)->Board();
      return b.IsDone() && b.IsSolved();
    }
    default: return false;
  }
}

TEST_F(MiniGameSolvers, EachMiniGameOfTheSampleIsWonThroughThePointer) {
  const u32 kinds[] = {eLevelMatch3, eLevelSliding, eLevelShoot, eLevelJigsaw};
  for (u32 k = 0; k < std::size(kinds); ++k) {
    const u32 index = kSampleFirstMiniGame + k;
    SCOPED_TRACE(index);
    Start();
    ASSERT_TRUE(RunUntil(eScreenMainMenu));
    ASSERT_EQ(w->StartNewGame(eGameNormal), eOK);
    w->RequestLevel(static_cast<i32>(index));
    ASSERT_TRUE(PlayUntilPlay());
    ASSERT_EQ(w->GetCurrentLevel(), static_cast<i32>(index));
    CLevelBase* level = w->GetLevel(index);
    ASSERT_EQ(level->GetKind(), kinds[k]);
    EXPECT_FALSE(WonByPlay(level));
    // A grid sits where the scene's picture of it is drawn: play moved the
    // scene right of the menubar after the board was placed.
    if (auto* grid = dynamic_cast<CMiniGameLevel*>(level); grid && kinds[k] != eLevelShoot) {
      Frame();
      const BoardPlacement& p = grid->Placement();
      const f32 zoom = w->GetFillZoom();
      EXPECT_FLOAT_EQ(p.m_Left, w->Data()->m_matScene.m[12] + zoom * p.m_BoxMin.x);
      EXPECT_FLOAT_EQ(p.m_Top, w->Data()->m_matScene.m[13] + zoom * p.m_BoxMin.y);
    }
    EXPECT_TRUE(SolveMiniGame(*this, 9000));
    EXPECT_TRUE(WonByPlay(level));
    Stop();
  }
}

// A level that is no mini-game is left alone.
TEST_F(MiniGameSolvers, AHiddenObjectSceneIsNotPlayed) {
  Start();
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  ASSERT_EQ(w->StartNewGame(eGameNormal), eOK);
  ASSERT_TRUE(PlayUntilPlay());
  EXPECT_FALSE(SolveMiniGame(*this, 100));
}

}  // namespace
}  // namespace world_test
