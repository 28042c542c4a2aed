/*
 * Checks title, wording and icon flags of the startup error and warning boxes through the message
 * box recorder. Recording is switched on and the list emptied before the three calls, so the
 * indices checked follow call order.
 */
#include "engine/frame/StartupBox.h"

#include <gtest/gtest.h>

#include "platform/win/MessageBox.h"

TEST(StartupBox, ErrorAndWarningTexts) {
  SetMessageBoxRecording(true);
  ClearRecordedMessageBoxes();
  testing::internal::CaptureStderr();
  // An empty detail adds no closing paragraph; the next call's detail appears in parentheses.
  ShowStartupError(u"");
  ShowStartupError(u"Missing file: Data_full_Win32\\Tracer_full_Win32.pak");
  ShowStartupWarning();
  testing::internal::GetCapturedStderr();
  const auto& boxes = RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].title, u"Error (v2,050)");
  EXPECT_EQ(boxes[0].text, u"An error occurred while loading.\n\nThe application will now exit.");
  EXPECT_EQ(boxes[0].type, static_cast<uint32_t>(MB_ICONERROR | MB_SETFOREGROUND));
  EXPECT_EQ(boxes[1].text,
            u"An error occurred while loading.\n\nThe application will now exit.\n\n"
            u"(Missing file: Data_full_Win32\\Tracer_full_Win32.pak)");
  EXPECT_EQ(boxes[2].title, u"Warning (v2,050)");
  EXPECT_EQ(boxes[2].text, u"The Data path is unreachable.\n\nThe application will now exit.");
}
