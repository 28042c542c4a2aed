// The game world of the sample game driven as a player drives it: window
// messages in, one frame at a fixed frame factor at a time, the screen
// state read back. The world has focus; the null renderer draws nothing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>
#include <string>

#include "engine/3d/Container.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/MenuDialog.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/HiddenObjectsWorld.h"
#include "platform/win/Messages.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/game/world/Bytes.h"
#include "tests/game/world/SampleData.h"
#include "tools/sample/SampleGame.h"

namespace world_test {

struct WorldFlowFixture : ::testing::Test {
  // A copy of the sample, started (its scenes as hidden-object scenes, as
  // the program runs them and as its virgin profile saved them, unless a
  // creator is given).
  // replaced: an archive entry whose bytes are replacement.
  void Start(LevelCreator scene = CreateHiddenObjectsScene, const std::string& replaced = "",
             const std::string* replacement = nullptr) {
    const std::filesystem::path folder = data.Path() + "game" + std::to_string(starts++);
    CopySample(folder, replaced, replacement);
    game = std::make_unique<CSampleGame>(folder);
    ASSERT_EQ(game->Start(scene), eOK);
    w = game->World();
    s = w->m_pSharedInfos;
    s->m_HasFocus = 1;
    s->m_RenderCount = 1;
  }
  void Stop() {
    if (game) game->Stop();
    game.reset();
    w = nullptr;
  }
  ~WorldFlowFixture() override { Stop(); }

  void Frame() {
    s->m_FrameFactor = 1.0;
    ASSERT_EQ(w->Move(), eOK);
    s->m_FrameFactor = 1.0;
    w->Render();
    for (int i = 0; i < kKeyCount; ++i) s->m_KeyReleased[i] = s->m_KeyPressed[i] = 0;
    s->m_KeyReleasedCount = s->m_KeyPressedCount = 0;
    for (int i = 0; i < 3; ++i) s->m_MouseReleased[i] = s->m_MousePressed[i] = 0;
  }
  // Frames until the state is reached, at most limit; true when reached.
  bool RunUntil(i32 state, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (w->GetScreenState() == state && w->GetPendingScreenState() == 0) return true;
      Frame();
    }
    return w->GetScreenState() == state;
  }
  void Send(u32 message, uintptr_t wParam, f32 x, f32 y) {
    const u32 packed = (static_cast<u32>(y) << 16) | (static_cast<u32>(x) & 0xFFFF);
    WorldMessage m{nullptr, message, wParam, static_cast<intptr_t>(packed)};
    w->OnMessage(&m);
  }
  void ClickAt(f32 x, f32 y) {
    Send(WM_LBUTTONDOWN, 0, x, y);
    Frame();
    Send(WM_LBUTTONUP, 0, x, y);
    Frame();
  }
  // A drag with the left button from (x0, y0) to (x1, y1) in steps moves,
  // one frame each.
  void Drag(f32 x0, f32 y0, f32 x1, f32 y1, int steps = 8) {
    Send(WM_MOUSEMOVE, 0, x0, y0);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, x0, y0);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      const f32 t = static_cast<f32>(i) / static_cast<f32>(steps);
      Send(WM_MOUSEMOVE, MK_LBUTTON, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
      Frame();
    }
    Send(WM_LBUTTONUP, 0, x1, y1);
    Frame();
  }
  C3DContainer* Item(u32 id) const {
    CMenuDialog* menu = w->GetMenuDialog();
    C3DContainer* items = menu ? menu->GetItemContainer() : nullptr;
    return items ? items->FindById(id) : nullptr;
  }
  // A click on the menu dialog's container of that id.
  void Click(u32 id) {
    C3DContainer* target = Item(id);
    ASSERT_NE(target, nullptr) << "no container " << id << " in dialog " << w->GetMenuDialog()->GetCurrentDialog();
    CVector3 p;
    target->GetPosition(&p);
    ClickAt(p.x, p.y);
  }

  // A click on a navigation button of the menu dialog.
  void ClickNav(i32 id) {
    C3DContainer* button = w->GetMenuDialog()->GetNavButton(id);
    ASSERT_NE(button, nullptr) << id;
    CVector3 p;
    button->GetPosition(&p);
    ClickAt(p.x, p.y);
  }
  // Frames until play, paging any text with the next button and closing
  // the help pages.
  bool PlayUntilPlay() {
    for (int i = 0; i < 600; ++i) {
      if (w->GetScreenState() == eScreenPlay && w->GetPendingScreenState() == 0) return true;
      const i32 state = w->GetScreenState();
      if ((state == eScreenLevelText || state == eScreenMessage || state == eScreenObjective) && i % 10 == 0)
        ClickNav(eNavNext);
      else if (state == eScreenHelp && w->GetPendingScreenState() == 0 && i % 10 == 0)
        ClickNav(eNavClose);
      else
        Frame();
    }
    return false;
  }

  int starts = 0;
  UserFolderScope user;
  TempFolder data;
  std::unique_ptr<CSampleGame> game;
  CHiddenObjectsWorld* w = nullptr;
  SharedInfos* s = nullptr;
};

}  // namespace world_test
