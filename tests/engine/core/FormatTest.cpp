/*
 * Pins down a printf-style formatter that writes UTF-16 into a fixed array and returns false when
 * the text is cut or a conversion is unknown. A helper turns that false into a test failure, so
 * the tables compare text alone, while tests that expect false call the formatter directly.
 * Bounded string copies with the same kind of result are checked last.
 */
#include "engine/core/Format.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

#include "engine/core/WideString.h"
#include "tests/fixtures/CommaLocale.h"
#include "tests/fixtures/TempFolder.h"

namespace {

// Uses EXPECT because an ASSERT cannot leave a function that returns a value.
std::u16string F(const char16_t* format, auto... args) {
  char16_t out[512];
  EXPECT_TRUE(Format(out, format, args...)) << "unexpected truncation";
  return out;
}

}  // namespace

TEST(Format, ConversionsTable) {
  EXPECT_EQ(F(u"%d|%i|%u", -12, 7, 4000000000u), u"-12|7|4000000000");
  EXPECT_EQ(F(u"%x|%X|%08X|%#x", 255, 255, 0xBEEFu, 16), u"ff|FF|0000BEEF|0x10");
  EXPECT_EQ(F(u"[%5d][%-5d][%05d][%+d][% d]", 42, 42, 42, 42, 42), u"[   42][42   ][00042][+42][ 42]");
  EXPECT_EQ(F(u"[%*d][%-*d][%.*d]", 4, 7, 3, 7, 3, 7), u"[   7][7  ][007]");
  EXPECT_EQ(F(u"%f|%.2f|%8.3f|%g|%e", 1.5, 3.14159, -2.0, 0.0001, 12345.0),
            u"1.500000|3.14|  -2.000|0.0001|1.234500e+04");
  // Lower-case s takes a wide string and capital S a narrow one; the h and l prefixes on the next
  // line choose the width explicitly.
  EXPECT_EQ(F(u"%s and %S", u"wide", "narrow"), u"wide and narrow");
  EXPECT_EQ(F(u"%hs|%ls|%.3s|%6s|%-6s|", "ab", u"cd", u"abcdef", u"ab", u"ab"), u"ab|cd|abc|    ab|ab    |");
  EXPECT_EQ(F(u"%c%c%C", u'h', 0x20AC, 'i'), u"h\u20ACi");
  EXPECT_EQ(F(u"100%% %s", static_cast<const char16_t*>(nullptr)), u"100% (null)");
  // %hd keeps 16 bits, and 70000 - 65536 is 4464. The value 2 to the power 40 shows that %I64d
  // keeps all 64.
  EXPECT_EQ(F(u"%I64d|%lld|%ld|%hd", static_cast<long long>(1) << 40, -5ll, 9, 70000), u"1099511627776|-5|9|4464");
  EXPECT_EQ(F(u"Error (v%d,%03d)", 2, 50), u"Error (v2,050)");
}

TEST(Format, ArgumentsAreNeverFormatsAgain) {
  EXPECT_EQ(F(u"Missing file: %s", u"C:\\100%s\\%d.png"), u"Missing file: C:\\100%s\\%d.png");
}

TEST(Format, TruncationIsBoundedAndReported) {
  char16_t small[8];
  EXPECT_FALSE(Format(small, u"%s", u"0123456789"));
  EXPECT_EQ(std::u16string(small), u"0123456");
  // Eight units hold seven characters and the terminator, so 12345 is followed by just the first
  // two digits of 6789.
  EXPECT_FALSE(Format(small, u"%d%d", 12345, 6789));
  EXPECT_EQ(std::u16string(small), u"1234567");
  EXPECT_TRUE(Format(small, u"%s", u"0123456"));
  char16_t one[1];
  EXPECT_FALSE(Format(one, u"x"));
  EXPECT_EQ(one[0], 0);
}

TEST(Format, UnknownConversionIsCopiedAndReported) {
  char16_t out[32];
  // Both the unknown q and the lone percent sign at the end are copied as they stand.
  EXPECT_FALSE(Format(out, u"a%qb%"));
  EXPECT_EQ(std::u16string(out), u"a%qb%");
}

TEST(Format, NumbersIgnoreTheProcessLocale) {
  TempFolder tmp;
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // A later setlocale call may overwrite the text it returned, so the name is copied before the
  // locale changes.
  const std::string saved = previous ? previous : "C";
  if (!UseDecimalCommaLocale(tmp)) GTEST_SKIP() << "no locale with a decimal comma can be had";
  const std::u16string text = F(u"%.2f|%g", 1.5, 0.25);
  // Restored before the comparison, so that later tests run under the old locale whatever the
  // outcome.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(text, u"1.50|0.25");
}

TEST(WideString, BoundedCopyAndConcatenation) {
  char16_t buf[6];
  EXPECT_TRUE(WStrCopy(buf, u"abc"));
  // Six units leave room for five characters, so two of the three are added and the cut is
  // reported.
  EXPECT_FALSE(WStrCat(buf, u"def"));
  EXPECT_EQ(std::u16string(buf), u"abcde");
  EXPECT_FALSE(WStrCat(buf, u"x"));
  EXPECT_EQ(WStrICmp(u"Data.PAK", u"data.pak"), 0);
  EXPECT_LT(WStrCmp(u"a", u"b"), 0);
  char16_t wide[4];
  EXPECT_TRUE(WStrCopyFromBytes(wide, 4, "\xE9z"));
  // The byte must widen without its sign; a sign-extended 0xE9 would become 0xFFE9.
  EXPECT_EQ(wide[0], 0x00E9);
}
