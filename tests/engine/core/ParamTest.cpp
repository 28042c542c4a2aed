/*
 * Feeds small configuration texts to the CParam classes and checks what the readers return for a
 * section and key, from the line scan to the typed conversions. CParamStatic reads from memory and
 * carries the dialect and number tests; CParamFile and CParamPacker are checked for how much text
 * they load, since a failed load gives length 0 and defaults. The built-in texts are also searched
 * as raw bytes, because the scan hides repeated keys. The fake archive lookup takes its offset and
 * size from a global that must be set before a CParamPacker is built.
 */
#include "engine/core/Param.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/ParamTexts.h"
#include "platform/os/Utf.h"
#include "tests/fixtures/CommaLocale.h"
#include "tests/fixtures/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime calls these hooks on every allocation and
// free; the packer test uses them to see that no huge buffer is asked for.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
// Where the sanitizer is absent the name stays undefined, and the #if lines below take it as 0.
#define PARAM_TEST_WATCHES_ALLOCATIONS 1
#endif

namespace {

// The text's value of the key through ReadString, or "<missing>".
std::u16string Value(const std::string& text, const char16_t* section, const char16_t* key) {
  CParamStatic param(text.data(), static_cast<u32>(text.size()));
  char16_t out[kMaxPath];
  if (Failed(param.ReadString(section, key, u"<missing>", out, kMaxPath))) return u"<missing>";
  return out;
}

// The scan takes the first header that matches, then the first matching key before the next line
// with [ in its first column. A line counts once a CR, an LF or a zero byte ends it, which is why
// "K=1" at the very end isn't found. Case matters in both names, and blanks and tabs in the file's
// key are dropped: "FOG START\t" matches FOGSTART.
TEST(Param, DialectCases) {
  struct Case {
    const char* what;
    std::string text;
    const char16_t* section;
    const char16_t* key;
    std::u16string expected;
  };
  const std::u16string missing = u"<missing>";
  // A value starts after the = and its leading blanks and runs to the line end, so comments and
  // trailing blanks belong to it. A ; or / ahead of the = instead spoils the line as a key. The
  // signature bytes count as characters before the [, so a header right behind them isn't seen.
  const Case cases[] = {
      {"plain key", "[S]\r\nK = 5\r\n", u"S", u"K", u"5"},
      {"first match wins", "[S]\r\nK = 0\r\nK = 15\r\n", u"S", u"K", u"0"},
      {"key of an earlier section is not taken", "[T]\r\nK=9\r\n[S]\r\nK=2\r\n", u"S", u"K", u"2"},
      {"only the first section of a name", "[S]\r\nA=1\r\n[S]\r\nK=2\r\n", u"S", u"K", missing},
      {"column-one [ ends the section", "[S]\r\n[T]\r\nK=1\r\n", u"S", u"K", missing},
      {"indented [ does not end it", "[S]\r\n [T]\r\nK=1\r\n", u"S", u"K", u"1"},
      {"// comment line", "[S]\r\n//K=1\r\nK=2\r\n", u"S", u"K", u"2"},
      {"semicolon before =", "[S]\r\nK;=1\r\n", u"S", u"K", missing},
      {"slash inside the key", "[S]\r\nK/X=1\r\n", u"S", u"K", missing},
      {"trailing comment kept", "[S]\r\nKEY = 5 // five\r\n", u"S", u"KEY", u"5 // five"},
      {"blanks and tabs inside the key", "[S]\r\nFOG START\t= 1\r\n", u"S", u"FOGSTART", u"1"},
      {"no prefix match", "[S]\r\nKEYX = 1\r\n", u"S", u"KEY", missing},
      {"no shorter key", "[S]\r\nKE = 1\r\n", u"S", u"KEY", missing},
      {"key case matters", "[S]\r\nk = 1\r\n", u"S", u"K", missing},
      {"section case matters", "[s]\r\nK = 1\r\n", u"S", u"K", missing},
      {"blanks inside the brackets", "[ WORLD ]\r\nK=1\r\n", u"WORLD", u"K", u"1"},
      {"blanks and tabs before the header", " \t[S]\r\nK=1\r\n", u"S", u"K", u"1"},
      {"text after ] ignored", "[S] // x\r\nK=1\r\n", u"S", u"K", u"1"},
      {"[ inside the brackets skipped", "[[S]\r\nK=1\r\n", u"S", u"K", u"1"},
      {"character before [", "x[S]\r\nK=1\r\n", u"S", u"K", missing},
      {"no closing ]", "[S\r\nK=1\r\n", u"S", u"K", missing},
      {"extra characters before ]", "[SX]\r\nK=1\r\n", u"S", u"K", missing},
      {"signature bytes before the header", "\xEF\xBB\xBF[S]\r\nK=1\r\n", u"S", u"K", missing},
      {"last line without a line end", "[S]\r\nK=1", u"S", u"K", missing},
      {"CR only and LF only", "[S]\rA=0\nK=1\r", u"S", u"K", u"1"},
      {"zero byte ends a line", std::string("[S]\0K=1\0", 8), u"S", u"K", u"1"},
      {"value: leading blanks go, inner and trailing stay", "[S]\r\nK =\t  a  b \r\n", u"S", u"K", u"a  b "},
      {"blanks-only value is empty", "[S]\r\nK =   \t\r\n", u"S", u"K", u""},
      {"empty key matches an empty key line", "[S]\r\n= 3\r\n", u"S", u"", u"3"},
      {"8-bit characters widened one by one", "[S]\r\nK=\xC3\xA9\r\n", u"S", u"K", u"\u00C3\u00A9"},
      {"empty text", "", u"S", u"K", missing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Value(c.text, c.section, c.key), c.expected) << c.what;
  }
}

// The smaller integer readers give the ReadInt result narrowed: 70000 keeps its low 8 bits as 112
// and its low 16 as 4464. Out-of-range numbers are held at the i32 limits first, so 99999999999
// ends as 2147483647 and 255. Integers stop at the first character that doesn't fit, so "0.03" is
// 0 and false and "1e3" is 1, while the floating readers take 0.03 and 1000.
TEST(Param, TypedReaders) {
  struct Case {
    const char* value;
    i32 asInt;
    u8 asUChar;
    u16 asUShort;
    bool asBool;
    f64 asDouble;
  };
  const Case cases[] = {
      {"300", 300, 44, 300, true, 300.0},
      {"2", 2, 2, 2, true, 2.0},
      {"0", 0, 0, 0, false, 0.0},
      {"abc", 0, 0, 0, false, 0.0},
      {"-1", -1, 255, 65535, true, -1.0},
      {"70000", 70000, 112, 4464, true, 70000.0},
      {"1 // 0=DIRECTIONAL, 1=POINT", 1, 1, 1, true, 1.0},
      {"+12x", 12, 12, 12, true, 12.0},
      {"-5000.0", -5000, 120, 60536, true, -5000.0},
      {"0.03", 0, 0, 0, false, 0.03},
      {"1e3", 1, 1, 1, true, 1000.0},
      {".5", 0, 0, 0, false, 0.5},
      {"99999999999", 2147483647, 255, 65535, true, 99999999999.0},
      {"-99999999999", -2147483647 - 1, 0, 0, true, -99999999999.0},
      // Only the first 19 characters count for an integer.
      {"000000000000000000012", 0, 0, 0, false, 12.0},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("[S]\r\nK = ") + c.value + "\r\n";
    const CParamStatic param(text.data(), static_cast<u32>(text.size()));
    // No case expects 77, so falling back to the default shows up as a failure. ReadBool gets the
    // opposite of the expected value for the same reason.
    EXPECT_EQ(param.ReadInt(u"S", u"K", 77), c.asInt) << c.value;
    EXPECT_EQ(param.ReadUChar(u"S", u"K", 77), c.asUChar) << c.value;
    EXPECT_EQ(param.ReadUShort(u"S", u"K", 77), c.asUShort) << c.value;
    EXPECT_EQ(param.ReadBool(u"S", u"K", !c.asBool), c.asBool) << c.value;
    EXPECT_EQ(param.ReadDouble(u"S", u"K", 77.0), c.asDouble) << c.value;
    EXPECT_EQ(param.ReadFloat(u"S", u"K", 77.0f), static_cast<f32>(c.asDouble)) << c.value;
  }
}

// A blank value and a missing key are the same to the number readers, which return the default.
// ReadString tells them apart: the blank value is a success with an empty string, while the
// missing key fails but still fills the buffer with the default.
TEST(Param, MissingOrEmptyValueGivesTheDefault) {
  const std::string text = "[S]\r\nBLANK =  \t \r\n";
  const CParamStatic param(text.data(), static_cast<u32>(text.size()));
  for (const char16_t* key : {u"BLANK", u"NONE"}) {
    EXPECT_EQ(param.ReadInt(u"S", key, 7), 7);
    EXPECT_EQ(param.ReadUChar(u"S", key, 8), 8);
    EXPECT_EQ(param.ReadUShort(u"S", key, 9), 9);
    EXPECT_TRUE(param.ReadBool(u"S", key, true));
    EXPECT_EQ(param.ReadFloat(u"S", key, 1.5f), 1.5f);
    EXPECT_EQ(param.ReadDouble(u"S", key, 2.5), 2.5);
  }
  char16_t out[8];
  EXPECT_EQ(param.ReadString(u"S", u"BLANK", u"def", out, 8), eOK);
  EXPECT_EQ(std::u16string(out), u"");
  EXPECT_EQ(param.ReadString(u"S", u"NONE", u"def", out, 8), eFailed);
  EXPECT_EQ(std::u16string(out), u"def");
  // The buffer still holds "def", so the empty string shows that a null default clears it.
  EXPECT_EQ(param.ReadString(u"S", u"NONE", nullptr, out, 8), eFailed);
  EXPECT_EQ(std::u16string(out), u"");

  const CParamStatic empty(nullptr, 100);
  EXPECT_EQ(empty.Length(), 0u);
  EXPECT_EQ(empty.ReadInt(u"S", u"K", 3), 3);
}

TEST(Param, NumbersIgnoreTheProcessLocale) {
  TempFolder tmp;
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // setlocale returns a pointer to storage that a later call may overwrite, so the name is copied
  // before the locale changes.
  const std::string saved = previous ? previous : "C";
  if (!UseDecimalCommaLocale(tmp)) GTEST_SKIP() << "no locale with a decimal comma can be had";
  const bool comma = *std::localeconv()->decimal_point == ',';
  const std::string text = "[S]\r\nK = 1.5\r\n";
  const CParamStatic param(text.data(), static_cast<u32>(text.size()));
  // Both values are read while the comma locale is active. A conversion that followed the locale
  // would stop at the dot of 1.5 and give 1.
  const f64 value = param.ReadDouble(u"S", u"K", 0.0);
  const f32 single = param.ReadFloat(u"S", u"K", 0.0f);
  // The locale belongs to the whole process, so it is put back before the results are checked and
  // other tests run.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_TRUE(comma);
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(single, 1.5f);
}

// 258 zeros and then the 1 make 259 characters, so the 5 is the 260th and is dropped: the result
// is 1, not 15.
TEST(Param, FloatReadsOnlyTheFirst259Characters) {
  const std::string text = "[S]\r\nK = " + std::string(258, '0') + "15\r\n";
  const CParamStatic param(text.data(), static_cast<u32>(text.size()));
  EXPECT_EQ(param.ReadDouble(u"S", u"K", 0.0), 1.0);
}

TEST(Param, StringAndPathAreCutToTheirBuffer) {
  const std::string text = "[S]\r\nK = abcdefgh\r\nE =\r\n";
  const CParamStatic param(text.data(), static_cast<u32>(text.size()));
  char16_t out[6];
  out[5] = u'#';  // beyond the size passed below
  // Size 5 means four characters and the closing zero, so "abcdefgh" becomes "abcd", and the cut
  // isn't an error.
  EXPECT_EQ(param.ReadString(u"S", u"K", nullptr, out, 5), eOK);
  EXPECT_EQ(std::u16string(out), u"abcd");
  EXPECT_EQ(out[5], u'#');
  // The prefix alone fills the buffer: it has five characters, of which four fit, and nothing of
  // the value gets in. The call still reports success.
  EXPECT_EQ(param.ReadPath(u"S", u"K", nullptr, out, 5, u"Data\\"), eOK);
  EXPECT_EQ(std::u16string(out), u"Data");
  EXPECT_EQ(out[5], u'#');

  char16_t path[kMaxPath];
  EXPECT_EQ(param.ReadPath(u"S", u"K", u"x.png", path, kMaxPath, u"Data\\"), eOK);
  EXPECT_EQ(std::u16string(path), u"Data\\abcdefgh");
  EXPECT_EQ(param.ReadPath(u"S", u"K", nullptr, path, kMaxPath, nullptr), eOK);
  EXPECT_EQ(std::u16string(path), u"abcdefgh");
  // An empty or missing value takes the default, still behind the prefix.
  EXPECT_EQ(param.ReadPath(u"S", u"E", u"x.png", path, kMaxPath, u"Data\\"), eFailed);
  EXPECT_EQ(std::u16string(path), u"Data\\x.png");
  EXPECT_EQ(param.ReadPath(u"S", u"NONE", u"y.png", path, kMaxPath, u"Data\\"), eFailed);
  EXPECT_EQ(std::u16string(path), u"Data\\y.png");
  // With no default the buffer keeps what it held.
  EXPECT_EQ(param.ReadPath(u"S", u"NONE", u"", path, kMaxPath, u"Data\\"), eFailed);
  EXPECT_EQ(param.ReadPath(u"S", u"E", nullptr, path, kMaxPath, u"Data\\"), eFailed);
  // Both calls above left y.png in place, so a null default and an empty one act alike. ReadString
  // differs: it clears the buffer for a null default.
  EXPECT_EQ(std::u16string(path), u"Data\\y.png");
}

TEST(Param, OverlongLinesAreCutAndTheScanGoesOn) {
  const std::string longValue(6000, 'v');
  // The first two lines are longer than the scan's line limit. The header loses its ] and opens no
  // section, and the run of x has no =. What is cut off must be dropped up to the line end, not
  // taken for a line of its own.
  const std::string text = "[" + std::string(5000, 'S') + "]\r\n" + std::string(5000, 'x') + "\r\n[S]\r\nLONG = " +
                           longValue + "\r\nAFTER = 2\r\n";
  const CParamStatic param(text.data(), static_cast<u32>(text.size()));
  std::vector<char16_t> out(8000, u'#');
  EXPECT_EQ(param.ReadString(u"S", u"LONG", nullptr, out.data(), static_cast<u32>(out.size())), eOK);
  // The line keeps its first 4,094 characters: "LONG = " and the start of the value.
  EXPECT_EQ(std::u16string(out.data()).size(), kParamMaxLine - 7);
  EXPECT_EQ(param.ReadInt(u"S", u"AFTER", 0), 2);
}

// The values offered would all read back as 0, so the last check would notice a write that went
// through in spite of its result.
TEST(Param, WritesAlwaysFail) {
  const std::string text = "[S]\r\nK = 1\r\n";
  CParamStatic param(text.data(), static_cast<u32>(text.size()));
  EXPECT_EQ(param.WriteBool(u"S", u"K", false), eFailed);
  EXPECT_EQ(param.WriteUChar(u"S", u"K", 0), eFailed);
  EXPECT_EQ(param.WriteUShort(u"S", u"K", 0), eFailed);
  EXPECT_EQ(param.WriteInt(u"S", u"K", 0), eFailed);
  EXPECT_EQ(param.WriteFloat(u"S", u"K", 0.0f), eFailed);
  EXPECT_EQ(param.WriteDouble(u"S", u"K", 0.0), eFailed);
  EXPECT_EQ(param.WriteString(u"S", u"K", u"0"), eFailed);
  EXPECT_EQ(param.ReadInt(u"S", u"K", 0), 1);
}

// Both built-in texts: the signature, then lines that all end with CR LF.
void ExpectBuiltinForm(const char* text, u32 size) {
  const std::string bytes(text, size);
  // A failed ASSERT returns from this function alone, not from the calling test. It has to come
  // first because size() - 2 would wrap around for a text of fewer than two bytes.
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "CR alone at " << i;
    }
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "LF alone at " << i;
    }
  }
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(BuiltinWorldText, SizeAndForm) {
  EXPECT_EQ(BuiltinWorldTextSize, 3240u);
  ExpectBuiltinForm(BuiltinWorldText, BuiltinWorldTextSize);
}

