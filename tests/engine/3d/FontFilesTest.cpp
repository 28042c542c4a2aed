/*
 * Checks the readers and the writer of the two font file formats, byte by byte. Small helpers put
 * numbers into a string, low byte first, and the readers get that string through a memory stream
 * which must be opened first. Glyph records are tested by a round trip through a real file,
 * charset files from strings built here. In both formats a refused file must leave the caller's
 * output as it was.
 */
#include "engine/3d/FontFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/3d/FontTrueType.h"
#include "engine/core/DataStream.h"
#include "tests/fixtures/TempFolder.h"

namespace {

void PutU16(std::string* s, u16 v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string* s, u32 v) {
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>(v >> (8 * i)));
}
void PutF32(std::string* s, f32 v) {
  u32 bits;
  std::memcpy(&bits, &v, 4);
  PutU32(s, bits);
}
// Twelve bytes: the size, three zero bytes that fill it up to four, and two floats.
void PutHeader(std::string* s, u8 size, f32 w, f32 h) {
  s->push_back(static_cast<char>(size));
  s->append(3, '\0');
  PutF32(s, w);
  PutF32(s, h);
}

TEST(FontFiles, GlyphFileWrittenAndReadBackKeepsCodes32To255) {
  TempFolder tmp;
  GlyphRect rects[kGlyphsPerPage];
  for (u32 i = 0; i < kGlyphsPerPage; ++i) rects[i] = {i * 1.0f, i * 2.0f, i * 3.0f, i * 4.0f};
  const std::u16string path = tmp.WideFile("f.glyph");
  ASSERT_EQ(WriteGlyphFile(path.c_str(), rects, GlyphHeader{30, 1024.0f, 256.0f}), eOK);
  const std::string bytes = tmp.Read("f.glyph");
  ASSERT_EQ(bytes.size(), kGlyphFileSize);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x02\x00", 2));
  // The header starts after the version and the rects: 2 + 256 * 16 = 4098. 0x1E is the size 30.
  EXPECT_EQ(bytes.substr(4098, 4), std::string("\x1E\x00\x00\x00", 4));

  // ReadGlyphRecords starts at the rects, so the two version bytes are skipped here.
  CMemoryStream stream(eStreamRead, bytes.data() + 2, kGlyphFileSize - 2);
  ASSERT_EQ(stream.Open(), eOK);
  GlyphRect read[kGlyphsPerPage] = {};
  GlyphHeader header{};
  ASSERT_EQ(ReadGlyphRecords(&stream, read, &header), eOK);
  EXPECT_EQ(header.m_CharSize, 30);
  EXPECT_EQ(header.m_TextureWidth, 1024.0f);
  EXPECT_EQ(header.m_TextureHeight, 256.0f);
  for (u32 c = 0; c < 32; ++c) EXPECT_FALSE(HasGlyph(read[c]));
  // The file's first record is read as code 32, so code c gets what was written from rects[c -
  // 32]. The last 32 records have no place in the table and are dropped.
  for (u32 c = 32; c < kGlyphsPerPage; ++c) EXPECT_EQ(read[c].u1, (c - 32) * 3.0f);

  // Cut inside the rects or inside the header: refused, nothing changed.
  for (const u32 cut : {100u, kGlyphFileSize - 2 - 5}) {
    CMemoryStream shortStream(eStreamRead, bytes.data() + 2, cut);
    ASSERT_EQ(shortStream.Open(), eOK);
    GlyphRect untouched[kGlyphsPerPage] = {};
    GlyphHeader h{};
    EXPECT_EQ(ReadGlyphRecords(&shortStream, untouched, &h), eFailed);
    EXPECT_FALSE(HasGlyph(untouched[40]));
  }
}

