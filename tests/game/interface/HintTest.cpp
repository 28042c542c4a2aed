/*
 * Checks a hint button: a gauge that charges over time, a stock of hints to spend and a pointer
 * that marks a place in the scene. UpdateCharge moves the clock and derives the gauge picture from
 * it; OnClick needs a full gauge and a hint in stock, takes one and starts the clock again, as
 * ShowPointer also does. The pointer runs its own cycle of fading in, staying and fading out,
 * driven by UpdatePointer. SaveState and LoadState carry the enabled flag, the clock and the
 * count. External parameters must be in place before Load, which reads them and brings them into
 * range.
 */
#include "game/interface/Hint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/3d/Object.h"
#include "engine/3d/TextContainer.h"
#include "tests/game/interface/UiFixture.h"

namespace {

using ui_test::StringStream;
using ui_test::UiFixture;

// Load is left to each test, because some set external parameters first. The destructor therefore
// also calls Unload on a hint that was never loaded.
struct HintTest : UiFixture {
  CHint hint{s};
  ~HintTest() override { hint.Unload(); }

  void LoadHint() { ASSERT_EQ(hint.Load(), eOK); }
  void Charge(int ticks) {
    for (int i = 0; i < ticks; ++i) hint.UpdateCharge();
  }
  // Sets where the button went down and where the mouse is now. OnClick tests both, so a drag onto
  // or off the gauge can be told from a click.
  void Press(f32 x0, f32 y0, f32 x1, f32 y1) {
    s->m_MouseDownPos[0] = x0;
    s->m_MouseDownPos[1] = y0;
    s->m_MousePos[0] = x1;
    s->m_MousePos[1] = y1;
  }
  std::u16string CountText() const { return hint.m_pCountText->GetText(); }
};

TEST_F(HintTest, LoadTakesTheBuiltInTextAndTheExternalDefaults) {
  LoadHint();
  EXPECT_EQ(hint.m_MaxCount, 9);
  EXPECT_EQ(hint.m_MinStarCount, 8);
  EXPECT_EQ(hint.m_StartCount, 9);
  EXPECT_EQ(hint.m_Count, 9);
  // Ten seconds at 30 ticks a second; the clock and this limit both count ticks.
  EXPECT_FLOAT_EQ(hint.m_ChargeTime, 300.0f);
  EXPECT_FLOAT_EQ(hint.m_HalfWidth, 32.0f);
  EXPECT_FLOAT_EQ(hint.m_GaugePosition.x, 30.0f);
  EXPECT_FLOAT_EQ(hint.m_GaugePosition.y, 738.0f);
  EXPECT_FLOAT_EQ(hint.m_FadeInSpeed, 0.075f);
  EXPECT_FLOAT_EQ(hint.m_ShownSpeed, 0.01f);
  EXPECT_FLOAT_EQ(hint.m_FadeOutSpeed, 0.075f);
  EXPECT_EQ(CountText(), u"9");

  // Sixteen quads of the 4 x 4 sheet, each with the one texture.
  C3DObject* gauge = hint.m_pGaugeMesh;
  ASSERT_EQ(gauge->GetSubsetCount(), 16u);
  EXPECT_EQ(gauge->GetCreationFlags(), 0x8010u);
  EXPECT_EQ(gauge->GetRenderFlags(), 0xC29u);
  const struct {
    u32 picture;
    f32 u0, v0;
  } cells[] = {{0, 0, 0}, {1, 0.25f, 0}, {6, 0.5f, 0.25f}, {14, 0.5f, 0.75f}, {15, 0.75f, 0.75f}};
  for (const auto& c : cells) {
    // Each picture has four vertices of its own. Picture n sits in column n % 4 and row n / 4 of
    // the sheet: 6 is column 2, row 1, so its corner is at (0.5, 0.25).
    const u32 first = 4 * c.picture;
    EXPECT_FLOAT_EQ(PositionOf(gauge, first).x, -32.0f);
    EXPECT_FLOAT_EQ(PositionOf(gauge, first + 3).y, 32.0f);
    EXPECT_FLOAT_EQ(UVOf(gauge, first).x, c.u0) << c.picture;
    EXPECT_FLOAT_EQ(UVOf(gauge, first).y, c.v0) << c.picture;
    EXPECT_FLOAT_EQ(UVOf(gauge, first + 3).x, c.u0 + 0.25f) << c.picture;
    EXPECT_FLOAT_EQ(UVOf(gauge, first + 3).y, c.v0 + 0.25f) << c.picture;
    EXPECT_EQ(gauge->GetSubsetTexture(c.picture, 0), gauge->GetSubsetTexture(0, 0));
  }
  EXPECT_NE(gauge->GetSubsetTexture(0, 0), nullptr);

  C3DObject* pointer = hint.m_pPointerMesh;
  EXPECT_FLOAT_EQ(PositionOf(pointer, 0).x, -128.0f);
  EXPECT_FLOAT_EQ(PositionOf(pointer, 3).y, 128.0f);
  ASSERT_NE(pointer->GetSubsetTexture(0, 0), nullptr);
  EXPECT_EQ(pointer->GetSubsetTexture(0, 0)->GetSamplerFlags(), 210u);
}

TEST_F(HintTest, ExternalCountsAreBroughtIntoRange) {
  // The star minimum stays at least one below the maximum, but does not drop under 0 when the
  // maximum is 0. The start count stops at the maximum. The maximum itself ends at 0xFFFE, because
  // 0xFFFF in a saved state means that no count was stored. Seconds become ticks (2.5 x 30 = 75)
  // and negative values become 0.
  const struct {
    const char* text;
    u16 max, minStar, start;
    f32 chargeTime;
  } cases[] = {
      {"[HINT]\r\nHINT_MAX_COUNT = 9\r\nHINT_MIN_STAR = 12\r\n", 9, 8, 9, 300},
      {"[HINT]\r\nHINT_MAX_COUNT = 5\r\nHINT_START_COUNT = 3\r\nTIMER_CHARGE_SECONDS = 2.5\r\n", 5, 4, 3, 75},
      {"[HINT]\r\nHINT_MAX_COUNT = 4\r\nHINT_START_COUNT = 7\r\n", 4, 3, 4, 300},
      {"[HINT]\r\nHINT_MAX_COUNT = -3\r\n", 0, 0, 0, 300},
      {"[HINT]\r\nHINT_MAX_COUNT = 70000\r\nHINT_START_COUNT = 70000\r\n", 0xFFFE, 0xFFFD, 0xFFFE, 300},
      {"[HINT]\r\nTIMER_CHARGE_SECONDS = 0\r\n", 9, 8, 9, 0},
      {"[HINT]\r\nTIMER_CHARGE_SECONDS = -4\r\n", 9, 8, 9, 0},
  };
  for (const auto& c : cases) {
    SetExternal(c.text);
    CHint h(s);
    ASSERT_EQ(h.Load(), eOK) << c.text;
    EXPECT_EQ(h.m_MaxCount, c.max) << c.text;
    EXPECT_EQ(h.m_MinStarCount, c.minStar) << c.text;
    EXPECT_EQ(h.m_StartCount, c.start) << c.text;
    // The stock begins at the start count after it was limited, not at the number in the text.
    EXPECT_EQ(h.m_Count, c.start) << c.text;
    EXPECT_FLOAT_EQ(h.m_ChargeTime, c.chargeTime) << c.text;
    h.Unload();
  }
}

TEST_F(HintTest, MissingPictureFailsTheLoad) {
  for (const char* missing : {"textures/timer.png", "textures/hint.png"}) {
    OpenArchive(missing);
    CHint h(s);
    EXPECT_EQ(h.Load(), eFailed) << missing;
    h.Unload();
  }
  // The fixture's own hint is not loaded here, so anything left would come from the failed loads.
  EXPECT_EQ(engine->GetObjectCount(), 0u);
}

// Frame sequences at a frame factor of 1: ticks of recharge and the gauge
// picture after them.
TEST_F(HintTest, GaugeFillsOverTheChargeTime) {
  LoadHint();
  // The picture is 14 x clock / 300, rounded down: 150 gives 7, 299 gives 13.95 and so 13, and 300
  // gives 14. From then on the level is told on each further tick, not just once, which makes 12
  // calls by the last row.
  const struct {
    int ticks;  // run before the check
    u8 frame;
    int charged;  // level callbacks so far
  } steps[] = {{1, 0, 0}, {149, 7, 0}, {149, 13, 0}, {1, 14, 1}, {1, 14, 2}, {10, 14, 12}};
  for (const auto& step : steps) {
    Charge(step.ticks);
    EXPECT_EQ(hint.m_Frame, step.frame) << "clock " << hint.m_Clock;
    EXPECT_EQ(world.m_HintCharged, step.charged) << "clock " << hint.m_Clock;
  }
  // The clock stops at the charge time although the ticks went on, so a long wait stores up
  // nothing for the next charge.
  EXPECT_FLOAT_EQ(hint.m_Clock, 300.0f);

  hint.ResetCharge();
  EXPECT_EQ(hint.m_Frame, 0);
  hint.SetEnabled(false);
  Charge(50);
  EXPECT_FLOAT_EQ(hint.m_Clock, 0.0f) << "a disabled hint does not recharge";
  hint.SetEnabled(true);
  // Written directly to empty the stock; the hint is enabled again, so the count alone holds the
  // clock back.
  hint.m_Count = 0;
  Charge(50);
  EXPECT_FLOAT_EQ(hint.m_Clock, 0.0f) << "nor does an empty one";
  hint.ChargeFull();
  EXPECT_EQ(hint.m_Frame, 0) << "ChargeFull needs a hint in stock";
  hint.m_Count = 2;
  hint.ChargeFull();
  EXPECT_EQ(hint.m_Frame, kHintFullFrame);
  EXPECT_FLOAT_EQ(hint.m_Clock, 300.0f);
}

TEST_F(HintTest, ChargeOfNoTimeIsFullAtOnce) {
  SetExternal("[HINT]\r\nTIMER_CHARGE_SECONDS = 0\r\n");
  LoadHint();
  // With a charge time of 0, clock divided by time has no meaning, so the gauge has to count as
  // full without that ratio.
  hint.UpdateCharge();
  EXPECT_EQ(hint.m_Frame, kHintFullFrame);
  EXPECT_EQ(world.m_HintCharged, 1);
  Press(30, 738, 30, 738);
  EXPECT_EQ(hint.OnClick(), eOK);
  // The click emptied the gauge, and a single tick is enough to fill it again.
  hint.UpdateCharge();
  EXPECT_EQ(hint.m_Frame, kHintFullFrame);
}

TEST_F(HintTest, ClickSpendsAHintOnlyOnAFullGauge) {
  LoadHint();
  const struct {
    const char* name;
    bool full;
    u16 count;
    bool developer;
    f32 press[2], release[2];
    Result result;
    u16 countAfter;
  } cases[] = {
      {"full, on the gauge", true, 9, false, {30, 738}, {40, 730}, eOK, 8},
      {"edge of the square is outside", true, 9, false, {62, 738}, {30, 738}, eFailed, 9},
      {"press on, release off", true, 9, false, {30, 738}, {100, 738}, eFailed, 9},
      {"press off, release on", true, 9, false, {30, 600}, {30, 738}, eFailed, 9},
      {"not full", false, 9, false, {30, 738}, {30, 738}, eFailed, 9},
      {"full, no hints", true, 0, false, {30, 738}, {30, 738}, eFailed, 0},
      {"developer: not full", false, 9, true, {30, 738}, {30, 738}, eOK, 8},
      {"developer: no hints", false, 0, true, {30, 738}, {30, 738}, eOK, 0},
      {"developer: still on the gauge only", false, 9, true, {30, 600}, {30, 738}, eFailed, 9},
  };
  for (const auto& c : cases) {
    hint.m_Count = c.count;
    hint.ResetCharge();
    if (c.full) {
      // ChargeFull does nothing without stock, so one hint is lent for the call to reach a full
      // gauge with a count of 0.
      hint.m_Count = 1;
      hint.ChargeFull();
      hint.m_Count = c.count;
    }
    world.m_bDeveloper = c.developer;
    Press(c.press[0], c.press[1], c.release[0], c.release[1]);
    // A refused click must leave the gauge as it was, whether full or empty.
    const u8 frameBefore = hint.m_Frame;
    EXPECT_EQ(hint.OnClick(), c.result) << c.name;
    EXPECT_EQ(hint.m_Count, c.countAfter) << c.name;
    if (c.result == eOK) {
      EXPECT_EQ(hint.m_Frame, 0) << c.name;
      EXPECT_FLOAT_EQ(hint.m_Clock, 0.0f) << c.name;
    } else {
      EXPECT_EQ(hint.m_Frame, frameBefore) << c.name;
    }
  }
  // The table writes m_Count directly, which does not touch the text. The 8 comes from the last
  // click that really took a hint; the developer click at 0 left it alone.
  EXPECT_EQ(CountText(), u"8");
}

TEST_F(HintTest, AddHintsStopsAtTheMaximumWithoutWrapping) {
  LoadHint();
  hint.m_Count = 7;
  hint.AddHints(5);
  EXPECT_EQ(hint.m_Count, 9);
  EXPECT_EQ(CountText(), u"9");
  // A sum past 16 bits must not wrap round to a small count.
  SetExternal("[HINT]\r\nHINT_MAX_COUNT = 65534\r\n");
  CHint big(s);
  ASSERT_EQ(big.Load(), eOK);
  // 65000 + 1000 = 66000, which in 16 bits would be 464 and pass as a count below the maximum. The
  // limit has to be applied to the wider sum.
  big.m_Count = 65000;
  big.AddHints(1000);
  EXPECT_EQ(big.m_Count, 65534);
  EXPECT_EQ(std::u16string(big.m_pCountText->GetText()), u"65534");
  big.Unload();
}

TEST_F(HintTest, GaugeAndCountAreDrawnAtTheirPlace) {
  LoadHint();
  // Set before the second hint is made and loaded, so that its count is drawn in this style.
  world.m_GameTextStyle = {24.0f, 26.0f, 0xFFEEDDCCu};
  CHint styled(s);
  ASSERT_EQ(styled.Load(), eOK);
  styled.m_Count = 3;
  // Assigning m_Count does not refresh the text, so this has to follow before drawing.
  styled.UpdateCountText();
  // A height of 0 selects the gauge's own place from the parameters; any other height, as 100
  // below, is used with the middle of the screen, x = 512.
  styled.RenderTimer(0);
  styled.SetEnabled(false);
  styled.RenderTimer(100);
  const auto draws = DrawsOf(styled.m_pGaugeMesh);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].subset, 0);
  EXPECT_FLOAT_EQ(draws[0].matrix.m[12], 30.0f);
  EXPECT_FLOAT_EQ(draws[0].matrix.m[13], 738.0f);
  // Once disabled, the hint shows a picture of its own instead of the one for its charge.
  EXPECT_EQ(draws[1].subset, static_cast<i32>(kHintDisabledFrame));
  EXPECT_FLOAT_EQ(draws[1].matrix.m[12], 512.0f);
  EXPECT_FLOAT_EQ(draws[1].matrix.m[13], 100.0f);
  ASSERT_EQ(world.m_Texts.size(), 2u);
  EXPECT_EQ(world.m_Texts[0].text, u"3");
  EXPECT_FLOAT_EQ(world.m_Texts[0].position[0], 30.0f);
  EXPECT_FLOAT_EQ(world.m_Texts[0].position[1], 738.0f);
  EXPECT_FLOAT_EQ(world.m_Texts[0].scale[0], 24.0f);
  EXPECT_FLOAT_EQ(world.m_Texts[0].scale[1], 26.0f);
  EXPECT_EQ(world.m_Texts[0].color, 0xFFEEDDCCu);
  EXPECT_EQ(world.m_Texts[0].style, 0x103);
  EXPECT_FLOAT_EQ(world.m_Texts[1].position[0], 512.0f);
  styled.Unload();

  engine->m_Draws.clear();
  hint.RenderTimerSamples(400);
  const auto samples = DrawsOf(hint.m_pGaugeMesh);
  ASSERT_EQ(samples.size(), 3u);
  // Three stages of charge side by side, the last one being the full gauge. They do not depend on
  // the hint's present clock.
  const i32 subsets[] = {6, 10, 14};
  const f32 xs[] = {256, 512, 768};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(samples[i].subset, subsets[i]);
    EXPECT_FLOAT_EQ(samples[i].matrix.m[12], xs[i]);
    EXPECT_FLOAT_EQ(samples[i].matrix.m[13], 400.0f);
  }
}

