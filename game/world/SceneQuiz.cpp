// The quiz of a scene: the question and answers prepared and arranged, the
// fade, the drawing and input, and the applying of the chosen answer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/3d/Font.h"
#include "engine/3d/FontLayout.h"
#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "game/interface/Background.h"
#include "game/interface/DialogBase.h"
#include "game/interface/UiServices.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/HiddenObjectsScene.h"

namespace {

constexpr char16_t kMissingGameString[] = u"MISSING GAME STRING !!!";
// At a frame factor of 1 the fade is complete after about ten ticks.
constexpr f32 kFadeStep = 0.1f;           // quiz fade per tick
constexpr f32 kQuestionY = 0.0625f;       // of the virtual height
// Indexed by position, not by answer. At a virtual height of 768 the rows lie at 192, 312, 432 and
// 552.
constexpr f32 kColumnY[kQuizAnswers] = {0.25f, 0.40625f, 0.5625f, 0.71875f};
// Even positions are in the left column and odd ones in the right. At height 768 they lie at 324,
// 228, 516 and 420, so from top to bottom the positions run 1, 0, 3, 2.
constexpr f32 kTwoColumnsY[kQuizAnswers] = {0.421875f, 0.296875f, 0.671875f, 0.546875f};
constexpr ColorARGB kDeveloperRight = 0xFF00FF00u, kDeveloperWrong = 0xFFFF0000u;
// Languages written without spaces between words: a line breaks anywhere.
constexpr i32 kJapanese = 5, kChinese = 6;

ColorARGB WithAlpha(ColorARGB color, u32 alpha) { return (color & 0x00FFFFFFu) | (alpha << 24); }

// The branch's actions that run when it is applied, in order, and the one
// that runs last.
constexpr u32 kBranchItemOrder[] = {eBranchShowItems, eBranchHideItems, eBranchDisableItems, eBranchEnableItems};

}  // namespace

// The fade is kept as the raw bits of a float in m_ClassWord1. Read and write it only through this
// pair of methods, since a plain assignment could convert the number instead of copying its bits.
f32 CHiddenObjectsScene::GetQuizFade() const {
  f32 f = 0.0f;
  std::memcpy(&f, &m_ClassWord1, 4);
  return f;
}

void CHiddenObjectsScene::SetQuizFade(f32 fade) { std::memcpy(&m_ClassWord1, &fade, 4); }

// The game string of id, its line-break symbols turned into line feeds,
// word-wrapped at width into destination (kLongTextUnits units). The text
// is copied with its bound into a buffer as large as the destination, so a
// long text is neither cut at a path's length nor written past it.
void CHiddenObjectsScene::QuizPrepareText(i32 id, char16_t* destination, f32 width) {
  SharedInfos* s = m_pSharedInfos;
  const char16_t* text = ServiceGetGameString(s, id);
  if (!text) text = kMissingGameString;
  char16_t source[kLongTextUnits];
  WStrCopy(source, kLongTextUnits, text);
  const char16_t bar = ServiceGetSymbol(s, u'|');
  for (char16_t* c = source; *c; ++c) {
    if (*c == bar) *c = u'\n';
  }
  std::memset(destination, 0, kLongTextUnits * sizeof(char16_t));
  const GameData* data = Data();
  CVellFont* font = data ? data->m_pMainFont : nullptr;
  if (!font) {
    WStrCopy(destination, kLongTextUnits, source);
    return;
  }
  const TextStyle style = Host().GetGameTextStyle();
  const i32 language = ServiceGetLanguage(s);
  // A break character of 0 is passed for the two languages that break anywhere; the others break
  // at the symbol for a space.
  const char16_t breakChar = language == kJapanese || language == kChinese ? 0 : ServiceGetSymbol(s, u' ');
  // Clamped before the cast, because converting a float outside the u16 range is undefined. A
  // border wider than the column gives a negative width, which becomes 0.
  const u16 wrap = static_cast<u16>(std::clamp(width, 0.0f, 65535.0f));
  font->WordWrap(style.m_ScaleX, style.m_ScaleY, source, destination, kLongTextUnits, wrap, breakChar,
                 ServiceGetNoBreakAfter(s), ServiceGetNoBreakBefore(s));
  destination[kLongTextUnits - 1] = 0;
}

