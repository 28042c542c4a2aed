/*
 * Checks how the options file, the web password store and the prefetch parameters are read and
 * written. OptionsBytes lays out a raw file field by field, and WriteUserFile puts it in a
 * temporary user folder under the current or the older name, where LoadOptionsFile and
 * SaveOptionsFile then work on it. Each test starts with new game data and default option values,
 * so a default that is still there shows that a field was not reached.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "engine/core/WideString.h"
#include "game/world/Options.h"
#include "game/world/Prefetch.h"
#include "game/world/WebPassword.h"
#include "game/world/GameData.h"
#include "tests/game/world/Bytes.h"

namespace world_test {
namespace {

constexpr UserFolder kFolder = {kCollectionName, u"Tracer"};

// An options file with the given raw values; names and account empty
// unless given (the login and password bit-inverted as stored).
std::string OptionsBytes(i32 language, u8 slot, f32 music, f32 sound, const std::u16string& password = u"") {
  Bytes b;
  // The fields up to the brightness take 18 bytes; three names of 65 bytes bring that to 213 and
  // the flag to 214. The login then ends at 238, the password at 262 and the last field at 326.
  b.Put<u16>(12).Put<u8>(2).Put<u8>(1).Put(language).Put(slot).Put(music).Put(sound).Put<u8>(200);
  for (int n = 0; n < 3; ++n) b.Put<u8>(2).Zeros(64);
  b.Put<u8>(1);
  b.Zeros(24);  // login
  // Only the password's characters are inverted; unused units are written as plain 0. Anything
  // past 12 characters is cut.
  for (size_t i = 0; i < 12; ++i) b.Put<u16>(i < password.size() ? static_cast<u16>(~password[i]) : 0);
  b.Zeros(64);
  return b.b;
}

mode_t ModeOf(const std::string& path) {
  // Zeroed first, so a path that stat cannot read gives mode 0 and fails the comparison.
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

struct OptionsTest : ::testing::Test {
  OptionsTest() { data = NewGameData(); }
  ~OptionsTest() override { DeleteGameData(data); }
  void WriteUserFile(const std::string& name, const std::string& bytes, bool older = false) {
    std::filesystem::create_directories(user.tmp.Path() + "Zyk Voyage/Tracer");
    user.tmp.Write("Zyk Voyage/Tracer/Tracer." + std::string(older ? "" : "v2.") + name, bytes);
  }
  std::string ReadUserFile(const std::string& name) {
    return user.tmp.Read("Zyk Voyage/Tracer/Tracer.v2." + name);
  }
  UserFolderScope user;
  GameData* data = nullptr;
  OptionValues values = DefaultOptionValues(1);
};

TEST_F(OptionsTest, ValuesAreClampedAsTheyAreRead) {
  struct Case {
    i32 language;
    u8 slot;
    f32 music, sound;
    i32 language2;
    u8 slot2;
    f32 music2, sound2;
  } const cases[] = {
      {15, 9, 1.7f, 0.25f, 11, 3, 1.0f, 0.25f},
      {-3, 2, -0.5f, NAN, 0, 2, 0.0f, 0.0f},
      {5, 3, 0.5f, 1.0f, 5, 3, 0.5f, 1.0f},
      {11, 255, INFINITY, -INFINITY, 11, 3, 1.0f, 0.0f},
  };
  // Languages run from 0 to 11, slots end at 3 and volumes lie between 0 and 1, so 15 becomes 11
  // and 1.7 becomes 1. NaN compares false with every bound, so a plain clamp could let it through;
  // here it must end as 0.
  for (const Case& c : cases) {
    ByteStream in(OptionsBytes(c.language, c.slot, c.music, c.sound));
    char16_t old[13];
    ASSERT_EQ(ReadOptions(&in.stream, &values, data, old), eOK);
    EXPECT_EQ(values.m_Language, c.language2) << c.language;
    EXPECT_EQ(data->m_ProfileSlot, c.slot2) << int(c.slot);
    EXPECT_EQ(values.m_MusicVolume, c.music2) << c.music;
    EXPECT_EQ(values.m_SoundVolume, c.sound2) << c.sound;
    EXPECT_EQ(values.m_Brightness, 200);
  }
}

TEST_F(OptionsTest, ShortOrForeignFilesKeepWhatWasRead) {
  const std::string whole = OptionsBytes(7, 1, 0.5f, 0.5f);
  // 9 is 2 + 1 + 1 + 4 + 1, so the music volume is the first field missing.
  ByteStream cut(whole.substr(0, 9));  // through the profile slot
  char16_t old[13];
  data->m_ProfileSlot = 0;
  EXPECT_EQ(ReadOptions(&cut.stream, &values, data, old), eFailed);
  EXPECT_EQ(values.m_Language, 7);
  EXPECT_EQ(data->m_ProfileSlot, 1);
  EXPECT_EQ(values.m_MusicVolume, 1.0f);  // not reached: the default stays

  std::string older = whole;
  // This is the low byte of the leading u16, so 12 becomes 11 while the rest of the file stays
  // valid.
  older[0] = 11;  // version 11
  ByteStream foreign(older);
  values = DefaultOptionValues(1);
  data->m_ProfileSlot = 7;
  EXPECT_EQ(ReadOptions(&foreign.stream, &values, data, old), eFailed);
  EXPECT_EQ(values.m_Language, kSystemLanguage);
  // Even a refused file leaves the slot in range: the 7 set above comes down to 3, the highest
  // slot.
  EXPECT_EQ(data->m_ProfileSlot, 3);
}

// A name stored with all 32 units set ends at its 31st unit.
TEST_F(OptionsTest, NamesAreAlwaysTerminated) {
  Bytes b;
  b.Put<u8>(2);
  for (int i = 0; i < 32; ++i) b.Put<u16>(u'A');
  ByteStream in(b.b);
  char16_t name[32];
  ASSERT_EQ(ReadProfileName(name, &in.stream), eOK);
  EXPECT_EQ(WStrLen(name), 31u);
  // As long as a good name, so only the first byte, 3 instead of 2, can cause the refusal.
  ByteStream wrongMarker(std::string(1, '\3') + std::string(64, 'A'));
  EXPECT_EQ(ReadProfileName(name, &wrongMarker.stream), eFailed);
}

TEST_F(OptionsTest, FirstStartCreatesPrivateFolders) {
  // There is no file yet, so the load fails, but it must still have made both folders, open to the
  // owner alone.
  EXPECT_EQ(LoadOptionsFile(kFolder, &values, data), eFailed);
  EXPECT_EQ(ModeOf(user.tmp.Path() + "Zyk Voyage"), 0700u);
  EXPECT_EQ(ModeOf(user.tmp.Path() + "Zyk Voyage/Tracer"), 0700u);
  EXPECT_EQ(values.m_Fullscreen, 1);
}

// Save, load, save: the same 326 bytes, with the password only in its own
// owner-only store and the file's password field zero.
TEST_F(OptionsTest, SavedFileHoldsNoPassword) {
  WStrCopy(data->m_ProfileNames[1], u"Ann");
  // Twelve units fill the 24-byte field and leave no room for a terminator in the file, so the
  // reader has to add one.
  WStrCopy(data->m_WebLogin, u"abcdefghijkl");  // all 12 units
  WStrCopy(data->m_WebPassword, u"s3cretPass99");
  WStrCopy(data->m_WebEmail, u"ann@example.org");
  data->m_bWebRegistered = 1;
  data->m_ProfileSlot = 1;
  values = {0, 4, 0.5f, 0.75f, 90};
  ASSERT_EQ(SaveOptionsFile(kFolder, values, *data), eOK);
  const std::string first = ReadUserFile("options.sav");
  ASSERT_EQ(first.size(), kOptionsFileSize);
  EXPECT_EQ(first.substr(238, 24), std::string(24, '\0'));
  const std::u16string secret = u"s3cretPass99";
  // The password as raw UTF-16 bytes, to search the whole file and not just the password field.
  const std::string plain(reinterpret_cast<const char*>(secret.data()), secret.size() * 2);
  EXPECT_EQ(first.find(plain), std::string::npos);
  EXPECT_EQ(ModeOf(user.UserFile("web_password")), 0600u);

  GameData* again = NewGameData();
  OptionValues read = DefaultOptionValues(1);
  ASSERT_EQ(LoadOptionsFile(kFolder, &read, again), eOK);
  EXPECT_EQ(read.m_Language, 4);
  EXPECT_EQ(read.m_SoundVolume, 0.75f);
  EXPECT_EQ(read.m_Brightness, 90);
  EXPECT_EQ(WStrCmp(again->m_ProfileNames[1], u"Ann"), 0);
  EXPECT_EQ(WStrCmp(again->m_WebLogin, u"abcdefghijkl"), 0);
  EXPECT_EQ(WStrCmp(again->m_WebPassword, u"s3cretPass99"), 0);
  EXPECT_EQ(WStrCmp(again->m_WebEmail, u"ann@example.org"), 0);
  ASSERT_EQ(SaveOptionsFile(kFolder, read, *again), eOK);
  EXPECT_EQ(ReadUserFile("options.sav"), first);
  DeleteGameData(again);
}

// An older file, named without ".v2." and with its password bit-inverted
// in the file: it is moved, read, and the next save moves the password
// into the store.
TEST_F(OptionsTest, OlderFileIsMigrated) {
  WriteUserFile("options.sav", OptionsBytes(3, 0, 1, 1, u"oldpw"), true);
  ASSERT_EQ(LoadOptionsFile(kFolder, &values, data), eOK);
  EXPECT_FALSE(std::filesystem::exists(user.UserFile("options.sav", true)));
  EXPECT_EQ(WStrCmp(data->m_WebPassword, u"oldpw"), 0);
  ASSERT_EQ(SaveOptionsFile(kFolder, values, *data), eOK);
  EXPECT_EQ(ReadUserFile("options.sav").substr(238, 24), std::string(24, '\0'));
  char16_t stored[13];
  ASSERT_EQ(ReadWebPassword(kFolder, stored), eOK);
  EXPECT_EQ(WStrCmp(stored, u"oldpw"), 0);

  // The store wins over a password still in an older file.
  WriteUserFile("options.sav", OptionsBytes(3, 0, 1, 1, u"stale"));
  ASSERT_EQ(LoadOptionsFile(kFolder, &values, data), eOK);
  EXPECT_EQ(WStrCmp(data->m_WebPassword, u"oldpw"), 0);
}

TEST_F(OptionsTest, MigrationNeverReplacesTheNewFile) {
  WriteUserFile("options.sav", OptionsBytes(2, 0, 1, 1));
  WriteUserFile("options.sav", OptionsBytes(9, 0, 1, 1), true);
  ASSERT_EQ(LoadOptionsFile(kFolder, &values, data), eOK);
  // 2 is the language in the new file and 9 the one in the older; the older file also stays where
  // it was.
  EXPECT_EQ(values.m_Language, 2);
  EXPECT_TRUE(std::filesystem::exists(user.UserFile("options.sav", true)));
}

// A save that cannot create its file says so and leaves the old one.
TEST_F(OptionsTest, SaveReportsAFileItCannotCreate) {
  WriteUserFile("options.sav", OptionsBytes(2, 0, 1, 1));
  // A directory in the place of the temporary file makes opening it for writing fail, before
  // options.sav is touched.
  std::filesystem::create_directory(user.UserFile("options.sav.tmp"));
  values.m_Language = 6;
  EXPECT_EQ(SaveOptionsFile(kFolder, values, *data), eCannotWrite);
  EXPECT_EQ(ReadUserFile("options.sav"), OptionsBytes(2, 0, 1, 1));
}

TEST_F(OptionsTest, PrefetchParams) {
  const std::string folder = user.tmp.Path();
  const std::u16string path = user.tmp.WideFile("");
  u8 charset = 9;
  EXPECT_EQ(ReadPrefetchParams(path.c_str(), data, &charset), eFailed);  // missing: the defaults
  EXPECT_EQ(data->m_bWebScoring, 1);
  EXPECT_EQ(data->m_bExternalLinks, 1);

  // The explicit length keeps the zero bytes, at which a C string would end. With 3 as the first
  // byte the call succeeds but leaves charset at 9 and developer mode off; with 2, the same five
  // bytes after it set both developer flags and charset 1.
  user.tmp.Write("prefetch.params", std::string("\3\1\0\0\0\1", 6));
  EXPECT_EQ(ReadPrefetchParams(path.c_str(), data, &charset), eOK);
  EXPECT_EQ(data->m_bDeveloperMode, 0);
  EXPECT_EQ(charset, 9);

  user.tmp.Write("prefetch.params", std::string("\2\1\0\0\0\1", 6));
  EXPECT_EQ(ReadPrefetchParams(path.c_str(), data, &charset), eOK);
  EXPECT_EQ(data->m_bDeveloperMode, 1);
  EXPECT_EQ(data->m_bDeveloperOverlay, 1);
  EXPECT_EQ(data->m_bWebScoring, 0);
  EXPECT_EQ(data->m_bExternalLinks, 0);
  EXPECT_EQ(charset, 1);
}

}  // namespace
}  // namespace world_test
