// The GTK front end: no display means no dialog; on Xvfb the dialog shows
// and the player's choice (made through the model once it is on screen)
// comes back.
#include <cstdlib>

#include "tests/fixtures/Xvfb.h"
#include "tests/platform/dialog/TestDialog.h"

namespace {

TEST(GtkDialog, WithoutADisplayTheDialogIsNotShown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: GTK starts only once
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        TestRecord record;
        _exit(ShowSelectPlatform(record) == -1 && record.initCalls == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

int g_shown = 0;

void PickOpenGlAndLaunch(HWND dialog) {
  ++g_shown;
  CDialogModel* model = FindDialogModel(dialog);
  ASSERT_NE(model, nullptr);
  model->Choose(IDC_RENDERER, EntryOf(*model, IDC_RENDERER, u"OpenGL 1.2"));
  model->Click(IDC_FULLSCREEN);
  model->Accept();
}

TEST(GtkDialog, TheShownDialogGivesBackThePlayersChoice) {
  ASSERT_TRUE(StartXvfb());
  ASSERT_TRUE(GtkDialogFrontEnd().Open());
  SetDialogShownHook(PickOpenGlAndLaunch);
  TestRecord record;
  record.flags = 0x200;
  EXPECT_EQ(ShowSelectPlatform(record), IDOK);
  SetDialogShownHook(nullptr);
  EXPECT_EQ(g_shown, 1);
  EXPECT_EQ(record.renderer, 4);
  EXPECT_TRUE(record.fullscreen);
  EXPECT_EQ(record.rendererChanges, 1);
  EXPECT_TRUE(record.destroyed);
}

}  // namespace