void CHiddenObjectsScene::QuizPrepare() {
  // The choice and the fade are reset before the check for a param, so an old choice does not
  // survive a failed preparation.
  m_QuizChoice = kNoQuizChoice;
  SetQuizFade(0.0f);
  SceneParam* p = CurrentSceneParam();
  GameData* data = Data();
  if (!p) return;
  const f32 vw = static_cast<f32>(m_pSharedInfos->m_VirtualWidth);
  if (data) {
    QuizPrepareText(p->m_QuizQuestion, data->m_QuizQuestionText, vw - data->m_QuizQuestionBorder);
    // Layout 1 is a single column over the full width; any other layout gives each answer half.
    // With a virtual width of 1024 that is 512, less the border.
    const f32 column = p->m_QuizLayout == 1 ? vw : static_cast<f32>(m_pSharedInfos->m_VirtualWidth / 2);
    for (u32 a = 0; a < kQuizAnswers; ++a) {
      if (p->m_Answers[a].m_Text != -1) {
        QuizPrepareText(p->m_Answers[a].m_Text, data->m_QuizAnswerTexts[a], column - data->m_QuizAnswersBorder);
      }
    }
  }
  u32 answers = 0;
  for (const QuizAnswer& a : p->m_Answers) answers += a.m_Text != -1 ? 1 : 0;
  bool placed[kQuizAnswers] = {};
  for (u32 pos = 0; pos < kQuizAnswers; ++pos) {
    // The top two bits of the draw give 0 to 3, and a number already placed is drawn again, so
    // m_QuizOrder becomes a random permutation. Empty answers take part too and are moved out of
    // the way below.
    u32 index = RandomNext(m_pSharedInfos) >> 30;
    while (placed[index]) index = RandomNext(m_pSharedInfos) >> 30;
    placed[index] = true;
    m_QuizOrder[pos] = static_cast<u8>(index);
  }
  auto holds = [&](u32 pos) { return p->m_Answers[m_QuizOrder[pos]].m_Text != -1; };
  // Swaps with the first listed position that is empty and does nothing if there is none. Swapping
  // keeps m_QuizOrder a permutation.
  auto swapWithEmpty = [&](u32 pos, std::initializer_list<u32> others) {
    for (u32 o : others) {
      if (!holds(o)) {
        std::swap(m_QuizOrder[pos], m_QuizOrder[o]);
        return;
      }
    }
  };
  // A single answer ends at position 2, whichever position the shuffle gave it.
  if (answers == 1) {
    if (!holds(2)) {
      for (u32 o : {0u, 1u, 3u}) {
        if (holds(o)) {
          std::swap(m_QuizOrder[2], m_QuizOrder[o]);
          break;
        }
      }
    }
  } else if (answers == 2) {
    // Two answers end at positions 1 and 3. If the shuffle put them at 0 and 1, position 1 is
    // taken, so the one at 0 goes to 3.
    if (holds(0)) swapWithEmpty(0, {1, 3});
    if (holds(2)) swapWithEmpty(2, {1, 3});
  } else if (answers == 3) {
    // With three answers there is one empty position, and this swap makes it position 0.
    if (holds(0)) swapWithEmpty(0, {1, 2, 3});
  }
}

i32 CHiddenObjectsScene::QuizFadeIn() {
  const f32 fade = GetQuizFade() + kFadeStep * static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  SetQuizFade(std::min(fade, 1.0f));
  UpdateFades();
  return 0;
}