// The pointer's frames with the built-in speeds: about 13 frames of fade-in,
// 100 shown, about 13 of fade-out.
TEST_F(HintTest, PointerFadesInStaysAndFadesOut) {
  LoadHint();
  hint.m_Clock = 120;
  const CVector3 at{400, 300, 0};
  hint.ShowPointer(&at, 0.5f, -1.0f, true);
  EXPECT_FLOAT_EQ(hint.m_Clock, 0.0f) << "showing a hint restarts the recharge";
  EXPECT_EQ(hint.m_bPointerOnTop, 1);
  // ShowPointer already takes the first fade step, so index 0 holds the state after one step and
  // index n the state after n more updates.
  std::vector<u32> states{hint.m_PointerState};
  std::vector<u32> alphas{hint.m_pPointerMesh->GetColor() >> 24};
  // The limit of 200 ends the loop if the pointer never goes off; the whole cycle takes about 126
  // frames.
  for (int frame = 0; frame < 200 && hint.m_PointerState != eHintPointerOff; ++frame) {
    hint.UpdatePointer();
    states.push_back(hint.m_PointerState);
    alphas.push_back(hint.m_pPointerMesh->GetColor() >> 24);
    // The angle is brought back into one turn after each step, so it cannot grow and lose
    // precision however long the pointer runs.
    EXPECT_GE(hint.m_PointerRotation, 0.0f);
    EXPECT_LT(hint.m_PointerRotation, 2 * std::numbers::pi_v<f32>);
  }
  auto count = [&](u32 state) { return std::count(states.begin(), states.end(), state); };
  // 13 x 0.075 = 0.975 is still below 1. The fourteenth step passes it, so index 13 is the first
  // one shown.
  EXPECT_EQ(count(eHintPointerFadingIn), 13);
  EXPECT_NEAR(count(eHintPointerShown), 100, 1);
  EXPECT_NEAR(count(eHintPointerFadingOut), 13, 1);
  EXPECT_EQ(states.back(), eHintPointerOff);
  EXPECT_EQ(alphas.front(), 19u);  // 0.075 x 255 at the first step
  for (size_t i = 1; i < alphas.size(); ++i) {
    if (states[i] == eHintPointerFadingIn) {
      EXPECT_GT(alphas[i], alphas[i - 1]);
    }
  }
  // The progress has passed 1 here (14 x 0.075 = 1.05), and 255 shows that the alpha is limited
  // and does not wrap.
  EXPECT_EQ(alphas[13], 255u);
  EXPECT_EQ(alphas[113], 255u) << "the alpha stays full while shown";
  EXPECT_EQ(alphas.back(), 0u);
}