// Builds a ".charset" file: pages with the given remap counts (entry i of
// page p is p * 1000 + i), rect u1 of code c = c, header char size 10 + p.
std::string CharsetFile(const std::vector<u32>& remapCounts, u32 textureCount, u16 version = 6) {
  // The order is version, page count and texture count, then for each page three words and its
  // remap entries, then the rects of all pages, and last the headers of all pages.
  std::string s;
  PutU16(&s, version);
  PutU32(&s, static_cast<u32>(remapCounts.size()));
  PutU32(&s, textureCount);
  for (size_t p = 0; p < remapCounts.size(); ++p) {
    PutU32(&s, 0x11111111u * static_cast<u32>(p + 1));
    PutU32(&s, 7);
    PutU32(&s, remapCounts[p]);
    for (u32 i = 0; i < remapCounts[p]; ++i) PutU16(&s, static_cast<u16>(p * 1000 + i));
  }
  for (size_t c = 0; c < remapCounts.size() * 256; ++c) {
    PutF32(&s, 0);
    PutF32(&s, 0);
    PutF32(&s, static_cast<f32>(c));
    PutF32(&s, 1);
  }
  for (size_t p = 0; p < remapCounts.size(); ++p) PutHeader(&s, static_cast<u8>(10 + p), 512, 512);
  return s;
}

Result Read(const std::string& bytes, CharsetData* out) {
  CMemoryStream stream(eStreamRead, bytes.data(), static_cast<u32>(bytes.size()));
  if (stream.Open() != eOK) return eFailed;
  return ReadCharsetFile(&stream, out);
}

TEST(FontFiles, CharsetFileFields) {
  CharsetData data;
  ASSERT_EQ(Read(CharsetFile({10, 0, 300}, 3), &data), eOK);
  ASSERT_EQ(data.m_Pages.size(), 3u);
  EXPECT_EQ(data.m_TextureCount, 3u);
  EXPECT_EQ(data.m_Pages[1].m_FirstWord, 0x22222222u);
  EXPECT_EQ(data.m_Pages[0].m_Remap.size(), 10u);
  EXPECT_EQ(data.m_Pages[0].m_Remap[9], 9);
  EXPECT_TRUE(data.m_Pages[1].m_Remap.empty());
  EXPECT_EQ(data.m_Pages[2].m_Remap.size(), 256u);  // entries no code can reach are read past
  EXPECT_EQ(data.m_Pages[2].m_Remap[255], 2255);
  ASSERT_EQ(data.m_Rects.size(), 768u);
  // Page 2 has 300 entries, of which 256 are kept. The other 44 must still be consumed, or the
  // rects behind them would be read from the wrong place and this value would be off.
  EXPECT_EQ(data.m_Rects[600].u1, 600.0f);
  EXPECT_EQ(data.m_Headers[2].m_CharSize, 12);

  CharsetData empty;
  // A file without pages is valid and gives empty lists.
  EXPECT_EQ(Read(CharsetFile({}, 0), &empty), eOK);
  EXPECT_TRUE(empty.m_Pages.empty());
}

TEST(FontFiles, RefusedCharsetFiles) {
  const std::string good = CharsetFile({4, 4}, 2);
  std::string tooManyPages;
  PutU16(&tooManyPages, 6);
  PutU32(&tooManyPages, 257);
  PutU32(&tooManyPages, 0);
  std::string hugeRemap;
  PutU16(&hugeRemap, 6);
  PutU32(&hugeRemap, 1);
  PutU32(&hugeRemap, 1);
  PutU32(&hugeRemap, 0);
  PutU32(&hugeRemap, 0);
  // Doubled to bytes this count does not fit in 32 bits, so it has to be held against what is left
  // in the stream without wrapping.
  PutU32(&hugeRemap, 0xFFFFFFFFu);  // far more entries than the file holds
  hugeRemap += "abcd";
  // The cuts fall inside the 10 opening bytes, exactly behind the first page (10 + 12 + 4 * 2 =
  // 30), and one byte before the end of the last header.
  const std::string cases[] = {
      CharsetFile({4}, 1, 5), good.substr(0, 9), good.substr(0, 30), good.substr(0, good.size() - 1),
      tooManyPages, hugeRemap,
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CharsetData data;
    // No case holds a texture count of 99, so finding it afterwards proves that nothing was
    // written.
    data.m_TextureCount = 99;
    EXPECT_EQ(Read(cases[i], &data), eFailed) << i;
    EXPECT_EQ(data.m_TextureCount, 99u) << "unchanged on failure";
  }
}

}  // namespace