// Each row is checked through the readers and again in the raw text, where the lines must come in
// table order. The table leaves out what the scan can't reach, such as the second SLEEP_TIMER
// line.
TEST(BuiltinWorldText, EveryKeyInOrder) {
  struct Entry {
    const char16_t* section;
    const char16_t* key;
    f64 value;
  };
  const Entry table[] = {
      {u"WORLD", u"ASK_ME_ON_START", 0}, {u"WORLD", u"FULLSCREEN", 1}, {u"WORLD", u"COLOR_DEPTH", 32},
      {u"WORLD", u"V_SYNC_ENABLE", 1}, {u"WORLD", u"WIDTH", 1024}, {u"WORLD", u"HEIGHT", 768},
      {u"WORLD", u"RESIZABLE", 0}, {u"WORLD", u"SSE_ENABLE", 0}, {u"WORLD", u"FRAME_TIMER", 0},
      {u"WORLD", u"SLEEP_TIMER", 0},
      {u"CAMERA", u"VIEW_NEAR_DISTANCE", 1.0}, {u"CAMERA", u"VIEW_FAR_DISTANCE", 20000.0},
      {u"CAMERA", u"VIEW_NEAR_DISTANCE_SCREEN", -1000.0}, {u"CAMERA", u"VIEW_FAR_DISTANCE_SCREEN", 1000.0},
      {u"CAMERA", u"VIEW_DEG_FIELD", 45.0},
      {u"LIGHT", u"LIGHT_1_ENABLE", 1}, {u"LIGHT", u"LIGHT_1_TYPE", 1},
      {u"LIGHT", u"LIGHT_1_POS_X", 0.0}, {u"LIGHT", u"LIGHT_1_POS_Y", 0.0}, {u"LIGHT", u"LIGHT_1_POS_Z", -5000.0},
      {u"LIGHT", u"LIGHT_1_DIFFUSE", 2.0}, {u"LIGHT", u"LIGHT_1_SPECULAR", 0.7}, {u"LIGHT", u"LIGHT_1_AMBIENT", 0.03},
      {u"LIGHT", u"MATERIAL_1_DIFFUSE", 1.0}, {u"LIGHT", u"MATERIAL_1_SPECULAR", 1.0},
      {u"LIGHT", u"MATERIAL_1_AMBIENT", 1.0},
      {u"LIGHT", u"LIGHT_2_ENABLE", 0}, {u"LIGHT", u"LIGHT_2_TYPE", 1},
      {u"LIGHT", u"LIGHT_2_POS_X", 0.0}, {u"LIGHT", u"LIGHT_2_POS_Y", 0.0}, {u"LIGHT", u"LIGHT_2_POS_Z", 0.0},
      {u"LIGHT", u"LIGHT_2_DIFFUSE", 0.04}, {u"LIGHT", u"LIGHT_2_SPECULAR", 0.0}, {u"LIGHT", u"LIGHT_2_AMBIENT", 0.0},
      {u"LIGHT", u"MATERIAL_2_DIFFUSE", 1.0}, {u"LIGHT", u"MATERIAL_2_SPECULAR", 1.0},
      {u"LIGHT", u"MATERIAL_2_AMBIENT", 1.0},
      {u"LIGHT", u"ALPHA_ENABLE", 1}, {u"LIGHT", u"LIGHTING_ENABLE", 1}, {u"LIGHT", u"SPECULAR_ENABLE", 1},
      {u"LIGHT", u"COLOR_CLEAR_A", 0}, {u"LIGHT", u"COLOR_CLEAR_R", 0}, {u"LIGHT", u"COLOR_CLEAR_G", 0},
      {u"LIGHT", u"COLOR_CLEAR_B", 0},
      {u"LIGHT", u"AMBIENT_COLOR_A", 0}, {u"LIGHT", u"AMBIENT_COLOR_R", 0}, {u"LIGHT", u"AMBIENT_COLOR_G", 0},
      {u"LIGHT", u"AMBIENT_COLOR_B", 0},
      {u"POINT_SPRITE", u"MIN_SIZE", 0.0}, {u"POINT_SPRITE", u"MAX_SIZE", 10.0},
      {u"POINT_SPRITE", u"ATTENUATION_0", 1.0}, {u"POINT_SPRITE", u"ATTENUATION_1", 0.0},
      {u"POINT_SPRITE", u"ATTENUATION_2", 0.0},
      {u"TEXT", u"TEXT_ENABLE", 1}, {u"TEXT", u"COLOR_TEXT_A", 0}, {u"TEXT", u"COLOR_TEXT_R", 0},
      {u"TEXT", u"COLOR_TEXT_G", 255}, {u"TEXT", u"COLOR_TEXT_B", 255},
      {u"FOG", u"FOG_ENABLE", 0}, {u"FOG", u"FOG_START", 1000.0}, {u"FOG", u"FOG_END", 2000.0},
      {u"FOG", u"FOG_DENSITY", 1.0}, {u"FOG", u"FOG_COLOR_A", 255}, {u"FOG", u"FOG_COLOR_R", 212},
      {u"FOG", u"FOG_COLOR_G", 221}, {u"FOG", u"FOG_COLOR_B", 238},
      {u"WIREFRAME", u"RENDER_WIREFRAME_ENABLE", 0}, {u"WIREFRAME", u"WIREFRAME_COLOR_A", 0},
      {u"WIREFRAME", u"WIREFRAME_COLOR_R", 0}, {u"WIREFRAME", u"WIREFRAME_COLOR_G", 150},
      {u"WIREFRAME", u"WIREFRAME_COLOR_B", 0},
      {u"GAMMA_CORRECTION", u"GAMMA_CORRECTION_ENABLE", 0}, {u"GAMMA_CORRECTION", u"GAMMA_INITIAL", 128},
      {u"GAMMA_CORRECTION", u"GAMMA_CORRECT_RED", 0}, {u"GAMMA_CORRECTION", u"GAMMA_CORRECT_GREEN", 0},
      {u"GAMMA_CORRECTION", u"GAMMA_CORRECT_BLUE", 0},
      {u"STENCIL_SHADOW", u"SHOW_CONSTRUCT", 0}, {u"STENCIL_SHADOW", u"STENCIL_SHADOW", 1},
      {u"STENCIL_SHADOW", u"SHADOW_COLOR_FACTOR", 30},
  };
  const CParamStatic param(BuiltinWorldText, BuiltinWorldTextSize);
  const std::string text(BuiltinWorldText, BuiltinWorldTextSize);
  size_t at = 0;
  for (const Entry& e : table) {
    const std::string key = Utf16ToUtf8(e.key);
    EXPECT_EQ(param.ReadDouble(e.section, e.key, -12345.0), e.value) << key;
    EXPECT_EQ(param.ReadInt(e.section, e.key, -12345), static_cast<i32>(e.value)) << key;
    // In table order: each key's line comes after the line of the one before.
    size_t next = text.find("\n" + key, at);
    // A hit may be the start of a longer key: "VIEW_NEAR_DISTANCE" also begins
    // "VIEW_NEAR_DISTANCE_SCREEN". It counts once a blank or tab follows; otherwise the search
    // moves on. npos is tested first because it is no valid index.
    while (next != std::string::npos && text[next + 1 + key.size()] != ' ' && text[next + 1 + key.size()] != '\t') {
      next = text.find("\n" + key, next + 1);
    }
    ASSERT_NE(next, std::string::npos) << key << " out of order";
    // One past the newline, so the next search can't find this line again but still sees the
    // newline that ends it.
    at = next + 1;
  }
}