Result CHiddenObjectsScene::QuizRender() {
  SharedInfos* s = m_pSharedInfos;
  CGameHost& host = Host();
  GameData* data = Data();
  SceneParam* p = CurrentSceneParam();
  if (!data || !p) return eFailed;
  // Alpha runs from 1 to 255: a fade of 0 gives 1, and 0.5 gives 127. It is never 0, even on the
  // first frame.
  const u32 alpha = std::max(1u, static_cast<u32>(std::floor(std::clamp(GetQuizFade(), 0.0f, 1.0f) * 255.0f)));
  if (CBackground* background = host.GetBackground()) background->RenderDarken(alpha);
  const TextStyle style = host.GetGameTextStyle();
  const f32 vh = static_cast<f32>(s->m_VirtualHeight);
  CVellFont* font = data->m_pMainFont;
  // Indexed by position, while m_QuizChoice holds an answer index; m_QuizOrder translates between
  // them. Without a font nothing is hovered, so a click chooses nothing.
  bool hovered[kQuizAnswers] = {};
  if (font) {
    font->DrawText(data->m_QuizQuestionText, {0.0f, vh * kQuestionY, 0.0f}, eTextScreenCenterX,
                   WithAlpha(style.m_Color, alpha), style.m_ScaleX, style.m_ScaleY, nullptr, nullptr, 0);
    const f32 q = static_cast<f32>(s->m_VirtualWidth / 4);
    const CVector2 pointer = {s->m_MousePos[0], s->m_MousePos[1]};
    for (u32 pos = 0; pos < kQuizAnswers; ++pos) {
      const u32 a = m_QuizOrder[pos];
      if (a >= kQuizAnswers || p->m_Answers[a].m_Text == -1) continue;
      // The x values are offsets from the screen centre: a quarter of the width to either side, so
      // 256 at a width of 1024.
      const CVector3 at = p->m_QuizLayout == 1 ? CVector3{0.0f, vh * kColumnY[pos], 0.0f}
                                               : CVector3{pos % 2 ? q : -q, vh * kTwoColumnsY[pos], 0.0f};
      ColorARGB color = a == m_QuizChoice ? data->m_MoreGamesTextStyle.m_Color : style.m_Color;
      // The chosen answer is left out, so its highlight stays visible under the developer colours.
      if (data->m_bDeveloperMode && data->m_bCollisionDisplay && a != m_QuizChoice) {
        color = p->m_Answers[a].m_bRight ? kDeveloperRight : kDeveloperWrong;
      }
      const CVector3 pen = font->DrawText(data->m_QuizAnswerTexts[a], at, eTextScreenCenterX | eTextHoverBand,
                                          WithAlpha(color, alpha), style.m_ScaleX, style.m_ScaleY, &pointer, nullptr, 0);
      // Drawing also does the hit test: DrawText is given the pointer and reports a hit in pen.z.
      // The answers must therefore be drawn before the click is handled below.
      hovered[pos] = pen.z != 0.0f;
    }
  }
  // With a choice the next button applies it; a click on an answer (again)
  // chooses that one.
  CDialogBase* dialog = host.GetMenuDialog();
  if (m_QuizChoice != kNoQuizChoice && dialog) {
    dialog->HideNavButtons();
    dialog->ShowNavButtons(false, true, false);
    dialog->UpdateNavButtons();
    dialog->RenderNavButtons();
    // Tested before the answers, so a click that presses the button is not also taken as a new
    // choice.
    if (dialog->GetClickedNavButton() != eNavNone) {
      dialog->PlaySound();
      QuizOnAnswer();
      return eOK;
    }
  }
  // eFailed here means that no input was used this frame, not that drawing went wrong.
  if (!s->m_MouseReleased[0]) return eFailed;
  for (u32 pos = 0; pos < kQuizAnswers; ++pos) {
    if (!hovered[pos]) continue;
    m_QuizChoice = m_QuizOrder[pos];
    if (dialog) dialog->PlaySound();
    return eOK;
  }
  return eFailed;
}

Result CHiddenObjectsScene::QuizOnAnswer() {
  SceneParam* p = CurrentSceneParam();
  if (!p || m_QuizChoice >= kQuizAnswers) return eFailed;
  const QuizAnswer& answer = p->m_Answers[m_QuizChoice];
  // The answer's own flag selects the branch, and everything below acts on that branch alone.
  const QuizBranch& branch = answer.m_bRight ? answer.m_Right : answer.m_Wrong;
  if (branch.m_Text != -1) PushText(branch.m_Text);
  if (CAction* notify = branch.m_pActions[eBranchNotifyTooltip].get()) notify->Execute(m_Index);
  for (u32 slot : kBranchItemOrder) {
    if (CAction* a = branch.m_pActions[slot].get()) a->Execute(-1);
  }
  CGameHost& host = Host();
  // The next level comes first: when a branch names both a level and a param, the param is not
  // requested.
  if (branch.m_NextLevel != -1) {
    EndLevelOrRequest(branch.m_NextLevel);
  } else if (branch.m_OtherParam != -1) {
    host.RequestParam(branch.m_OtherParam);
  }
  if (CAction* setParam = branch.m_pActions[eBranchSetParam].get()) setParam->Execute(-1);
  // Runs after all the branch's actions, so the check sees what they changed.
  host.CheckTooltipsComplete();
  if (host.HasAudio() && branch.m_Sound != kNoSceneSound) host.PlaySound(branch.m_Sound);
  return eOK;
}