TEST_F(HintTest, PointerFollowsTheSceneAndTheParallaxAndTurns) {
  LoadHint();
  world.m_Scene.m[0] = world.m_Scene.m[5] = 2.0f;  // the scene at zoom 2, moved by (10, 20)
  world.m_Scene.m[12] = 10;
  world.m_Scene.m[13] = 20;
  world.m_Parallax = {0.5f, -0.25f};
  const CVector3 at{100, 50, 0};
  hint.ShowPointer(&at, 8, 4, false);
  const CMatrix& m = *hint.m_pPointerMesh->GetMatrix();
  // (100 + 0.5 x 8, 50 - 0.25 x 4) through the scene.
  EXPECT_FLOAT_EQ(m.m[12], 10 + 2 * 104.0f);
  // The parallax is added before the zoom and so is doubled with the place itself: x = 10 + 2 x
  // 104 = 218 and y = 20 + 2 x 49 = 118.
  EXPECT_FLOAT_EQ(m.m[13], 20 + 2 * 49.0f);
  // The first step turns by -0.1, which is stored as its positive equal within one turn.
  const f32 angle = 2 * std::numbers::pi_v<f32> - 0.1f;
  EXPECT_NEAR(hint.m_PointerRotation, angle, 1e-5);
  EXPECT_NEAR(m.m[0], 2 * std::cos(angle), 1e-5);
  EXPECT_NEAR(m.m[1], 2 * std::sin(angle), 1e-5);

  hint.RenderPointer();
  hint.FadeOutPointer();
  EXPECT_EQ(hint.m_PointerState, eHintPointerFadingOut);
  // The fade-in had taken one step only, yet the fade-out starts from full progress.
  EXPECT_FLOAT_EQ(hint.m_PointerProgress, 1.0f);
  hint.StopPointer();
  hint.RenderPointer();
  EXPECT_EQ(DrawsOf(hint.m_pPointerMesh).size(), 1u) << "a stopped pointer is not drawn";
  hint.FadeOutPointer();
  EXPECT_EQ(hint.m_PointerState, eHintPointerOff) << "nothing to fade out";
}

