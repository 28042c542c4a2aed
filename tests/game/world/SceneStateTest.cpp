/*
 * Checks the two blocks a scene saves, its progress and its state, by comparing bytes and loading
 * them back. The progress is the level's own block followed by the scene's part, whereas the state
 * is the level's block alone. Calling CLevelBase's version directly yields that first part, which
 * gives the tests the expected prefix and the offset where the scene's bytes begin.
 */
#include <gtest/gtest.h>

#include "tests/game/world/SceneFixture.h"

namespace world_test {
namespace {

using SceneState = SceneFixture;

// Two params of three objects.
SceneContent StateScene() {
  SceneContent c;
  c.objects = Objects(3);
  c.level.params = 2;
  c.level.param.startText = -1;
  SceneParamContent p;
  p.blocks[1].intro = 20;
  p.blocks[2].leave = 21;
  p.followUpText = 22;
  p.question = 40;
  p.answers[0].text = 41;
  c.params = {p};
  return c;
}

std::string Progress(CHiddenObjectsScene* scene) {
  CollectStream s;
  // EXPECT rather than ASSERT, as ASSERT returns without a value and cannot be used in a function
  // that returns a string.
  EXPECT_EQ(scene->SaveProgress(&s), eOK);
  return s.m_Bytes;
}

TEST_F(SceneState, TheProgressBlockByteForByte) {
  CHiddenObjectsScene* scene = MakeScene(StateScene());
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);  // queues the intro text 20
  // Only record 1 is changed, so mixed-up records would show. The two bytes of 0x0102 differ,
  // which makes their order visible too.
  SceneParam* p = scene->GetRecord(1);
  p->m_FollowUpText.m_bShown = 1;
  p->m_FollowUpBurst = 3;
  p->m_SparkleRemoved[2] = 1;
  p->m_RevealCounters[1] = 0x0102;
  CollectStream level;
  ASSERT_EQ(scene->CLevelBase::SaveProgress(&level), eOK);
  Bytes b;
  // After the level's block come the follow-up object (-1 for none), two single bytes and the
  // param count, which therefore lies 4 + 1 + 1 = 6 bytes into the scene's part.
  b.Raw(level.m_Bytes).Put<i32>(-1).Put<u8>(0).Put<u8>(1).Put<u32>(2);
  for (u32 i = 0; i < 2; ++i) {
    b.Text(22, 0, 0, i == 1).Put<u8>(i == 1 ? 3 : 0);
    for (u32 k = 0; k < 4; ++k) {
      b.Text(0, 0, 0, 0);  // the objective message is not in the file: all zero
      // Shown is 1 for block 1 of param 0 alone, because starting the scene queued its intro text.
      b.Text(k == 1 ? 20 : -1, 0, 0, k == 1 && i == 0);
      b.Text(k == 2 ? 21 : -1);
    }
    b.Put<u8>(0).Put<u8>(0).Put<u8>(i == 1);
    b.Put<u16>(0).Put<u16>(i == 1 ? 0x0102 : 0).Put<u16>(0);
  }
  EXPECT_EQ(Progress(scene), b.b);

  // Read into a fresh scene and written again: the same bytes; the quiz
  // choice is cleared.
  CHiddenObjectsScene* copy = MakeScene(StateScene());
  ByteStream in(b.b);
  ASSERT_EQ(copy->LoadProgress(&in.stream, 1), eOK);
  EXPECT_EQ(Progress(copy), b.b);
  EXPECT_EQ(copy->GetRecord(1)->m_FollowUpBurst, 3);
  EXPECT_EQ(copy->GetRecord(1)->m_RevealCounters[1], 0x0102);
  EXPECT_EQ(copy->GetQuizChoice(), kNoQuizChoice);
}

TEST_F(SceneState, DamagedProgressIsRefused) {
  CHiddenObjectsScene* scene = MakeScene(StateScene());
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  const std::string bytes = Progress(scene);
  CollectStream level;
  ASSERT_EQ(scene->CLevelBase::SaveProgress(&level), eOK);
  const size_t own = level.m_Bytes.size();
  // Starts at the length of the level's block, so each cut falls in the scene's part; the first
  // one leaves that part empty.
  for (size_t n = own; n < bytes.size(); ++n) {
    ByteStream in(bytes.substr(0, n));
    EXPECT_EQ(scene->LoadProgress(&in.stream, 1), eFailed) << n;
  }
  struct Case {
    const char* what;
    size_t at;
    std::string value;
  } const cases[] = {
      {"a follow-up object beyond the scene", own, std::string("\x03\0\0\0", 4)},
      {"a follow-up object below -1", own, std::string("\xFE\xFF\xFF\xFF", 4)},
      {"another param count", own + 6, std::string("\x03\0\0\0", 4)},
  };
  for (const Case& k : cases) {
    std::string damaged = bytes;
    damaged.replace(k.at, k.value.size(), k.value);
    ByteStream in(damaged);
    EXPECT_EQ(scene->LoadProgress(&in.stream, 1), eFailed) << k.what;
  }
}

TEST_F(SceneState, AGameLoadedInTheQuizPreparesItAgain) {
  SceneContent c = StateScene();
  c.params[0].startMode = eModeQuizz;
  CHiddenObjectsScene* scene = MakeScene(c);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  ASSERT_EQ(scene->GetMode(), eModeQuizz);
  CollectStream state;
  ASSERT_EQ(scene->SaveState(&state), eOK);
  CollectStream level;
  ASSERT_EQ(scene->CLevelBase::SaveState(&level), eOK);
  EXPECT_EQ(state.m_Bytes, level.m_Bytes);  // the level's block only
  // Twenty steps bring the fade to 1, so the 0 after loading can only come from preparing the quiz
  // again.
  for (u32 i = 0; i < 20; ++i) scene->StepCompletion();
  EXPECT_EQ(scene->GetQuizFade(), 1.0f);
  ByteStream in(state.m_Bytes);
  Calls();
  ASSERT_EQ(scene->LoadState(&in.stream, 1), eOK);
  EXPECT_EQ(scene->GetQuizFade(), 0.0f);
  EXPECT_EQ(scene->GetQuizChoice(), kNoQuizChoice);
  EXPECT_EQ(Calls(), std::vector<std::string>{"clear particles"});
}

}  // namespace
}  // namespace world_test
