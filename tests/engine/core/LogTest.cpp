/*
 * Captures standard error and points the log at a temporary folder, so both outputs of the writer
 * can be compared exactly. The last test covers the error code and text kept in a shared record.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include "engine/core/SharedInfos.h"
#include "tests/fixtures/TempFolder.h"

TEST(WriteLog, SwitchOffWritesNothingAnywhere) {
  TempFolder tmp;
  const std::u16string path = tmp.WideFile("a.log");
  testing::internal::CaptureStderr();
  WriteLog(path.c_str(), 0, u"# CWorld::Load %s\n", u"x");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(tmp.Read("a.log"), "");
}

TEST(WriteLog, ArgumentsWithPercentSignsAreWrittenUnchanged) {
  TempFolder tmp;
  const std::u16string path = tmp.WideFile("a.log");
  testing::internal::CaptureStderr();
  // Two calls write to the same path, so the second must append; truncating would lose the first
  // line.
  WriteLog(path.c_str(), 1, u"# STARTED...\n");
  WriteLog(path.c_str(), 1, u"# Missing %s\n", u"C:\\50%s\\%d");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "# STARTED...\n# Missing C:\\50%s\\%d\n");
  EXPECT_EQ(tmp.Read("a.log"), "# STARTED...\n# Missing C:\\50%s\\%d\n");
}

// The file is optional: without a path the text still goes to standard error.
TEST(WriteLog, NullPathStillReachesStandardError) {
  testing::internal::CaptureStderr();
  WriteLog(nullptr, 1, u"# ENDED.\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "# ENDED.\n");
}

TEST(SharedInfos, ErrorTextIsBoundedAndKeptUntilOverwritten) {
  auto* shared = new SharedInfos();
  std::u16string longName(400, u'x');
  SetLastErrorF(shared, eMissingFile, u"Missing file: %s", longName.c_str());
  EXPECT_EQ(shared->m_LastError, eMissingFile);
  // The prefix of 14 characters and the name of 400 make 414, of which 259 are kept.
  EXPECT_EQ(std::u16string(shared->m_ErrorText).size(), 259u);
  SetLastError(shared, eFailed, nullptr);  // code only: the text stays
  EXPECT_EQ(std::u16string(shared->m_ErrorText).substr(0, 14), u"Missing file: ");
  delete shared;
}
