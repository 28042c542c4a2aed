/*
 * Tests the quiz of a hidden-object scene: the order of its answers, where their texts go, how a
 * choice is made and what an answer sets off. The fixture hangs a recording font and a recording
 * dialog into the scene's world, then starts a scene whose first param is a quiz. Each frame
 * places the pointer at a height, the font reports which line that touches, and the quiz turns a
 * release there into a choice. Answers are shuffled, so a test first looks up the position of the
 * answer it wants.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "engine/3d/Font.h"
#include "engine/core/Random.h"
#include "engine/frame/World.h"
#include "game/interface/DialogBase.h"
#include "platform/win/Keys.h"
#include "tests/game/world/SceneFixture.h"

namespace world_test {
namespace {

// Draws nothing; a text counts as under the pointer when the pointer is
// within 10 units of its line. Words are not wrapped.
class CTestFont : public CVellFont {
 public:
  using CVellFont::CVellFont;
  CVector3 DrawText(const char16_t* text, const CVector3& at, u32, ColorARGB color, f32, f32, const CVector2* pointer,
                    const void*, u32) override {
    drawn.push_back({std::u16string(text), at, color});
    // Only the height counts, not x. The closest two answers in the tested layouts are 96 units
    // apart, so a margin of 10 can never touch two of them.
    const bool hover = pointer && std::fabs(pointer->y - at.y) < 10.0f;
    // The hover result goes back in z, where the quiz reads whether the pointer is on the text.
    return {0.0f, 0.0f, hover ? 1.0f : 0.0f};
  }
  u32 WordWrap(f32, f32, const char16_t* source, char16_t* destination, u32 capacity, u16 width, u16, const char16_t*,
               const char16_t*) override {
    widths.push_back(width);
    std::u16string s(source);
    // One unit stays free for the terminator, so capacity must be at least 1.
    s = s.substr(0, capacity - 1);
    std::copy(s.begin(), s.end(), destination);
    destination[s.size()] = 0;
    return 0;
  }
  struct Drawn {
    std::u16string text;
    CVector3 at;
    ColorARGB color;
  };
  std::vector<Drawn> drawn;
  std::vector<u16> widths;
};

// The navigation buttons of the menu dialog; only its sound is recorded.
class CTestDialog : public CDialogBase {
 public:
  // The list is the one the scene's world records into, so dialog sounds and world calls are
  // checked in one common order.
  CTestDialog(SharedInfos* shared, std::vector<std::string>* calls) : CDialogBase(shared), m_pCalls(calls) {}
  void PlaySound() override { m_pCalls->push_back("dialog sound"); }
  void OnNavClose() override {}
  void OnNavNextEx() override {}
  void OnNavNext() override {}
  void OnNavPrev() override {}
  const DialogItem* BuildItems(u32* count) override {
    *count = 0;
    return nullptr;
  }
  void SelectNavButtons(C3DContainer*) override {}
  Result GetItemText(const DialogItem&, char16_t*, u32, bool) override { return eFailed; }
  f32 GetVerticalCentre() override { return 0.5f; }
  CVector3 GetShadowOffset(i32) override { return {0, 0, 0}; }
  f32 GetSliderValue(const DialogItem&) override { return -1.0f; }
  void SetItemIcon(u32, const DialogItem&, C3DObjectContainer*) override {}
  void SetNavButtonIcon(i32, C3DObjectContainer*) override {}

 private:
  std::vector<std::string>* m_pCalls;
};

struct Quiz : SceneFixture {
  Quiz() : font(shared.get()), dialog(shared.get(), &sceneWorld.calls) {
    data->m_pMainFont = &font;
    sceneWorld.dialog = &dialog;
    // The right answer leads to level 2, the last valid index of three levels.
    sceneWorld.m_LevelCount = 3;
    data->m_QuizQuestionBorder = 24;
    data->m_QuizAnswersBorder = 40;
    data->m_MoreGamesTextStyle.m_Color = 0xFFFF9600u;
  }
  // Members are destroyed before the base class, so the data must let go of the font before the
  // base is torn down.
  ~Quiz() override { data->m_pMainFont = nullptr; }

  // A scene that starts in the quiz with the answers that have texts.
  CHiddenObjectsScene* QuizScene(std::vector<i32> answerTexts, u32 layout = 1) {
    SceneContent c;
    c.objects = Objects(2);
    c.level.params = 2;
    c.level.param.startText = -1;
    c.level.arrows = {{1, 2}};  // the arrow to level 2 sounds 6
    SceneParamContent p;
    p.startMode = eModeQuizz;
    p.question = 100;
    p.layout = layout;
    for (size_t a = 0; a < answerTexts.size(); ++a) p.answers[a].text = answerTexts[a];
    // Answer 1 is the right one. Its branch fills nearly every kind of action, while those of
    // answers 0 and 2 differ in what they leave out, so each test can tell the branches apart by
    // text and calls.
    p.answers[1].right = 1;
    p.answers[1].rightBranch = {60, {0x00000001u}, {0x0000}, {0x0001}, -1, 2, 9};
    p.answers[0].wrongBranch = {61, {}, {}, {}, 1, -1, 0xFFFF};
    p.answers[2].wrongBranch = {-1, {}, {}, {}, -1, -1, 0xFFFF};
    c.params = {p};
    CHiddenObjectsScene* scene = MakeScene(c);
    // The start mode passes straight on to the param's own start mode, so the scene is already in
    // the quiz when it is returned.
    EXPECT_EQ(scene->SetMode(eModeStart), eOK);
    EXPECT_EQ(scene->GetMode(), eModeQuizz);
    return scene;
  }

  // The position of answer a on the screen, or -1.
  static i32 PositionOf(CHiddenObjectsScene* scene, u32 a) {
    // The order maps a position to an answer number, so the inverse needs a search. Callers use
    // the result as an array index, which holds as long as the order is a permutation of all four.
    for (u32 p = 0; p < kQuizAnswers; ++p) {
      if (scene->GetQuizOrder()[p] == a) return static_cast<i32>(p);
    }
    return -1;
  }

  // A frame of the quiz with the pointer released at height y (no release
  // when y < 0).
  Result Frame(CHiddenObjectsScene* scene, f32 y) {
    font.drawn.clear();
    shared->m_MousePos[1] = y;
    // With y = -1 there is no release, and the nearest text, the question at 48, is too far away
    // to be touched.
    shared->m_MouseReleased[0] = y >= 0;
    const Result r = scene->QuizRender();
    // A release lasts one frame; left set, it would count again in the next one.
    shared->m_MouseReleased[0] = 0;
    return r;
  }

  CTestFont font;
  CTestDialog dialog;
};

// How many answers have texts decides which positions are filled; the generator decides only which
// answer goes where. Each case is prepared with twelve seeds, and the filled positions must be the
// same for all of them.
TEST_F(Quiz, TheAnswersTakeFixedPositionsByTheirNumber) {
  struct Case {
    std::vector<i32> texts;
    std::vector<u32> held;  // positions that hold an answer
  } const cases[] = {
      {{-1, 71, -1, -1}, {2}},
      {{70, -1, -1, 73}, {1, 3}},
      {{70, 71, 72, -1}, {1, 2, 3}},
      {{70, 71, 72, 73}, {0, 1, 2, 3}},
  };
  for (const Case& k : cases) {
    CHiddenObjectsScene* scene = QuizScene(k.texts);
    std::vector<std::vector<u8>> orders;
    for (u32 seed = 1; seed <= 12; ++seed) {
      RandomSeed(shared.get(), seed);
      scene->QuizPrepare();
      const u8* order = scene->GetQuizOrder();
      std::vector<u8> o(order, order + 4);
      std::vector<u8> sorted = o;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, (std::vector<u8>{0, 1, 2, 3})) << seed;
      std::vector<u32> held;
      for (u32 p = 0; p < 4; ++p) {
        // Here o[p] is the answer at position p. For texts {-1, 71, -1, -1}, only answer 1 has a
        // text, so p is kept where o[p] is 1, which must be position 2.
        if (k.texts[o[p]] != -1) held.push_back(p);
      }
      EXPECT_EQ(held, k.held) << seed;
      orders.push_back(o);
    }
    std::sort(orders.begin(), orders.end());
    // Sorting brings equal orders together, as unique needs. More than one must remain, even with
    // a single text, where only the empty answers can change places.
    EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 1) << k.held.size();
  }
  // With four answers the order is the first four distinct draws of the
  // generator's top two bits.
  CHiddenObjectsScene* scene = QuizScene({70, 71, 72, 73});
  // Seeded after the scene is made, so draws during its start cannot shift the sequence compared
  // here.
  RandomSeed(shared.get(), 77);
  std::mt19937 script(77);
  std::vector<u8> expected;
  while (expected.size() < 4) {
    // Shifting a 32-bit draw right by 30 leaves 0 to 3, one value for each answer; repeated values
    // are skipped below.
    const u8 index = static_cast<u8>(script() >> 30);
    if (std::find(expected.begin(), expected.end(), index) == expected.end()) expected.push_back(index);
  }
  scene->QuizPrepare();
  EXPECT_EQ(std::vector<u8>(scene->GetQuizOrder(), scene->GetQuizOrder() + 4), expected);
}

TEST_F(Quiz, TextsWrapAtTheLayoutsWidthAndGoOnScreenAtItsPlaces) {
  struct Case {
    u32 layout;
    u16 answerWidth;
    f32 x[4], y[4];
  } const cases[] = {
      {1, 1024 - 40, {0, 0, 0, 0}, {0.25f, 0.40625f, 0.5625f, 0.71875f}},
      {2, 512 - 40, {-256, 256, -256, 256}, {0.421875f, 0.296875f, 0.671875f, 0.546875f}},
  };
  for (const Case& k : cases) {
    // Cleared before the scene is made, because the texts are wrapped as it enters the quiz.
    font.widths.clear();
    CHiddenObjectsScene* scene = QuizScene({70, 71, 72, 73}, k.layout);
    // The question comes first with its own border, then the four answers. Layout 2 has two
    // columns, so an answer gets 512 - 40 = 472 units instead of 984.
    EXPECT_EQ(font.widths, (std::vector<u16>{1024 - 24, k.answerWidth, k.answerWidth, k.answerWidth, k.answerWidth}));
    // Nothing is chosen, hence eFailed, yet all five texts are drawn.
    ASSERT_EQ(Frame(scene, -1), eFailed);
    ASSERT_EQ(font.drawn.size(), 5u);
    EXPECT_EQ(font.drawn[0].at.y, 768 * 0.0625f);
    for (u32 p = 0; p < 4; ++p) {
      EXPECT_EQ(font.drawn[1 + p].at.x, k.x[p]) << k.layout << " " << p;
      EXPECT_EQ(font.drawn[1 + p].at.y, 768 * k.y[p]) << k.layout << " " << p;
    }
  }
}

TEST_F(Quiz, AChoiceIsMadeChangedAndConfirmed) {
  CHiddenObjectsScene* scene = QuizScene({70, 71, 72, 73});
  const auto lineOf = [&](u32 a) {
    static constexpr f32 kY[4] = {0.25f, 0.40625f, 0.5625f, 0.71875f};
    // Position 0 gives 768 * 0.25 = 192 and position 1 gives 312.
    return 768 * kY[PositionOf(scene, a)];
  };
  // Calls empties the list as it returns it, so this drops what the start recorded.
  Calls();
  EXPECT_EQ(Frame(scene, 5), eFailed);  // released on no answer
  EXPECT_EQ(scene->GetQuizChoice(), kNoQuizChoice);
  EXPECT_EQ(Frame(scene, lineOf(0)), eOK);
  EXPECT_EQ(scene->GetQuizChoice(), 0);
  EXPECT_EQ(Calls(), std::vector<std::string>{"dialog sound"});
  // Another answer moves the choice; nothing is applied before the next button.
  EXPECT_EQ(Frame(scene, lineOf(2)), eOK);
  EXPECT_EQ(scene->GetQuizChoice(), 2);
  EXPECT_EQ(Frame(scene, lineOf(0)), eOK);
  EXPECT_EQ(scene->GetQuizChoice(), 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"dialog sound", "dialog sound"}));
  EXPECT_EQ(Frame(scene, -1), eFailed);
  EXPECT_EQ(scene->PeekText(), -1);
  // The chosen answer is drawn in the chosen colour, at the fade's alpha
  // (the quiz has not faded in yet: 1).
  ASSERT_EQ(font.drawn.size(), 5u);
  // The colour comes from the text style set in the fixture, 0xFFFF9600, with its alpha replaced
  // by 1.
  EXPECT_EQ(font.drawn[1 + PositionOf(scene, 0)].color, 0x01FF9600u);
  EXPECT_EQ(font.drawn[1 + PositionOf(scene, 1)].color, 0x01FFFFFFu);
  // Space is the next button: the wrong branch of answer 0 is applied.
  shared->m_KeyPressed[KeyIndexFromVirtualKey(VK_SPACE)] = 1;
  EXPECT_EQ(Frame(scene, -1), eOK);
  shared->m_KeyPressed[KeyIndexFromVirtualKey(VK_SPACE)] = 0;
  EXPECT_EQ(Calls(), (std::vector<std::string>{"dialog sound", "param 1", "check tooltips"}));
  EXPECT_EQ(scene->PeekText(), 61);
  EXPECT_EQ(scene->GetQuizChoice(), 0);  // the choice stays
}

TEST_F(Quiz, TheRightAndWrongBranches) {
  sceneWorld.audio = true;
  AddSceneTooltip(kTooltipKindObjectList, 2);
  CHiddenObjectsScene* scene = QuizScene({70, 71, 72, 73});
  EXPECT_EQ(scene->QuizOnAnswer(), eFailed);  // no choice
  struct Case {
    const char* what;
    u8 choice;
    std::vector<std::string> calls;
    i32 text;
  } const cases[] = {
      {"right: notify, show, the next level, set param, sound", 1,
       {"notify 0 0 1", "request 2", "check tooltips", "play 9"}, 60},
      {"wrong: another param", 0, {"param 1", "check tooltips"}, 61},
      {"wrong without text, level or param: its actions only", 2, {"check tooltips"}, -1},
  };
  for (const Case& k : cases) {
    // Hidden again, so that only this case's show action can make it visible.
    scene->GetItem(0)->m_Flags = 0;
    while (scene->PeekText() != -1) scene->PopText();
    Calls();
    // The choice as the quiz's input makes it.
    scene->LeaveParam();
    scene->SetMode(eModeQuizz);
    shared->m_MousePos[1] = 768 * std::array<f32, 4>{0.25f, 0.40625f, 0.5625f, 0.71875f}[PositionOf(scene, k.choice)];
    shared->m_MouseReleased[0] = 1;
    ASSERT_EQ(scene->QuizRender(), eOK) << k.what;
    shared->m_MouseReleased[0] = 0;
    ASSERT_EQ(scene->GetQuizChoice(), k.choice) << k.what;
    // Drops the sound of the choice; what follows comes from the answer alone.
    Calls();
    EXPECT_EQ(scene->QuizOnAnswer(), eOK) << k.what;
    EXPECT_EQ(Calls(), k.calls) << k.what;
    EXPECT_EQ(scene->PeekText(), k.text) << k.what;
    if (k.choice == 1) {
      EXPECT_NE(scene->GetItem(0)->m_Flags & eItemVisible, 0u) << k.what;  // the show action
      EXPECT_EQ(scene->GetCurrentParam(), 1u) << k.what;                    // the set-param action
      // The right branch moved to param 1, while the quiz is in param 0, which the next case
      // needs.
      scene->SetCurrentParam(0);
    }
  }
  // Leaving the param after the right answer plays the arrow sound of its level.
  scene->SetMode(eModeQuizz);
  shared->m_MousePos[1] = 768 * std::array<f32, 4>{0.25f, 0.40625f, 0.5625f, 0.71875f}[PositionOf(scene, 1)];
  shared->m_MouseReleased[0] = 1;
  scene->QuizRender();
  shared->m_MouseReleased[0] = 0;
  Calls();
  scene->LeaveParam();
  const std::vector<std::string> calls = Calls();
  // The right branch asked for level 2, whose arrow has sound 6. Other calls may stand beside it,
  // so only its presence is checked.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "play 6"), calls.end());
}

}  // namespace
}  // namespace world_test
