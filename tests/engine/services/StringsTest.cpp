/*
 * Checks CStringsManager against string tables kept in memory: which languages count as available,
 * how one language's own and common files join into one index range, and how text passes through
 * the symbol table. StringsFixture fills a MemoryFiles store and hands its access functions to the
 * manager, so a test changes the outcome by adding, replacing or removing files before it calls
 * the manager. Language numbers are positions in kCodes. Tests that depend on the system language
 * set LC_ALL through ScopedLocale before the manager looks at it. The Languages tests at the end
 * check the mapping from language id and locale to those numbers.
 */
#include "engine/services/StringsManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Packer.h"
#include "engine/core/WideString.h"
#include "tests/engine/services/ServicesFixture.h"
#include "tools/RawTextWriter.h"

using services_test::MemoryFiles;

namespace {

// The order matters: a position here is the language number the manager uses, and the constants
// below are positions in this table.
const char16_t* const kCodes[] = {u"en", u"fr", u"es", u"de", u"it", u"jp", u"ch", u"ko", u"ru", u"nl", u"pt", u"sv"};
constexpr i32 kKo = 7, kSv = 11, kDe = 3, kFr = 1, kNl = 9;

// For example, u"fr" with common set gives strings/_strings.fr.commons.utf8.ucs2.raw. The indexed
// form is the one looked for in charset font mode.
std::u16string LanguageFile(const std::u16string& code, bool common, bool indexed = false) {
  return u"strings/_strings." + code + (common ? u".commons" : u"") +
         (indexed ? u".utf8.indexed.ucs2.raw" : u".utf8.ucs2.raw");
}

std::string Table(const std::vector<std::u16string>& entries) {
  std::string bytes;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a string.
  EXPECT_TRUE(BuildRawTextFile(entries, &bytes));
  return bytes;
}

// Sets LC_ALL for the test's lifetime: the system language follows it.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) {
    const char* old = std::getenv("LC_ALL");
    m_Had = old != nullptr;
    // Copied before setenv runs, since the pointer from getenv may not survive a change of the
    // variable.
    if (old) m_Old = old;
    setenv("LC_ALL", name, 1);
  }
  ~ScopedLocale() {
    // A variable that was not set is removed again instead of being left empty, which is a
    // different state.
    if (m_Had) setenv("LC_ALL", m_Old.c_str(), 1);
    else unsetenv("LC_ALL");
  }

 private:
  bool m_Had;
  std::string m_Old;
};

// Twelve languages with three entries each and two common ones; Korean
// and Swedish have no common file.
struct StringsFixture : ::testing::Test {
  // Access is taken once here, yet files that a test puts into the store later are still found, so
  // tests can alter the set without hooking it up again.
  StringsFixture() {
    for (i32 i = 0; i < 12; ++i) {
      const std::u16string code = kCodes[i];
      files.Put(LanguageFile(code, false), Table({code + u" zero", code + u" one", code + u" two"}));
      if (i != kKo && i != kSv) files.Put(LanguageFile(code, true), Table({u"common " + code, u"last"}));
    }
    strings.m_Files = files.Access();
  }
  MemoryFiles files;
  // Declared before strings, which receives its address on construction and is destroyed first.
  SharedInfos shared{};
  CStringsManager strings{&shared};
};

}  // namespace

TEST_F(StringsFixture, ALanguageNeedsBothFiles) {
  EXPECT_EQ(strings.DetectLanguages(0, u"strings/"), eOK);
  // Twelve languages less Korean and Swedish, whose own files exist without a common one.
  EXPECT_EQ(strings.m_AvailableCount, 10);
  for (i32 i = 0; i < 12; ++i) EXPECT_EQ(strings.m_Available[i], (i == kKo || i == kSv) ? 0 : 1) << i;
  for (const auto& [name, where] : files.m_Opened) EXPECT_EQ(where, 2) << std::string(name.begin(), name.end());
  EXPECT_EQ(strings.OnRawLanguage(0, u"strings/", kKo), eFailed);
}