TEST(BuiltinWorldText, LinesWrittenOnPurpose) {
  const CParamStatic param(BuiltinWorldText, BuiltinWorldTextSize);
  const std::string bytes(BuiltinWorldText, BuiltinWorldTextSize);
  char16_t out[kMaxPath];
  // The second SLEEP_TIMER line is there but never seen.
  EXPECT_NE(bytes.find("SLEEP_TIMER     = 15\r\n"), std::string::npos);
  EXPECT_EQ(param.ReadInt(u"WORLD", u"SLEEP_TIMER", 99), 0);
  EXPECT_EQ(param.ReadString(u"LIGHT", u"LIGHT_1_TYPE", nullptr, out, kMaxPath), eOK);
  EXPECT_EQ(std::u16string(out), u"1 // 0=DIRECTIONAL, 1=POINT");
  EXPECT_EQ(param.ReadString(u"STENCIL_SHADOW", u"SHADOW_COLOR_FACTOR", nullptr, out, kMaxPath), eOK);
  EXPECT_EQ(std::u16string(out), u"30 // 0=dark 255=ligth");
  // The scan drops tabs from keys, so these are looked for in the raw bytes. The CR LF in front
  // ties the match to the start of a line.
  for (const char* tabbed : {"\r\nFOG_ENABLE\t", "\r\nFOG_START\t", "\r\nFOG_END\t"}) {
    EXPECT_NE(bytes.find(tabbed), std::string::npos) << tabbed;
  }
  for (const char16_t* key : {u"GAMMA_INITIAL", u"GAMMA_CORRECT_RED", u"GAMMA_CORRECT_GREEN", u"GAMMA_CORRECT_BLUE"}) {
    EXPECT_EQ(param.ReadString(u"GAMMA_CORRECTION", key, nullptr, out, kMaxPath), eOK);
    EXPECT_NE(std::u16string(out).find(u"  //  [0..255]"), std::u16string::npos) << Utf16ToUtf8(key);
  }
  EXPECT_EQ(param.ReadUChar(u"GAMMA_CORRECTION", u"GAMMA_INITIAL", 0), 128);
  // The same text cut just before a line end: that last line is never read.
  const size_t end = bytes.find("255=ligth") + 9;
  // The text now stops right after "255=ligth", which is nine bytes long. With no line end the
  // last key gives its default 99, while an earlier line is still read.
  const CParamStatic cut(BuiltinWorldText, static_cast<u32>(end));
  EXPECT_EQ(cut.ReadInt(u"STENCIL_SHADOW", u"SHADOW_COLOR_FACTOR", 99), 99);
  EXPECT_EQ(cut.ReadInt(u"STENCIL_SHADOW", u"STENCIL_SHADOW", 99), 1);
}

