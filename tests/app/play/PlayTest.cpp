// The game as a player meets it: the real program on the sample game in a
// window of an X server of the test's own, driven only by pointer and key
// events, with pictures of the screen taken on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/app/play/ProgramRun.h"
#include "tests/fixtures/XTestDriver.h"
#include "tests/fixtures/Xvfb.h"

namespace {

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string RunFolder() { return (std::filesystem::temp_directory_path() / "tracer-play").string(); }

}  // namespace

TEST(Play, LogosToMenu) {
  ASSERT_TRUE(StartXvfb());
  CProgramRun run(RunFolder());
  ASSERT_TRUE(run.Prepare());
  ASSERT_TRUE(run.Start());
  CXTestDriver x;
  ASSERT_TRUE(x.Open());
  ASSERT_TRUE(x.FindWindow("", 60000));
  Wait(3000);
  EXPECT_TRUE(x.SavePng(RunFolder() + "/01-logo.png"));
  for (int i = 0; i < 4; ++i) {
    x.Click(x.Width() / 2, x.Height() / 2);
    Wait(1500);
  }
  Wait(3000);
  EXPECT_TRUE(x.SavePng(RunFolder() + "/02-menu.png"));
  x.Key("Escape");
  EXPECT_TRUE(run.WaitEnd(20000));
  EXPECT_EQ(run.ExitStatus(), 0);
}