TEST_F(StringsFixture, DetectionFallsBackFromStoredToSystemToFirst) {
  const struct {
    const char* locale;
    i32 stored;
    // Table positions whose common file is removed for the case. That alone makes a language
    // unavailable, as it needs both files.
    std::vector<i32> unavailable;  // beyond Korean and Swedish
    i32 expect;
  } cases[] = {
      {"fr_FR.UTF-8", kDe, {}, kDe},           // the stored language is there
      {"fr_FR.UTF-8", kKo, {}, kFr},           // not there: the system language
      {"sv_SE.UTF-8", kKo, {}, 0},             // neither: the first in table order
      {"it_IT.UTF-8", kKo, {0, 1, 2}, 4},      // the system language beats the first available
      {"sv_SE.UTF-8", kKo, {0, 1, 2}, kDe},    // German is the first left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    ScopedLocale locale(c.locale);
    // Each case starts from a copy of the full set, so that its removals do not reach the next
    // one.
    MemoryFiles local = files;
    for (i32 i : c.unavailable) local.Remove(LanguageFile(kCodes[i], true));
    strings.m_Files = local.Access();
    // Detection reads the stored language from this field and writes its choice back to it, so it
    // has to be set again for each case.
    strings.m_Language = c.stored;
    strings.DetectLanguages(0, u"strings/");
    EXPECT_EQ(strings.m_Language, c.expect);
  }
}

TEST_F(StringsFixture, NoLanguageAtAllLeavesTheSystemLanguage) {
  ScopedLocale locale("ru_RU.UTF-8");
  MemoryFiles none;
  strings.m_Files = none.Access();
  strings.m_Language = kDe;
  strings.DetectLanguages(0, u"strings/");
  EXPECT_EQ(strings.m_AvailableCount, 0);
  // 8 is the position of ru. The stored German is dropped although no other language can take its
  // place.
  EXPECT_EQ(strings.m_Language, 8);
}

TEST_F(StringsFixture, LanguageEntriesComeBeforeCommonOnes) {
  ASSERT_EQ(strings.OnRawLanguage(0, u"strings/", kFr), eOK);
  EXPECT_EQ(strings.m_Language, kFr);
  // m_Count covers both files: three own entries at 0 to 2 and two common ones at 3 and 4.
  // GetGameString stops at m_Count - m_CommonCount, here 3, while GetString goes on to 4.
  EXPECT_EQ(strings.m_Count, 5u);
  EXPECT_EQ(strings.m_CommonCount, 2u);
  const struct {
    i32 index;
    const char16_t* string;
    const char16_t* game;
  } cases[] = {
      {0, u"fr zero", u"fr zero"},
      {2, u"fr two", u"fr two"},
      {3, u"common fr", u"MISSING GAME STRING !!!"},
      {4, u"last", u"MISSING GAME STRING !!!"},
      {5, u"MISSING STRING !!!", u"MISSING GAME STRING !!!"},
      {-1, u"MISSING STRING !!!", u"MISSING GAME STRING !!!"},
  };
  for (const auto& c : cases) {
    // Wrapped in a string so that the text is compared and not the pointers.
    EXPECT_EQ(std::u16string(strings.GetString(c.index)), c.string) << c.index;
    EXPECT_EQ(std::u16string(strings.GetGameString(c.index)), c.game) << c.index;
  }
  // 12 keeps the stored language.
  ASSERT_EQ(strings.OnRawLanguage(0, u"strings/", 12), eOK);
  EXPECT_EQ(std::u16string(strings.GetString(0)), u"fr zero");
}

TEST_F(StringsFixture, ALanguageWithoutOwnEntriesStillLoads) {
  // Replaces the fixture's Italian table with one of no entries. The common entries then start at
  // index 0, and no index is left for GetGameString.
  files.Put(LanguageFile(u"it", false), RawTextFileBytes(2, 0, 2, 0, u"", {}));
  ASSERT_EQ(strings.OnRawLanguage(0, u"strings/", 4), eOK);
  EXPECT_EQ(strings.m_Count, 2u);
  EXPECT_EQ(std::u16string(strings.GetString(0)), u"common it");
  EXPECT_EQ(std::u16string(strings.GetString(1)), u"last");
  EXPECT_EQ(std::u16string(strings.GetGameString(0)), u"MISSING GAME STRING !!!");
}

TEST_F(StringsFixture, CommonEntriesPastSixtyFiveThousandCharacters) {
  // 70000 is above 65535, so a common entry's position no longer fits 16 bits once the own text
  // lies in front of it. A position cut to 16 bits would make entries 2 and 3 read from the middle
  // of the x's.
  const std::u16string longEntry(70000, u'x');
  files.Put(LanguageFile(u"en", false), Table({u"short", longEntry}));
  ASSERT_EQ(strings.OnRawLanguage(0, u"strings/", 0), eOK);
  EXPECT_EQ(std::u16string(strings.GetString(0)), u"short");
  EXPECT_EQ(std::u16string(strings.GetString(1)), longEntry);
  EXPECT_EQ(std::u16string(strings.GetString(2)), u"common en");
  EXPECT_EQ(std::u16string(strings.GetString(3)), u"last");
}

