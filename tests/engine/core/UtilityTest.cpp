/*
 * Checks the string helpers and the MD5 functions with tables of inputs and expected results. The
 * helpers that edit text work in place on a terminated buffer, so the tests give them a copy and
 * compare both the result and the buffer afterwards. The conversion tests cover sign extension,
 * lost high bytes and destinations that are too small. For MD5, a context goes through MD5Init,
 * MD5Update and MD5Final in that order, and the digest must not depend on how the text was split.
 */
#include "engine/core/Utility.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Md5.h"

namespace {

// Keeps the low byte of each character, which is enough for the trace labels it is used for;
// compared values do not pass through it.
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out.push_back(static_cast<char>(c));
  return out;
}

TEST(Utility, StrLenA) {
  EXPECT_EQ(StrLenA(nullptr), 0u);
  EXPECT_EQ(StrLenA(""), 0u);
  EXPECT_EQ(StrLenA("abc"), 3u);
  // The length is in bytes: the escape ends before x, which is not a hex digit, so the text is two
  // bytes long.
  EXPECT_EQ(StrLenA("\xE9x"), 2u);
}

TEST(Utility, GetFileNameFromPath) {
  struct Case {
    const char16_t* path;
    size_t offset;   // where the name starts
  };
  const Case cases[] = {
      {u"Data\\Sounds\\click.wav", 12},
      {u"Data/Sounds/click.wav", 12},
      {u"Data/x\\Sounds/click.wav", 7},   // the last '\\' wins over a later '/'
      {u"C:\\a/b\\name", 7},
      {u"click.wav", 0},
      {u"folder\\", 7},
      {u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.path));
    // Compares addresses: the result must point into the path that was passed. For a path that
    // ends in a separator, such as "folder\\", it points at the terminator, offset 7.
    EXPECT_EQ(GetFileNameFromPath(c.path), c.path + c.offset);
  }
  EXPECT_EQ(GetFileNameFromPath(static_cast<const char16_t*>(nullptr)), nullptr);
}

TEST(Utility, TruncateAtLastChar) {
  struct Case {
    std::u16string text;
    char16_t c;
    int position;          // -1: not found
    std::u16string after;
  };
  const Case cases[] = {
      {u"menu.main.png", u'.', 9, u"menu.main"},
      {u"Data\\file", u'\\', 4, u"Data"},
      {u".hidden", u'.', 0, u""},
      {u"noext", u'.', -1, u"noext"},
      {u"", u'.', -1, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    std::u16string buffer = c.text;
    char16_t* result = TruncateAtLastChar(buffer.data(), c.c);
    EXPECT_EQ(result, c.position < 0 ? nullptr : buffer.data() + c.position);
    // The cut writes a terminator into the buffer but the string object keeps its old size, so the
    // text is read again through c_str() up to that terminator.
    EXPECT_EQ(std::u16string(buffer.c_str()), c.after);
  }
}

TEST(Utility, ReplaceAndCountChar) {
  struct Case {
    std::u16string text;
    char16_t from, to;
    int count;
    std::u16string after;
  };
  const Case cases[] = {
      {u"a\\b\\c", u'\\', u'/', 2, u"a/b/c"},
      {u"abc", u'x', u'y', 0, u"abc"},
      {u"xxx", u'x', u'x', 3, u"xxx"},
      {u"", u'x', u'y', 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    std::u16string buffer = c.text;
    // Counting has to come before replacing, which removes the characters to be counted. Both
    // report matches, not changes, so replacing x by x in "xxx" still gives 3.
    EXPECT_EQ(CountChar(buffer.c_str(), c.from), c.count);
    EXPECT_EQ(ReplaceChar(buffer.data(), c.from, c.to), c.count);
    EXPECT_EQ(buffer, c.after);
  }
}

TEST(Utility, InvertStringBitsTwiceRestores) {
  for (std::u16string text : {std::u16string(u""), std::u16string(u"Options: vol=80 \u00E9\u4E2D")}) {
    std::u16string buffer = text;
    InvertStringBits(buffer.data());
    // An empty string has no first or last character to look at, and back() on it would be
    // undefined.
    if (!text.empty()) {
      EXPECT_EQ(buffer[0], static_cast<char16_t>(0xFFB0));   // ~'O'
      // The complement is taken as an int, so the mask keeps the low 16 bits: 0x4E2D becomes
      // 0xB1D2.
      EXPECT_EQ(buffer.back(), static_cast<char16_t>(~0x4E2D & 0xFFFF));
    }
    InvertStringBits(buffer.data());
    EXPECT_EQ(buffer, text);
  }
}

TEST(Utility, NarrowToWideWidensWithSign) {
  struct Case {
    const char* text;
    std::u16string wide;
  };
  const Case cases[] = {
      {"Ab~", u"Ab~"},
      {"\x7F", u"\x7F"},
      {"\x80", u"\xFF80"},
      {"\xE9t\xE9", u"\xFFE9t\xFFE9"},
      {"\xFF", u"\xFFFF"},
      {"", u""},
  };
  // Bytes from 0x80 up are widened as signed values: 0xE9 is -23 and becomes 0xFFE9, not the
  // character U+00E9. The low byte is unchanged, so narrowing restores the text.
  for (const Case& c : cases) {
    char16_t wide[8];
    EXPECT_TRUE(NarrowToWide(c.text, wide));
    EXPECT_EQ(std::u16string(wide), c.wide);
    char back[8];
    EXPECT_TRUE(WideToNarrow(wide, back));   // the low byte brings the text back
    EXPECT_STREQ(back, c.text);
  }
  char low[8];
  EXPECT_TRUE(WideToNarrow(u"\x00E9\x4E41", low));
  // The literal is split because A is a hex digit and would otherwise become part of the \xE9
  // escape. The A is the low byte of 0x4E41; the high byte is lost.
  EXPECT_STREQ(low, "\xE9" "A");
}

TEST(Utility, ConversionsAreBoundedAndTerminated) {
  char16_t wide[4] = {u'#', u'#', u'#', u'#'};
  // The size includes the terminator, so four units hold three characters. "abcd" is cut to "abc"
  // and the result is false, while "abc" fits exactly.
  EXPECT_FALSE(NarrowToWide("abcd", wide, 4));
  EXPECT_EQ(std::u16string(wide), u"abc");
  EXPECT_TRUE(NarrowToWide("abc", wide, 4));
  EXPECT_FALSE(NarrowToWide("a", wide, 0));
  EXPECT_EQ(std::u16string(wide), u"abc");   // nothing written without room
  // A null source counts as empty text: it succeeds and writes just the terminator.
  EXPECT_TRUE(NarrowToWide(nullptr, wide, 4));
  EXPECT_EQ(wide[0], 0);

  char narrow[4] = {'#', '#', '#', '#'};
  EXPECT_FALSE(WideToNarrow(u"abcd", narrow, 4));
  EXPECT_STREQ(narrow, "abc");
  EXPECT_TRUE(WideToNarrow(u"abc", narrow, 4));
  EXPECT_FALSE(WideToNarrow(u"a", narrow, 0));
  // Room for one holds the terminator alone, so the buffer becomes empty and the result still
  // reports the cut.
  EXPECT_FALSE(WideToNarrow(u"a", narrow, 1));
  EXPECT_STREQ(narrow, "");
}

std::string Hex(const u8 digest[16]) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    out.push_back(kDigits[digest[i] >> 4]);
    out.push_back(kDigits[digest[i] & 15]);
  }
  return out;
}

