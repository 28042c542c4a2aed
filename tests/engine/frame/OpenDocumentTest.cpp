#include "engine/frame/OpenDocument.h"

#include <gtest/gtest.h>

#include "platform/win/Messages.h"

TEST(OpenDocument, RefusedAddressStillQuitsWhenAsked) {
  // A file address never reaches a handler; the quit request still ends the loop.
  OpenDocument(u"file:///etc/passwd", true);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  OpenDocument(u"/bin/sh", false);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}
