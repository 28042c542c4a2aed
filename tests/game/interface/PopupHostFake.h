// A game world for popup tests: labels given by the test, and a log of the
// calls the popup makes on the world (clicks, labels, bubble, background).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "game/interface/PopupTextHost.h"
#include "tests/game/interface/InterfaceFixture.h"

namespace ui_test {

// Answers the popup's questions from public fields that a test may change at any time, and records
// its calls in three places: m_Log for calls, m_Drawn for texts and m_BubbleAt for the last bubble
// position. The world is held by reference and must outlive this object.
class FakePopupHost : public CPopupTextHost {
 public:
  explicit FakePopupHost(UiWorld& w) : m_World(w) {}

  CVellFont* GetMainFont() override { return m_World.font.get(); }
  i32 GetFontType() override { return m_FontType; }
  // With the 1024 wide virtual screen this leaves 824 units, or 82 whole characters of width 10 on
  // a line.
  u16 GetPopupTextBorder() override { return 200; }
  u16 GetPopupTextStyle() override { return 12; }
  TextDrawFunction GetTextDrawFunction() override { return RecordPopupDraw; }
  // Goes with RecordPopupDraw, so the texts drawn end up in m_Drawn. Take does not empty that
  // list.
  void* GetTextUserData() override { return &m_Drawn; }
  bool AreLabelsLoaded() override { return m_bLabelsLoaded; }
  u32 GetLabelCount() override { return static_cast<u32>(m_Labels.size()); }
  bool GetLabel(u32 index, PopupLabel* out) override {
    // Out of range leaves *out untouched.
    if (index >= m_Labels.size()) return false;
    *out = m_Labels[index];
    return true;
  }
  void RenderLabel(i32 index, f32 progress) override { Log("label %d %.2f", index, progress); }
  void GetNavigationButtons(f32* next, f32* previous, f32* button) override {
    *next = 900;
    *previous = 100;
    *button = 100;
  }
  void PlayClickSound() override { m_Log.push_back("click"); }
  void LayoutBubble(f32 w, f32 h, bool arrowLeft) override { Log("bubble layout %.0f %.0f %d", w, h, arrowLeft); }
  // Not logged, so a test that compares the whole log does not see it.
  void SetBubblePosition(f32 x, f32 y) override {
    m_BubbleAt[0] = x;
    m_BubbleAt[1] = y;
  }
  void RenderBubble(u32 alpha) override { Log("bubble %u", alpha); }
  bool HasBackgroundPicture() override { return m_bPicture; }
  void RenderBackgroundPicture() override { m_Log.push_back("picture"); }
  void RenderBackgroundDarken(u32 alpha) override { Log("darken %u", alpha); }

  // The log since the last call, emptied.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(m_Log);
    return out;
  }

  UiWorld& m_World;
  std::vector<PopupLabel> m_Labels;
  bool m_bLabelsLoaded = true;
  bool m_bPicture = false;
  i32 m_FontType = 1;
  f32 m_BubbleAt[2] = {0, 0};
  std::vector<PopupDraw> m_Drawn;
  std::vector<std::string> m_Log;

 private:
  // Formats one line, for example "label 0 0.10" for label 0 at progress 0.1. A line longer than
  // 95 characters is cut, not overrun.
  template <typename... Args>
  void Log(const char* format, Args... args) {
    char line[96];
    std::snprintf(line, sizeof line, format, args...);
    m_Log.push_back(line);
  }
};

}  // namespace ui_test