// Digest of text fed in pieces of the given size (0: all at once).
std::string Md5Of(const std::string& text, size_t piece) {
  MD5Context context;
  MD5Init(&context);
  const u8* bytes = reinterpret_cast<const u8*>(text.data());
  // A step longer than the text makes the loop run once over all of it. Empty text never enters
  // the loop, so its digest comes from MD5Init and MD5Final alone.
  if (piece == 0) piece = text.size() + 1;
  for (size_t pos = 0; pos < text.size(); pos += piece)
    MD5Update(&context, bytes + pos, std::min(piece, text.size() - pos));
  u8 digest[16];
  MD5Final(digest, &context);
  return Hex(digest);
}

TEST(Md5, TestSuiteOfTheRfcInPiecesOfAnySize) {
  struct Case {
    std::string text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const Case& c : cases) {
    // The sizes lie around the edges of the 64-byte block. A last block holds at most 55 message
    // bytes beside the padding byte and the 8-byte length, so 56 bytes force another block.
    for (size_t piece : {0, 1, 3, 7, 55, 56, 63, 64, 65, 1000}) {
      // The million-character text skips small pieces, as a piece of 1 would take a million
      // MD5Update calls. This leaves out piece 0 as well, so that text is never fed all at once.
      if (c.text.size() > 1000 && piece < 55) continue;
      EXPECT_EQ(Md5Of(c.text, piece), c.digest) << "length " << c.text.size() << " piece " << piece;
    }
  }
}

TEST(Md5, FinalWipesTheContext) {
  MD5Context context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const u8*>("secret"), 6);
  MD5Update(&context, nullptr, 0);
  u8 digest[16];
  MD5Final(digest, &context);
  const u8* raw = reinterpret_cast<const u8*>(&context);
  // Goes over the whole structure byte by byte, so a trace of the text, the state or the length
  // left anywhere in it fails the test.
  for (size_t i = 0; i < sizeof context; ++i) ASSERT_EQ(raw[i], 0) << i;
}

}  // namespace