TEST(BuiltinMainText, FormAndStartUpKeys) {
  ExpectBuiltinForm(BuiltinMainText, BuiltinMainTextSize);
  const CParamStatic param(BuiltinMainText, BuiltinMainTextSize);
  char16_t name[32];
  EXPECT_EQ(param.ReadString(u"PATH", u"APP_NAME", u"", name, 32), eOK);
  EXPECT_EQ(std::u16string(name), u"Tracer");
  EXPECT_EQ(param.ReadFloat(u"CAMERA", u"SPEED_FACTOR", 0.0f), 1.0f);
  EXPECT_EQ(param.ReadInt(u"CAMERA", u"DEFAULT_WIDTH", 0), 1024) << "the design size of every layout";
  EXPECT_EQ(param.ReadInt(u"CAMERA", u"DEFAULT_HEIGHT", 0), 768);
  EXPECT_EQ(param.ReadInt(u"CAMERA", u"DEFAULT_WIN32_WIDTH", 0), 1024);
  EXPECT_EQ(param.ReadInt(u"CAMERA", u"DEFAULT_WIN32_HEIGHT", 0), 768);
  EXPECT_TRUE(param.ReadBool(u"CAMERA", u"DEFAULT_WIN32_FULLSCREEN", false));
  // This std::string is built without a size, so BuiltinMainText has to end with a zero byte.
  EXPECT_NE(std::string(BuiltinMainText).find("\r\n[COLLSION_RATIO]\r\n"), std::string::npos);
}

