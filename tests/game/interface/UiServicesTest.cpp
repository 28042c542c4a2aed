#include "game/interface/UiServices.h"

#include <gtest/gtest.h>

#include "engine/services/StringsManager.h"
#include "tests/fixtures/TestWorld.h"

// The components reach the managers of the managed world that owns their
// shared block; without a world or a manager every call gives the answer of
// a missing service.
TEST(UiServices, ReachTheWorldsManagersAndAnswerForMissingOnes) {
  EXPECT_EQ(ServiceGetString(nullptr, 0), nullptr);
  EXPECT_EQ(ServiceGetSymbol(nullptr, u'%'), u'%');
  EXPECT_EQ(ServiceAddSound(nullptr, 0, false), eFailed);
  ServicePlaySound(nullptr, 3);

  CTestWorld world;
  SharedInfos* shared = world.m_pSharedInfos;
  EXPECT_EQ(ServiceGetNoBreakAfter(shared), nullptr);
  EXPECT_EQ(ServiceAddSound(shared, 1, false), eFailed);

  auto* strings = new CStringsManager(shared);
  strings->m_Symbols[u'%'] = u'#';
  world.m_pStringsManager = strings;
  EXPECT_EQ(ServiceGetSymbol(shared, u'%'), u'#');
  EXPECT_EQ(ServiceGetSymbol(shared, u'\u0400'), u'\u0400');  // past the symbol table
  EXPECT_EQ(ServiceGetNoBreakAfter(shared), strings->m_NoBreakAfter);
  char16_t text[] = u"5%";
  ServiceRemap(shared, text);
  EXPECT_EQ(text[1], u'#');
  ServiceRemap(shared, nullptr);
  world.m_pStringsManager = nullptr;
  delete strings;
}

// The volumes, brightness, languages and strings files the menus read: a
// missing manager answers -1, false, 0 or null.
TEST(UiServices, MenuLevelsAnswerForMissingManagers) {
  CTestWorld world;
  SharedInfos* shared = world.m_pSharedInfos;
  EXPECT_EQ(ServiceGetSoundVolume(shared), -1.0f);
  EXPECT_EQ(ServiceGetMusicVolume(shared), -1.0f);
  EXPECT_EQ(ServiceGetBrightness(shared), -1);
  EXPECT_EQ(ServiceSetBrightness(shared, 10), eFailed);
  EXPECT_EQ(ServiceGetLanguage(shared), -1);
  EXPECT_FALSE(ServiceIsLanguageAvailable(shared, 0));
  EXPECT_EQ(ServiceGetLanguageCount(shared), 0u);
  EXPECT_EQ(ServiceScreenshotAlpha(shared), 0.0f);
  char16_t name[8] = u"x";
  EXPECT_EQ(ServiceOpenStringsFile(shared, u"_strings.en.moregames.utf8.ucs2.raw", name, 8), nullptr);
  ServiceCloseStream(nullptr);

  auto* strings = new CStringsManager(shared);
  world.m_pStringsManager = strings;
  strings->m_Available[3] = 1;
  strings->m_AvailableCount = 1;
  strings->m_Language = 3;
  EXPECT_EQ(ServiceGetLanguage(shared), 3);
  EXPECT_TRUE(ServiceIsLanguageAvailable(shared, 3));
  EXPECT_FALSE(ServiceIsLanguageAvailable(shared, 12)) << "past the languages";
  EXPECT_FALSE(ServiceIsLanguageAvailable(shared, -1));
  EXPECT_EQ(ServiceOpenStringsFile(shared, u"_strings.en.moregames.utf8.ucs2.raw", name, 8), nullptr)
      << "a name that does not fit";
  world.m_pStringsManager = nullptr;
  delete strings;
}
