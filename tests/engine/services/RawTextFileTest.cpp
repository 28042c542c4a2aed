/*
 * Checks the reader of raw text tables, in which the entries are offsets into one shared block of
 * NUL-terminated 16-bit text. Bytes come from the writer, pass through a memory stream in
 * ReadTable and are compared as a table. A refused file must leave the table empty.
 */
#include "engine/services/RawTextFile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/DataStream.h"
#include "tools/RawTextWriter.h"

namespace {

Result ReadTable(const std::string& bytes, RawTextTable* table) {
  CMemoryStream stream(eStreamRead, bytes.data(), static_cast<u32>(bytes.size()));
  if (Failed(stream.Open())) return eFailed;
  return ReadRawTextTable(&stream, table);
}

}  // namespace

TEST(RawTextFile, EntriesAreTheStringsAtTheirOffsets) {
  std::string bytes;
  ASSERT_TRUE(BuildRawTextFile({u"one", u"", u"three"}, &bytes));
  RawTextTable table;
  ASSERT_EQ(ReadTable(bytes, &table), eOK);
  ASSERT_EQ(table.m_EntryCount, 3u);
  // Each string counts its NUL: 4 for "one", 1 for the empty one, 6 for "three". The offsets are
  // therefore 0, 4 and 5.
  EXPECT_EQ(table.m_TextLength, 11u);
  EXPECT_EQ(std::u16string(table.m_pText.get() + table.m_pOffsets[0]), u"one");
  EXPECT_EQ(std::u16string(table.m_pText.get() + table.m_pOffsets[1]), u"");
  EXPECT_EQ(std::u16string(table.m_pText.get() + table.m_pOffsets[2]), u"three");
}

TEST(RawTextFile, MalformedTablesAreRefused) {
  // The length is given because the text holds NULs; without it the string would stop after a.
  const std::u16string ab(u"a\0b\0", 4);
  // The arguments are character size, text length, offset size, entry count, text and offsets. An
  // offset must be below the text length, so 4 of 4 is refused.
  const struct {
    const char* what;
    std::string bytes;
    Result expect;
    u32 entries;
  } cases[] = {
      {"well formed", RawTextFileBytes(2, 4, 2, 2, ab, {0, 2}), eOK, 2},
      {"text but no entries", RawTextFileBytes(2, 4, 2, 0, ab, {}), eOK, 0},
      {"nothing at all", RawTextFileBytes(2, 0, 2, 0, u"", {}), eOK, 0},
      {"character size 1", RawTextFileBytes(1, 4, 2, 2, ab, {0, 2}), eFailed, 0},
      {"offset size 4", RawTextFileBytes(2, 4, 4, 2, ab, {0, 2}), eFailed, 0},
      {"header cut", RawTextFileBytes(2, 4, 2, 2, ab, {0, 2}).substr(0, 9), eFailed, 0},
      {"entries with no text", RawTextFileBytes(2, 0, 2, 3, u"", {0, 0, 0}), eFailed, 0},
      {"offset past the text", RawTextFileBytes(2, 4, 2, 2, ab, {0, 4}), eFailed, 0},
      {"last entry without its NUL", RawTextFileBytes(2, 3, 2, 2, std::u16string(u"a\0b", 3), {0, 2}), eFailed, 0},
      {"offsets cut", RawTextFileBytes(2, 4, 2, 2, ab, {0}), eFailed, 0},
      {"text longer than the stream", RawTextFileBytes(2, 0xFFFFFFFFu, 2, 1, ab, {0}), eFailed, 0},
      {"more entries than the stream", RawTextFileBytes(2, 4, 2, 0xFFFFFFFFu, ab, {0, 2}), eFailed, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RawTextTable table;
    EXPECT_EQ(ReadTable(c.bytes, &table), c.expect);
    EXPECT_EQ(table.m_EntryCount, c.entries);
    // Text without entries is dropped too: that case reads as eOK with a null text.
    EXPECT_EQ(table.m_pText == nullptr, c.entries == 0);
  }
}