TEST(ParamFile, ReadsAWholeFile) {
  TempFolder tmp;
  // The // line takes up the signature bytes, so [S] starts a line and is recognised. Directly
  // behind the signature it would be missed.
  const std::string text = "\xEF\xBB\xBF//\r\n[S]\r\nK = 7\r\n";
  tmp.Write("p.ini", text);
  tmp.Write("empty.ini", "");
  const CParamFile param(tmp.WideFile("p.ini").c_str());
  EXPECT_EQ(param.Length(), text.size());
  EXPECT_EQ(param.ReadInt(u"S", u"K", 0), 7);

  const CParamFile missing(tmp.WideFile("none.ini").c_str());
  EXPECT_EQ(missing.Length(), 0u);
  EXPECT_EQ(missing.ReadInt(u"S", u"K", 3), 3);
  const CParamFile empty(tmp.WideFile("empty.ini").c_str());
  EXPECT_EQ(empty.Length(), 0u);
}

// A stand-in for the archive lookup: "p.ini" lies at a fixed offset with a
// size the test chooses.
struct FakeEntry {
  long offset = 0;
  u32 size = 0;
};
// A lookup is handed nothing but the name and the packer, so the entry to report reaches it
// through this global.
FakeEntry g_FakeEntry;

// Does the two things CParamPacker relies on: it moves the file to the entry's data and puts the
// size in m_EntrySize. It doesn't compare the size with the file, so that is left to CParamPacker.
Result FakeLookup(const char16_t* name, PackerEntry* packer) {
  if (std::u16string(name) != u"p.ini") return eFailed;
  if (std::fseek(packer->m_File, g_FakeEntry.offset, SEEK_SET) != 0) return eFailed;
  packer->m_EntrySize = g_FakeEntry.size;
  return eOK;
}

