/*
 * Checks the operating-system helpers directly, without a window or SDL: text conversion, path
 * translation, folders and moves, the user data folder, web addresses and the clock. The file
 * tests work on real files inside a TempFolder and pass names as UTF-16, the form the helpers
 * take. The user data test changes environment variables of the whole process, so it has to put
 * APPDATA back before it ends.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "platform/os/Files.h"
#include "platform/os/Shell.h"
#include "platform/os/Time.h"
#include "platform/os/Utf.h"
#include "tests/fixtures/TempFolder.h"

TEST(Utf, RoundTripIncludingSurrogates) {
  const std::u16string text = u"caf\u00e9 \u20ac \U0001F600";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text.c_str()).c_str()), text);
  // A high surrogate with no low half becomes U+FFFD, EF BF BD in UTF-8, and the x after it
  // survives.
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\xFFFD");
}

TEST(Files, BackslashNamesAndRelativeNamesResolve) {
  EXPECT_EQ(OsNativePath(u"/tmp\\a\\b.txt"), "/tmp/a/b.txt");
  EXPECT_EQ(OsNativePath(u"Data_full_Win32\\x.pak"), OsExecutableFolder() + "Data_full_Win32/x.pak");
  EXPECT_EQ(OsExecutableFolder().back(), '/');
}

TEST(Files, FolderCreationAndMoveNeverReplaces) {
  TempFolder tmp;
  const std::u16string dir = tmp.WideFile("sub");
  EXPECT_TRUE(OsCreateDirectory(dir.c_str()));
  EXPECT_TRUE(OsCreateDirectory(dir.c_str()));  // existing folder is no failure
  tmp.Write("a", "old");
  tmp.Write("b", "new");
  EXPECT_FALSE(OsMoveFile(tmp.WideFile("a").c_str(), tmp.WideFile("b").c_str()));
  EXPECT_EQ(tmp.Read("b"), "new");
  EXPECT_TRUE(OsMoveFile(tmp.WideFile("a").c_str(), tmp.WideFile("c").c_str()));
  EXPECT_EQ(tmp.Read("c"), "old");
  EXPECT_FALSE(OsFileExists(tmp.WideFile("a").c_str()));
}

TEST(Files, UserDataFolderFollowsTheEnvironment) {
  const char* saved = std::getenv("APPDATA");
  // Copied because setenv may invalidate the pointer getenv returned.
  std::string keep = saved ? saved : "";
  setenv("APPDATA", "/tmp/appdata", 1);
  char16_t out[260];
  ASSERT_TRUE(OsUserDataFolder(out, 260));
  EXPECT_EQ(std::u16string(out), u"/tmp/appdata\\");
  // The result needs 13 units and a terminator, so four must fail.
  char16_t tiny[4];
  EXPECT_FALSE(OsUserDataFolder(tiny, 4));
  unsetenv("APPDATA");
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  ASSERT_TRUE(OsUserDataFolder(out, 260));
  EXPECT_EQ(std::u16string(out), u"/tmp/xdg\\");
  unsetenv("XDG_DATA_HOME");
  if (saved) setenv("APPDATA", keep.c_str(), 1);
}

TEST(Shell, OnlyWebAddressesReachTheBrowser) {
  EXPECT_TRUE(OsIsWebAddress(u"http://example.invalid/"));
  EXPECT_TRUE(OsIsWebAddress(u"HTTPS://example.invalid/a?b=c"));
  EXPECT_FALSE(OsIsWebAddress(u"file:///etc/passwd"));
  EXPECT_FALSE(OsIsWebAddress(u"/usr/bin/xterm"));
  EXPECT_FALSE(OsIsWebAddress(u"javascript:alert(1)"));
  EXPECT_FALSE(OsIsWebAddress(u"http://a\nb"));
  EXPECT_FALSE(OsIsWebAddress(nullptr));
  EXPECT_FALSE(OsOpenUrl(u"file:///etc/passwd"));
}

TEST(Time, CounterIsMonotonicAndSleepWaits) {
  const uint64_t a = OsCounter();
  OsSleep(5);
  const uint64_t b = OsCounter();
  // Allows 1 ms of slack: at 1000000 ticks a second the least difference is 4000.
  EXPECT_GE(b - a, OsCounterFrequency() / 1000 * 4);
}
