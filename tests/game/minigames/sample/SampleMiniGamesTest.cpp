// The sample game's four mini-game levels as the game reads them from its
// archive: each of its kind, its part written again giving the file's own
// bytes, its assets loaded and its board dealt readable, a few frames of
// play, and its saved state loaded back byte for byte. The SLIDING level
// is solved by its three known drags.
#include <gtest/gtest.h>

#include "engine/3d/Object.h"
#include "game/minigames/MiniGameJigsaw.h"
#include "game/minigames/MiniGameMatch3.h"
#include "game/minigames/MiniGameShoot.h"
#include "game/minigames/MiniGameSliding.h"
#include "game/world/LevelTypes.h"
#include "tests/game/world/Bytes.h"
#include "tests/game/world/SampleData.h"
#include "tools/sample/SampleGame.h"

namespace {

using world_test::ByteStream;
using world_test::CollectStream;

constexpr u32 kFirstMiniGame = kSampleFirstMiniGame;
constexpr u32 kKinds[] = {eLevelMatch3, eLevelSliding, eLevelShoot, eLevelJigsaw};

std::string Saved(CLevelBase* level) {
  CollectStream out;
  EXPECT_EQ(level->SaveState(&out), eOK);
  return out.m_Bytes;
}

// The level file's bytes after the common part: the game's part.
std::string FileTail(u32 level, size_t partSize) {
  const std::string file = world_test::SampleEntry("_raw.full.Win32/_level_" + std::to_string(level) + ".raw");
  return file.size() >= partSize ? file.substr(file.size() - partSize) : std::string();
}

template <typename Part>
std::string Written(const Part& part, void (*write)(CByteWriter*, const Part&)) {
  CByteWriter out(false);
  write(&out, part);
  return std::string(out.GetBytes().begin(), out.GetBytes().end());
}

struct SampleMiniGames : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(game.Start(), eOK);
    world = game.World();
    world->m_pSharedInfos->m_FrameFactor = 1.0;
  }
  CLevelBase* Level(u32 k) { return world->GetLevel(kFirstMiniGame + k); }
  void Frames(CLevelBase* level, int count) {
    for (int i = 0; i < count; ++i) {
      level->StepCompletion();
      level->Update();
    }
  }

  world_test::UserFolderScope user;
  CSampleGame game{world_test::SampleFolder()};
  CHiddenObjectsWorld* world = nullptr;
};

TEST_F(SampleMiniGames, EachKindIsReadPlayedSavedAndLoadedByteForByte) {
  ASSERT_EQ(world->GetLevelCount(), kFirstMiniGame + std::size(kKinds));
  for (u32 k = 0; k < std::size(kKinds); ++k) {
    SCOPED_TRACE(k);
    CLevelBase* level = Level(k);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetKind(), kKinds[k]);
    std::string part;
    switch (kKinds[k]) {
      case eLevelMatch3: part = Written(static_cast<CMiniGameMatch3*>(level)->Part(), WriteMatch3Part); break;
      case eLevelSliding: part = Written(static_cast<CMiniGameSliding*>(level)->Part(), WriteSlidingPart); break;
      case eLevelShoot: part = Written(static_cast<CMiniGameShoot*>(level)->Part(), WriteShootPart); break;
      default: part = Written(static_cast<CMiniGameJigsaw*>(level)->Part(), WriteJigsawPart); break;
    }
    EXPECT_EQ(part, FileTail(kFirstMiniGame + k, part.size()));

    ASSERT_EQ(level->LoadAssets(), eOK);
    ASSERT_EQ(level->SetMode(eModeStart), eOK);
    Frames(level, 40);
    const std::string saved = Saved(level);
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(level->SetMode(eModeStart), eOK);  // dealt afresh, then the save brought back
    Frames(level, 3);
    ByteStream in(saved);
    ASSERT_EQ(level->LoadState(&in.stream, 1), eOK);
    EXPECT_EQ(Saved(level), saved);
    EXPECT_EQ(level->UnloadAssets(), eOK);
  }
}

TEST_F(SampleMiniGames, BoardsAreDealtReadable) {
  auto* match3 = static_cast<CMiniGameMatch3*>(Level(0));
  ASSERT_EQ(match3->LoadAssets(), eOK);
  ASSERT_EQ(match3->SetMode(eModeStart), eOK);
  const CMatch3Board& gems = match3->Board();
  ASSERT_EQ(gems.m_Cells.size(), 64u);
  std::vector<u32> perKind(8, 0);
  for (const Match3Cell& c : gems.m_Cells) ++perKind.at(c.m_Kind);
  for (u32 kind = 0; kind < 6; ++kind) EXPECT_GT(perKind[kind], 0u) << "every gem kind is dealt";
  EXPECT_EQ(match3->Meshes().m_pAtlas->GetSubsetCount(), 8u);  // one frame per gem of the atlas
  // The board lies on its item, eight cells across.
  EXPECT_FLOAT_EQ(match3->Placement().m_CellWidth * 8, match3->Placement().m_BoxMax.x - match3->Placement().m_BoxMin.x);

  auto* jigsaw = static_cast<CMiniGameJigsaw*>(Level(3));
  ASSERT_EQ(jigsaw->LoadAssets(), eOK);
  ASSERT_EQ(jigsaw->SetMode(eModeStart), eOK);
  EXPECT_FALSE(jigsaw->Board().IsSolved());
  EXPECT_EQ(jigsaw->Meshes().m_pAtlas->GetSubsetCount(), 16u);  // a piece for each cell of the picture
}

TEST_F(SampleMiniGames, SlidingIsSolvedByItsThreeDrags) {
  auto* sliding = static_cast<CMiniGameSliding*>(Level(1));
  ASSERT_EQ(sliding->LoadAssets(), eOK);
  ASSERT_EQ(sliding->SetMode(eModeStart), eOK);
  const BoardPlacement& at = sliding->Placement();
  struct Drag {
    u32 x, y;
    f32 cellsX, cellsY;
  };
  // The blocking pieces go down out of row 1, then the key piece reaches the exit.
  for (const Drag& d : {Drag{2, 0, 0, 2}, Drag{3, 1, 0, 1}, Drag{0, 1, 2, 0}}) {
    EXPECT_FALSE(sliding->Board().m_bSolved);
    const f32 px = at.m_Left + (d.x + 0.5f) * at.m_CellWidth, py = at.m_Top + (d.y + 0.5f) * at.m_CellHeight;
    const f32 tx = px + d.cellsX * at.m_CellWidth, ty = py + d.cellsY * at.m_CellHeight;
    sliding->OnPointerDown(px, py);
    sliding->OnPointerMove((px + tx) / 2, (py + ty) / 2, 0);
    sliding->OnPointerMove(tx, ty, 0);
    sliding->OnPointerUp(tx, ty);
  }
  EXPECT_TRUE(sliding->Board().m_bSolved);
  Frames(sliding, 25);
  EXPECT_TRUE(sliding->Board().IsDone());
}

}  // namespace