#if PARAM_TEST_WATCHES_ALLOCATIONS
size_t g_LargestAllocation = 0;
// Runs inside every allocation once installed, so it must not allocate, or it would be called
// again from within itself.
void WatchAllocation(const volatile void*, size_t size) {
  if (size > g_LargestAllocation) g_LargestAllocation = size;
}
void IgnoreFree(const volatile void*) {}
#endif

// The file is 8 bytes of header, 12 of entry and 4 of tail. Sizes are judged against the end of
// the file, not the end of the entry, so from offset 8 there are 16 bytes to read and a size of 17
// is refused.
TEST(ParamPacker, ReadsTheEntryAndRefusesSizesPastTheEnd) {
  TempFolder tmp;
  const std::string entry = "[S]\r\nK = 9\r\n";
  tmp.Write("a.pak", "HEADER--" + entry + "TAIL");
  PackerEntry packer;
  packer.m_File = std::fopen(tmp.File("a.pak").c_str(), "rb");
  ASSERT_NE(packer.m_File, nullptr);

  g_FakeEntry = {8, static_cast<u32>(entry.size())};
  {
    // A CParamPacker leaves the file open: the same handle serves the later ones and is closed at
    // the end of the test.
    const CParamPacker param(u"p.ini", FakeLookup, &packer);
    EXPECT_EQ(param.Length(), entry.size());
    EXPECT_EQ(param.ReadInt(u"S", u"K", 0), 9);
  }
  {
    const CParamPacker missing(u"q.ini", FakeLookup, &packer);
    EXPECT_EQ(missing.Length(), 0u);
    EXPECT_EQ(missing.ReadInt(u"S", u"K", 4), 4);
  }
  g_FakeEntry.size = 0;
  EXPECT_EQ(CParamPacker(u"p.ini", FakeLookup, &packer).Length(), 0u);
  g_FakeEntry.size = static_cast<u32>(entry.size()) + 5;  // one byte more than the file holds
  EXPECT_EQ(CParamPacker(u"p.ini", FakeLookup, &packer).Length(), 0u);

  // A corrupt size of nearly 4 GB is refused before anything is allocated.
  g_FakeEntry.size = 0xFFFFFFF0u;
#if PARAM_TEST_WATCHES_ALLOCATIONS
  // Being static, this installs the hooks once even if the test is repeated in one process. They
  // stay installed afterwards.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(WatchAllocation, IgnoreFree) != 0;
  ASSERT_TRUE(installed);
  // Reset after the installation, so that what came before the next load isn't measured.
  g_LargestAllocation = 0;
#endif
  const u32 length = CParamPacker(u"p.ini", FakeLookup, &packer).Length();
#if PARAM_TEST_WATCHES_ALLOCATIONS
  EXPECT_LT(g_LargestAllocation, size_t{1} << 20);
#endif
  EXPECT_EQ(length, 0u);
  std::fclose(packer.m_File);
}

}  // namespace
