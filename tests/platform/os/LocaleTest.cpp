/*
 * Checks the mapping from POSIX locale names to Windows language ids, first with names given
 * directly, then through the environment variables that select the locale.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/os/Locale.h"

TEST(Locale, RegionGivesTheSubLanguage) {
  // The sub-language sits above the low 10 bits: nl_BE is (2 << 10) | 0x13 = 0x0813. An unknown
  // region falls back to the language's default, an unknown language to 0x0409.
  const struct {
    const char* name;
    uint16_t id;
  } cases[] = {
      {"nl_BE.UTF-8", 0x0813}, {"nl_NL", 0x0413},   {"nl", 0x0413},          {"fr_CA.UTF-8@euro", 0x0C0C},
      {"fr_XX", 0x040C},       {"de_AT", 0x0C07},   {"es_ES.UTF-8", 0x0C0A}, {"es_US", 0x540A},
      {"pt_BR", 0x0416},       {"pt_PT", 0x0816},   {"zh_CN.GB2312", 0x0804}, {"zh_MO", 0x1404},
      {"sv_FI", 0x081D},       {"ja_JP", 0x0411},   {"en_GB", 0x0809},       {"C", 0x0409},
      {"C.UTF-8", 0x0409},     {"POSIX", 0x0409},   {"xx_YY", 0x0409},       {"", 0x0409},
      {"eng", 0x0409},         {"nl_B", 0x0413},
  };
  for (const auto& c : cases) EXPECT_EQ(OsLanguageIdOfLocale(c.name), c.id) << c.name;
  EXPECT_EQ(OsLanguageIdOfLocale(nullptr), 0x0409);
}

TEST(Locale, FirstVariableSetWins) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool had[3];
  // had tells a variable set to empty from one not set, which the restoring loop must keep apart.
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    if (v) saved[i] = v;
  }
  // An empty LC_ALL counts as not set, so LC_MESSAGES decides.
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "nl_BE.UTF-8", 1);
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(OsDefaultLanguageId(), 0x0813);
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(OsDefaultLanguageId(), 0x040C);
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    else unsetenv(names[i]);
  }
}