TEST_F(StringsFixture, AFailedSwitchKeepsTheLoadedLanguage) {
  ASSERT_EQ(strings.OnRawLanguage(0, u"strings/", kDe), eOK);
  const struct {
    const char* what;
    i32 language;
    // Empty when the case needs no damaged file: Swedish already lacks its common file, and 13 and
    // -1 are outside the accepted numbers, of which 12 is the highest.
    std::u16string file;
    std::string bytes;
  } cases[] = {
      {"common file cut", kNl, LanguageFile(u"nl", true), Table({u"a", u"b"}).substr(0, 13)},
      {"own file with a wrong size", kNl, LanguageFile(u"nl", false), RawTextFileBytes(2, 2, 4, 1, u"a", {0})},
      {"missing common file", kSv, u"", ""},
      {"language 13", 13, u"", ""},
      {"language -1", -1, u"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFiles local = files;
    if (!c.file.empty()) local.Put(c.file, c.bytes);
    strings.m_Files = local.Access();
    EXPECT_EQ(strings.OnRawLanguage(0, u"strings/", c.language), eFailed);
    EXPECT_EQ(strings.m_Language, kDe);
    EXPECT_EQ(strings.m_Count, 5u);
    EXPECT_EQ(strings.m_CommonCount, 2u);
    // One own and one common entry are read back, so the German tables have to stay in place until
    // the new files have passed their checks.
    EXPECT_EQ(std::u16string(strings.GetString(1)), u"de one");
    EXPECT_EQ(std::u16string(strings.GetString(3)), u"common de");
  }
}

TEST_F(StringsFixture, FileNamesFollowTheFontModeAndTheSource) {
  // One entry per indexed file puts the common one at index 1. The plain English files hold "en
  // one" there, so picking the wrong pair shows up.
  files.Put(LanguageFile(u"en", false, true), Table({u"\x0031"}));
  files.Put(LanguageFile(u"en", true, true), Table({u"\x0032"}));
  ASSERT_EQ(strings.OnRawLanguage(kCharsetFontMode, u"strings/", 0), eOK);
  EXPECT_EQ(std::u16string(strings.GetString(1)), u"\x0032");

  // Plain files get the data path in front.
  WStrCopy(shared.m_DataPath, u"Data\\");
  MemoryFiles plain;
  plain.Put(u"Data\\" + LanguageFile(u"en", false), Table({u"own"}));
  plain.Put(u"Data\\" + LanguageFile(u"en", true), Table({u"common"}));
  // This store knows only names that begin with Data\, so loading fails if the path is not put in
  // front.
  strings.m_Files = plain.Access(eResFile);
  ASSERT_EQ(strings.OnRawLanguage(0, u"strings/", 0), eOK);
  EXPECT_EQ(std::u16string(strings.GetString(1)), u"common");
}

// A Windows language id holds the primary language in its low 10 bits and the sublanguage above
// them. 0x140C is French with sublanguage 5 and is accepted; 0x180C has sublanguage 6 and falls
// back to 0, which is also the English index. Sublanguage 0 is accepted for French but not for
// Dutch, Portuguese or Swedish.
TEST(Languages, LanguageIdTable) {
  const struct {
    u16 id;
    i32 index;
  } cases[] = {
      {0x0409, 0}, {0x0809, 0}, {0x000C, 1}, {0x140C, 1}, {0x180C, 0}, {0x000A, 2}, {0x500A, 2},
      {0x540A, 0}, {0x0C07, 3}, {0x1407, 3}, {0x0810, 4}, {0x0C10, 0}, {0x0011, 5}, {0x0411, 5},
      {0x0004, 6}, {0x1004, 6}, {0x1404, 0}, {0x0412, 7}, {0x0419, 8}, {0x0413, 9}, {0x0813, 0},
      {0x0013, 0}, {0x0416, 10}, {0x0816, 10}, {0x0016, 0}, {0x041D, 11}, {0x081D, 11}, {0x001D, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageIndexOfId(c.id), c.index) << std::hex << c.id;
}

TEST(Languages, SystemLanguageFromTheLocale) {
  const struct {
    const char* locale;
    i32 index;
  } cases[] = {{"nl_BE.UTF-8", 0}, {"nl_NL.UTF-8", 9}, {"fr_BE.UTF-8", 1}, {"pt_BR", 10}, {"C", 0}};
  // nl_BE gives 0 while nl_NL gives 9, in line with ids 0x0813 and 0x0413 in the table above.
  for (const auto& c : cases) {
    ScopedLocale locale(c.locale);
    EXPECT_EQ(GetSystemLanguageIndex(), c.index) << c.locale;
    // A new manager starts with the system language, even without shared infos.
    EXPECT_EQ(CStringsManager(nullptr).m_Language, c.index) << c.locale;
  }
}

TEST_F(StringsFixture, BuiltInSymbolsKeepPrintableTextAndBlankControls) {
  ASSERT_EQ(strings.OnRawSymbols(0, u"strings/"), eOK);
  std::u16string text = u"Hi!\t\x0001\n\r~\x00A4\x00E9\x0101\x4E2D";
  // Remap replaces characters in place, one for one, so the length stays the same. Tab, U+0001 and
  // U+00A4 become spaces, line breaks and U+00E9 stay, and the two characters above 256 become
  // spaces.
  strings.Remap(text.data());
  EXPECT_EQ(text, u"Hi!  \n\r~ \x00E9  ");
  // Character 256 is the table's last entry, 0; above it there is no symbol.
  EXPECT_EQ(strings.m_Symbols[256], 0);
}

TEST_F(StringsFixture, CharsetSymbolsRemapAndUnmap) {
  // Symbol c is 300 + c for the printable ASCII, space for the rest.
  std::u16string symbols(257, u' ');
  // Every printable character gets a symbol of its own, from 333 to 426, so Unmap can find the way
  // back.
  for (u32 c = 0x21; c <= 0x7E; ++c) symbols[c] = static_cast<char16_t>(300 + c);
  symbols[256] = 0;
  files.Put(u"strings/_symbols.utf8.indexed.ucs2.raw", RawTextFileBytes(2, 257, 2, 1, symbols, {0}));
  ASSERT_EQ(strings.OnRawSymbols(kCharsetFontMode, u"strings/"), eOK);
  EXPECT_EQ(files.m_Opened.back().second, 0);

  std::u16string text = u"A,b|#";
  strings.Remap(text.data());
  // A is 65 and becomes 365; the comma is 44 and becomes 344.
  EXPECT_EQ(text, std::u16string({365, 344, 398, 424, 335}));
  strings.Unmap(text.data());
  EXPECT_EQ(text, u"A,b|#");
  std::u16string unknown = u"\x1234";
  // A character that is no symbol in the table is left as it is.
  strings.Unmap(unknown.data());
  EXPECT_EQ(unknown, u"\x1234");

  ASSERT_EQ(strings.SetWordWrapSets(kCharsetFontMode), eOK);
  // In charset mode the sets hold symbols, not characters: the exclamation mark is 33, so 333 is
  // expected.
  EXPECT_EQ(strings.m_NoBreakBefore[0], 300 + u'!');
  EXPECT_EQ(strings.m_NoBreakAfter[0], u' ');  // U+00AB has no symbol of its own here
  // Without that mode the sets are plain characters, even though the charset symbols are still
  // loaded.
  ASSERT_EQ(strings.SetWordWrapSets(0), eOK);
  EXPECT_EQ(std::u16string(strings.m_NoBreakBefore), u"!?:;,.\"')]}\x00BB");
  EXPECT_EQ(std::u16string(strings.m_NoBreakAfter), u"\x00AB");
}

TEST_F(StringsFixture, SymbolFilesOfAnotherLengthAreRefused) {
  // One below and one above the required 257. The text matches the stated length, so only the
  // length itself can be the reason for refusal.
  for (u32 length : {256u, 258u}) {
    files.Put(u"strings/_symbols.utf8.indexed.ucs2.raw",
              RawTextFileBytes(2, length, 2, 1, std::u16string(length, u'x'), {0}));
    EXPECT_EQ(strings.OnRawSymbols(kCharsetFontMode, u"strings/"), eFailed) << length;
  }
  // The length is right this time, but only 100 characters follow.
  files.Put(u"strings/_symbols.utf8.indexed.ucs2.raw", RawTextFileBytes(2, 257, 2, 1, std::u16string(100, u'x'), {}));
  EXPECT_EQ(strings.OnRawSymbols(kCharsetFontMode, u"strings/"), eFailed);
  // Charset mode has no built-in table to fall back on, unlike mode 0, which loads without a
  // symbol file.
  files.Remove(u"strings/_symbols.utf8.indexed.ucs2.raw");
  EXPECT_EQ(strings.OnRawSymbols(kCharsetFontMode, u"strings/"), eFailed);
}
