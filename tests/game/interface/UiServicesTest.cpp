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
