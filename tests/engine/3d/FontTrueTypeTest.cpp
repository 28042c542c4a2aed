#include "engine/3d/FontTrueType.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "tests/fixtures/TempFolder.h"

namespace {

constexpr char16_t kDejaVu[] = u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Atlas : TrueTypeAtlas {
  ~Atlas() { FreeTrueTypeAtlas(this); }
};

// Pixel width of a code's rect in the atlas.
f32 RectPixels(const TrueTypeAtlas& a, u32 code) {
  const GlyphRect& r = a.m_Rects[code - kAtlasFirstCode];
  return (r.u1 - r.u0) * kAtlasWidth;
}

TEST(FontTrueType, AtlasLayoutFromDejaVu) {
  for (const u8 charSize : {12, 30, 64}) {
    Atlas plain, spaced;
    ASSERT_EQ(BuildTrueTypeAtlasFromFile(kDejaVu, charSize, 0, &plain), eOK);
    ASSERT_EQ(BuildTrueTypeAtlasFromFile(kDejaVu, charSize, 3, &spaced), eOK);
    const u32 h = plain.m_Height;
    EXPECT_GE(h, 16u);
    EXPECT_EQ(h & (h - 1), 0u) << "power of two";
    EXPECT_EQ(spaced.m_Height, h);
    f32 lastV0 = 0;
    for (u32 code = 32; code < 288; ++code) {
      const GlyphRect& r = plain.m_Rects[code - 32];
      // Spacing widens every rect by exactly three atlas pixels.
      EXPECT_NEAR(RectPixels(spaced, code) - RectPixels(plain, code), 3.0f, 1e-3) << code;
      EXPECT_GE(r.u0 * kAtlasWidth, 10.0f - 1e-3);
      EXPECT_LE(r.u1, 1.0f);
      EXPECT_GE(r.v0, lastV0) << "rows run downwards";
      EXPECT_LE(r.v1, 1.0f);
      lastV0 = r.v0;
    }
    // Every row starts 10 pixels in, and the first row's top is 10 pixels down.
    EXPECT_FLOAT_EQ(plain.m_Rects[0].u0 * kAtlasWidth, 10.0f);
    EXPECT_FLOAT_EQ(plain.m_Rects[0].v0 * h, 10.0f);
    // The glyph of "H" has ink inside its cell and nothing left of the margin.
    const GlyphRect& rh = plain.m_Rects['H' - 32];
    u32 ink = 0;
    for (u32 y = static_cast<u32>(std::lround(rh.v0 * h)); y < static_cast<u32>(std::lround(rh.v1 * h)); ++y) {
      const u8* row = plain.m_pCoverage + static_cast<size_t>(h - y) * kAtlasWidth;
      for (u32 x = static_cast<u32>(rh.u0 * kAtlasWidth); x < static_cast<u32>(rh.u1 * kAtlasWidth); ++x) ink += row[x];
    }
    EXPECT_GT(ink, 0u) << int(charSize);
    for (u32 r = 0; r < h; ++r)
      for (u32 x = 0; x < 10; ++x) ASSERT_EQ(plain.m_pCoverage[r * kAtlasWidth + x], 0) << "left margin";
  }
}

TEST(FontTrueType, MemoryAndFileFormsAgree) {
  TempFolder tmp;
  Atlas fromFile, fromMemory;
  ASSERT_EQ(BuildTrueTypeAtlasFromFile(kDejaVu, 30, 3, &fromFile), eOK);
  std::FILE* f = std::fopen("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "rb");
  ASSERT_NE(f, nullptr);
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  ASSERT_EQ(BuildTrueTypeAtlasFromMemory(bytes.data(), static_cast<u32>(bytes.size()), 30, 3, &fromMemory), eOK);
  ASSERT_EQ(fromFile.m_Height, fromMemory.m_Height);
  EXPECT_EQ(std::memcmp(fromFile.m_Rects, fromMemory.m_Rects, sizeof fromFile.m_Rects), 0);
  EXPECT_EQ(std::memcmp(fromFile.m_pCoverage, fromMemory.m_pCoverage, kAtlasWidth * fromFile.m_Height), 0);
}

TEST(FontTrueType, RefusedFaces) {
  TempFolder tmp;
  // A bitmap-only font (BDF) opens in FreeType but is not scalable.
  tmp.Write("bitmap.bdf",
            "STARTFONT 2.1\nFONT -test-fixed-medium-r-normal--8-80-75-75-c-80-iso8859-1\nSIZE 8 75 75\n"
            "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\n"
            "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\n"
            "ENDCHAR\nENDFONT\n");
  tmp.Write("junk.ttf", std::string(1000, 'x'));
  Atlas a;
  EXPECT_EQ(BuildTrueTypeAtlasFromFile(tmp.WideFile("bitmap.bdf").c_str(), 30, 3, &a), eFailed);
  EXPECT_EQ(BuildTrueTypeAtlasFromFile(tmp.WideFile("junk.ttf").c_str(), 30, 3, &a), eFailed);
  EXPECT_EQ(BuildTrueTypeAtlasFromFile(tmp.WideFile("missing.ttf").c_str(), 30, 3, &a), eFailed);
  EXPECT_EQ(BuildTrueTypeAtlasFromMemory("x", 1, 30, 3, &a), eFailed);
  EXPECT_EQ(BuildTrueTypeAtlasFromFile(kDejaVu, 0, 3, &a), eFailed);
  EXPECT_EQ(a.m_pCoverage, nullptr);
}

std::string ReadDejaVu() {
  std::FILE* f = std::fopen("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "rb");
  std::string bytes;
  char buf[65536];
  size_t n;
  while (f && (n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  if (f) std::fclose(f);
  return bytes;
}

u32 Be(const std::string& s, size_t at, int bytes) {
  u32 v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<u8>(s[at + i]);
  return v;
}

// DejaVu Sans with its 'head' bounding box changed: a box one unit high
// makes the pixel size that fits it tens of thousands of pixels, at which
// every outline would be rendered as a bitmap of gigabytes.
std::string DejaVuWithBox(i16 yMin, i16 yMax) {
  std::string font = ReadDejaVu();
  const u32 tables = Be(font, 4, 2);
  for (u32 t = 0; t < tables; ++t) {
    const size_t record = 12 + 16 * t;
    if (font.compare(record, 4, "head") != 0) continue;
    const size_t head = Be(font, record + 8, 4);
    for (const auto& [at, v] : {std::pair<size_t, i16>{38, yMin}, {42, yMax}}) {
      font[head + at] = static_cast<char>(static_cast<u16>(v) >> 8);
      font[head + at + 1] = static_cast<char>(v & 0xFF);
    }
  }
  return font;
}

// Damaged fonts are refused in a bounded time, from memory and from a file.
TEST(FontTrueType, DamagedFontsAreRefusedQuickly) {
  TempFolder tmp;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"bounding box one unit high", DejaVuWithBox(0, 1)},
      {"bounding box upside down", DejaVuWithBox(100, -100)},
      {"cut after its table directory", ReadDejaVu().substr(0, 400)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.bytes.size(), 12u);
    tmp.Write("damaged.ttf", c.bytes);
    const auto start = std::chrono::steady_clock::now();
    Atlas a, b;
    EXPECT_EQ(BuildTrueTypeAtlasFromMemory(c.bytes.data(), static_cast<u32>(c.bytes.size()), 30, 3, &a), eFailed);
    EXPECT_EQ(BuildTrueTypeAtlasFromFile(tmp.WideFile("damaged.ttf").c_str(), 30, 3, &b), eFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(a.m_pCoverage, nullptr);
    EXPECT_EQ(b.m_pCoverage, nullptr);
  }
}

// The largest size: big cells, many rows, glyphs that reach outside their
// cells; the layout must stay inside the buffer (checked by the sanitizer).
TEST(FontTrueType, LargeSizesStayInsideTheAtlas) {
  Atlas a;
  ASSERT_EQ(BuildTrueTypeAtlasFromFile(kDejaVu, 255, 0, &a), eOK);
  EXPECT_LE(a.m_Height, 32768u);
  for (const GlyphRect& r : a.m_Rects) {
    EXPECT_LE(r.u1, 1.0f);
    EXPECT_LE(r.v1, 1.0f);
  }
}

TEST(FontTrueType, GlyphPictureIsWhiteWithCoverageAsAlpha) {
  Atlas a;
  ASSERT_EQ(BuildTrueTypeAtlasFromFile(kDejaVu, 20, 1, &a), eOK);
  u8* rgba = MakeGlyphPicture(a);
  ASSERT_NE(rgba, nullptr);
  const u32 h = a.m_Height;
  for (u32 x = 0; x < kAtlasWidth; ++x) EXPECT_EQ(rgba[x * 4 + 3], 0) << "top row transparent";
  bool same = true;
  for (u32 k = 1; k < h && same; ++k) {
    for (u32 x = 0; x < kAtlasWidth && same; ++x) {
      const u8* p = rgba + (static_cast<size_t>(k) * kAtlasWidth + x) * 4;
      same = p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == a.m_pCoverage[(h - k) * kAtlasWidth + x];
    }
  }
  EXPECT_TRUE(same);
  std::free(rgba);
}

}  // namespace