// Builds the saved block of seven bytes by hand: the flag, the clock as the four bytes of its
// float, then the count, each with the low byte first. A count of 500 (0x1F4) becomes F4 01.
// Shifting byte by byte keeps the expected layout free of struct padding and of the machine's byte
// order.
std::string StateBytes(u8 enabled, f32 clock, u16 count) {
  u32 bits;
  std::memcpy(&bits, &clock, 4);
  std::string b;
  b.push_back(static_cast<char>(enabled));
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(bits >> (8 * i)));
  b.push_back(static_cast<char>(count));
  b.push_back(static_cast<char>(count >> 8));
  return b;
}

TEST_F(HintTest, StateIsSavedAndLoadedByteForByte) {
  LoadHint();
  hint.SetEnabled(false);
  hint.m_Clock = 123.5f;
  hint.m_Count = 4;
  StringStream saved;
  ASSERT_EQ(hint.SaveState(&saved), eOK);
  EXPECT_EQ(saved.m_Bytes, StateBytes(0, 123.5f, 4));

  CHint other(s);
  ASSERT_EQ(other.Load(), eOK);
  // other still has its start count of 9 and a zero clock before this, so the values checked below
  // can come only from the stream.
  ASSERT_EQ(other.LoadState(&saved), eOK);
  EXPECT_EQ(other.m_bEnabled, 0);
  EXPECT_FLOAT_EQ(other.m_Clock, 123.5f);
  EXPECT_EQ(other.m_Count, 4);
  // The count is loaded behind the text's back unless LoadState refreshes it, so the text is
  // checked apart from the number.
  EXPECT_EQ(std::u16string(other.m_pCountText->GetText()), u"4");
  StringStream again;
  ASSERT_EQ(other.SaveState(&again), eOK);
  EXPECT_EQ(again.m_Bytes, saved.m_Bytes);
  other.Unload();
}

