/*
 * Steps the countdown timer and the sliding labels through frames and reads both from byte
 * strings, checking what they draw, where they stand and which input they refuse. The timer draws
 * through a font that stores each string and colour, so the tests compare text and alpha instead
 * of pixels. The labels are checked through the matrix of their visible mesh, which RenderLabel
 * rewrites.
 */
#include <gtest/gtest.h>

#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "game/world/GameLabels.h"
#include "platform/os/Utf.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

// Records the texts drawn and their colours.
class CRecordingFont : public CVellFont {
 public:
  using CVellFont::CVellFont;
  CVector3 DrawText(const char16_t* text, const CVector3&, u32, ColorARGB color, f32, f32, const CVector2*,
                    const void*, u32) override {
    // Both lists grow together, so back() of each belongs to the same draw.
    texts.push_back(Utf16ToUtf8(text));
    colors.push_back(color);
    return {};
  }
  std::vector<std::string> texts;
  std::vector<ColorARGB> colors;
};

struct TimerTest : WorldFixture {
  TimerTest() : font(shared.get()) {
    AddTimer();
    data->m_pMainFont = &font;
  }
  CGameTimer& timer() { return *world.timer; }
  CRecordingFont font;
};

// Start(90) shows 01:30 at once and reaches 00:00 after 2,700 ticks; every
// later frame reports the time out until the timer stops.
TEST_F(TimerTest, CountdownReachesZeroAndStaysOut) {
  timer().Start(90);
  timer().RenderTime();
  EXPECT_EQ(font.texts.back(), "01:30");
  EXPECT_EQ(font.colors.back() >> 24, 1u);  // not visible yet: alpha 1, never 0
  int outs = 0;
  // The timer counts 30 ticks a second, 90 x 30 = 2,700. The tick that reaches zero does not
  // itself report the time out.
  for (int tick = 0; tick < 2700; ++tick) outs += timer().Update(1.0f) == kTimeOut;
  EXPECT_EQ(outs, 0);
  EXPECT_EQ(timer().GetState(), u32{eTimerShown});
  timer().RenderTime();
  EXPECT_EQ(font.texts.back(), "00:00");
  EXPECT_EQ(timer().Update(1.0f), kTimeOut);
  EXPECT_EQ(timer().Update(1.0f), kTimeOut);
  timer().Stop();
  EXPECT_EQ(timer().Update(1.0f), 0);
}

TEST_F(TimerTest, FadesAndAddedSeconds) {
  timer().Start(10);
  timer().Update(50.0f);  // half way in
  // 0.7071 is the sine of 45 degrees; a linear fade would give 0.5 here.
  EXPECT_NEAR(timer().GetAlpha(), 0.7071f, 1e-3);
  timer().Stop();
  // Read after Stop, so the ticks counted down while fading in are already gone; the 150 below is
  // 5 s x 30 ticks.
  const f32 left = timer().GetRemaining();
  timer().AddSeconds(5);
  timer().Update(1.0f);
  EXPECT_EQ(timer().GetRemaining(), left + 150);  // no countdown while fading out
  timer().Update(10.0f);
  EXPECT_EQ(timer().GetState(), u32{eTimerHidden});
  EXPECT_EQ(timer().GetAlpha(), 0.0f);
  timer().Stop();  // hidden stays hidden
  EXPECT_EQ(timer().GetState(), u32{eTimerHidden});
}

TEST_F(TimerTest, FileAndProgress) {
  ByteStream in(Bytes().Element({0, 0}).Put<f32>(10).Put<f32>(20).Put<f32>(99).Put<f32>(16).b);
  ASSERT_EQ(timer().ReadRaw(&in.stream), eOK);
  ByteStream cut(in.copy.substr(0, in.copy.size() - 1));
  EXPECT_EQ(timer().ReadRaw(&cut.stream), eFailed);

  timer().Start(3);
  CollectStream saved;
  ASSERT_EQ(timer().SaveProgress(&saved), eOK);
  std::string bad = saved.m_Bytes;
  // The state starts eight bytes from the end, and this changes its lowest byte only.
  bad[bad.size() - 8] = 7;  // state 7
  ByteStream badIn(bad);
  EXPECT_EQ(timer().LoadProgress(&badIn.stream, 79), eFailed);
  ByteStream good(saved.m_Bytes);
  // Leaves the fading-in state, so the state checked below can only come from the stream.
  timer().Stop();
  ASSERT_EQ(timer().LoadProgress(&good.stream, 79), eOK);
  EXPECT_EQ(timer().GetState(), u32{eTimerFadingIn});
  EXPECT_EQ(timer().GetRemaining(), 90.0f);
}

