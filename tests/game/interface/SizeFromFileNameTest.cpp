/*
 * Checks that a size such as 60x768 is found only directly before the last extension, and that any
 * other name gives -1 for both values.
 */
#include "game/interface/SizeFromFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(SizeFromFileName, TheSizeBeforeTheExtension) {
  struct Case {
    const char16_t* name;
    i32 width, height;
  };
  const Case cases[] = {
      {u"textures.Desktop/menubar.60x768.png", 60, 768},
      {u".1x2.png", 1, 2},
      {u"menubar.png", -1, -1},
      {u"textures.Desktop/menubar.png", -1, -1},
      {u"a.60x.png", -1, -1},
      {u"a.x768.png", -1, -1},
      {u"a.60x768x.png", -1, -1},
      {u"a.60x768", -1, -1},
      {u"a.1x2.b.png", -1, -1},
      {u"a.1234567x2.png", -1, -1},
      {nullptr, -1, -1},
  };
  for (const Case& c : cases) {
    // Starting from 0 shows that a refused name really writes -1.
    i32 w = 0, h = 0;
    GetSizeFromFileName(c.name, &w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

}  // namespace