TEST_F(HintTest, LoadedStateIsCheckedBeforeUse) {
  LoadHint();
  // A stored value is corrected where it can be and the load still succeeds. Not-a-number needs
  // care, because every comparison with it is false and a plain test against both limits would let
  // it through. In the short block the last byte of the count is missing, so the flag and clock
  // that did arrive must not be applied either.
  const struct {
    const char* name;
    std::string bytes;
    Result result;
    u8 enabled;
    f32 clock;
    u16 count;
  } cases[] = {
      {"never stored: the start count", StateBytes(1, 10, 0xFFFF), eOK, 1, 10, 9},
      {"count above the maximum", StateBytes(1, 10, 500), eOK, 1, 10, 9},
      {"clock past the charge", StateBytes(1, 1e9f, 3), eOK, 1, 300, 3},
      {"negative clock", StateBytes(1, -5, 3), eOK, 1, 0, 3},
      {"clock not a number", StateBytes(1, std::nanf(""), 3), eOK, 1, 0, 3},
      {"any non-zero byte enables", StateBytes(7, 0, 3), eOK, 1, 0, 3},
      {"short block changes nothing", StateBytes(0, 50, 1).substr(0, 6), eFailed, 1, 20, 2},
      {"empty stream", "", eFailed, 1, 20, 2},
  };
  for (const auto& c : cases) {
    // Values that differ from the ones in the blocks, so that an untouched hint can be told from a
    // loaded one.
    hint.m_bEnabled = 1;
    hint.m_Clock = 20;
    hint.m_Count = 2;
    StringStream in(c.bytes);
    EXPECT_EQ(hint.LoadState(&in), c.result) << c.name;
    EXPECT_EQ(hint.m_bEnabled, c.enabled) << c.name;
    EXPECT_FLOAT_EQ(hint.m_Clock, c.clock) << c.name;
    EXPECT_EQ(hint.m_Count, c.count) << c.name;
  }
  EXPECT_EQ(hint.LoadState(nullptr), eFailed);
  EXPECT_EQ(hint.SaveState(nullptr), eFailed);
}

TEST_F(HintTest, RawFileKeepsTheLowHalfOfTheSoundNumber) {
  // The length is given because the text holds a zero byte, where a plain C string would end. Low
  // byte first, the four bytes are 0x00012345, of which 0x2345 is kept.
  StringStream raw(std::string("\x45\x23\x01\x00", 4));
  EXPECT_EQ(hint.ReadRaw(&raw), eOK);
  EXPECT_EQ(hint.m_SoundIndex, 0x2345);
  StringStream none(std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(hint.ReadRaw(&none), eOK);
  EXPECT_EQ(hint.m_SoundIndex, 0xFFFF);
  StringStream cut(std::string("\x01\x00", 2));
  EXPECT_EQ(hint.ReadRaw(&cut), eFailed);
  // The failed read leaves the number from the read before.
  EXPECT_EQ(hint.m_SoundIndex, 0xFFFF);
}

}  // namespace