struct LabelsTest : WorldFixture {
  LabelsTest() : labels(shared.get(), 0, &world) {
    EXPECT_EQ(labels.Create(), eOK);
    data->m_matMenu.m[0] = data->m_matMenu.m[5] = 2.0f;  // a scale to keep
    data->m_matMenu.m[12] = 300.0f;                      // a translation to replace
  }
  // Runs before the base fixture is torn down, while the shared infos still exist.
  ~LabelsTest() override { labels.Release(); }
  CGameLabels labels;
};

TEST_F(LabelsTest, LabelsSlideFromTheirSide) {
  Bytes file;
  // Each record takes 22 bytes: subset, slide distance, three anchor floats and side.
  file.Element({}).Put<u32>(3);
  file.Put<i32>(0).Put<u16>(100).Put<f32>(1).Put<f32>(2).Put<f32>(3).Put<i32>(1);
  file.Put<i32>(1).Put<u16>(50).Put<f32>(0).Put<f32>(0).Put<f32>(0).Put<i32>(3);
  file.Put<i32>(7).Put<u16>(50).Put<f32>(0).Put<f32>(0).Put<f32>(0).Put<i32>(1);  // no subset 7
  ByteStream in(file.b);
  ASSERT_EQ(labels.ReadRaw(&in.stream), eOK);
  ASSERT_EQ(labels.GetLabelCount(), 3u);
  EXPECT_EQ(labels.GetLabel(0)->m_Anchor[2], 3.0f);
  ASSERT_EQ(labels.GetVisibleMesh()->Create(2, 4, 6), eOK);
  const CMatrix* m = labels.GetVisibleMesh()->GetMatrix();
  // The offset is distance x (1 - progress), negative for side 1 and positive for side 3: label 1
  // at 0.5 gives 50 x 0.5 = 25.
  struct Case {
    i32 index;
    f32 progress;
    f32 x;
  } const cases[] = {{0, 0.0f, -100}, {0, 1.0f, 0}, {1, 0.5f, 25}, {1, 1.0f, 0}};
  for (const Case& c : cases) {
    labels.RenderLabel(c.index, c.progress);
    EXPECT_EQ(labels.GetVisibleMesh()->GetMatrix()->m[12], c.x) << c.index << " " << c.progress;
    EXPECT_EQ(labels.GetVisibleMesh()->GetMatrix()->m[0], 2.0f);
  }
  const f32 before = m->m[12];
  // Progress 0 would shift a drawn label by its whole distance, so a wrong draw shows in m[12].
  labels.RenderLabel(2, 0.0f);   // its subset does not exist
  labels.RenderLabel(-1, 0.0f);
  labels.RenderLabel(3, 0.0f);
  EXPECT_EQ(labels.GetVisibleMesh()->GetMatrix()->m[12], before);
}

TEST_F(LabelsTest, CountsThatTheFileDoesNotHold) {
  ByteStream none(Bytes().Element({}).Put<u32>(0).b);
  ASSERT_EQ(labels.ReadRaw(&none.stream), eOK);
  EXPECT_EQ(labels.GetLabelCount(), 0u);
  labels.RenderLabel(0, 1.0f);
  // The 22 zero bytes hold exactly one record, far fewer than the count claims.
  ByteStream huge(Bytes().Element({}).Put<u32>(0xFFFFFFFFu).Zeros(22).b);
  EXPECT_EQ(labels.ReadRaw(&huge.stream), eFailed);
}

}  // namespace
}  // namespace world_test
