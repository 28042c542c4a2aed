/*
 * Holds memory, file and archive streams to one interface and records where they differ. A memory
 * stream reads all or nothing and cannot seek, a file stream keeps the part it got and moves on,
 * and an archive stream reads through a file handle it shares with the archive lookup. Each stream
 * has to be opened before use, and byte swapping depends on the flags given at construction. File
 * contents are checked through a temporary folder.
 */
#include "engine/core/DataStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Packer.h"
#include "tests/fixtures/TempFolder.h"
#include "tools/PackWriter.h"

namespace {

// Four bytes out of three fail without touching the buffer or the position, so the next read still
// starts at the first byte. At the end of the block a count of zero succeeds while a count of one
// fails.
TEST(MemoryStream, ShortReadTakesNothingAndLaterReadsStillSucceed) {
  const u8 data[3] = {1, 2, 3};
  CMemoryStream stream(eStreamRead, data, sizeof data);
  ASSERT_EQ(stream.Open(), eOK);
  u8 buffer[4] = {9, 9, 9, 9};
  EXPECT_FALSE(stream.Read(buffer, 4, 1));
  EXPECT_EQ(buffer[0], 9);
  ASSERT_TRUE(stream.Read(buffer, 1, 3));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), std::string("\x01\x02\x03"));
  EXPECT_FALSE(stream.Read(buffer, 1, 1));
  EXPECT_TRUE(stream.Read(buffer, 1, 0));
}

// 0x10000 x 0x10001 wraps to 0x10000 in 32 bits: the exact size of the block.
TEST(MemoryStream, SizeTimesCountIsNeverWrapped) {
  std::string block(0x10000, 'x');
  CMemoryStream stream(eStreamRead, block.data(), static_cast<u32>(block.size()));
  ASSERT_EQ(stream.Open(), eOK);
  std::string buffer(0x10000, 0);
  EXPECT_FALSE(stream.Read(buffer.data(), 0x10000, 0x10001));
  // In 32 bits this product wraps to 1, which would pass a bounds check against the block.
  EXPECT_FALSE(stream.Read(buffer.data(), 0xFFFFFFFFu, 0xFFFFFFFFu));
  EXPECT_TRUE(stream.Read(buffer.data(), 0x10000, 1));
}

// The write flag is refused even beside the read flag, and a block needs both an address and a
// size above zero.
TEST(MemoryStream, OpenRefusesWritingAndEmptyBlocks) {
  const u8 data[1] = {0};
  struct Case {
    u32 flags;
    const void* data;
    u32 size;
    Result expected;
  } cases[] = {
      {eStreamRead, data, 1, eOK},
      {eStreamWrite, data, 1, eFailed},
      {eStreamRead | eStreamWrite, data, 1, eFailed},
      {eStreamRead, nullptr, 1, eFailed},
      {eStreamRead, data, 0, eFailed},
  };
  for (const Case& c : cases) {
    CMemoryStream stream(c.flags, c.data, c.size);
    EXPECT_EQ(stream.Open(), c.expected) << "flags " << c.flags << " size " << c.size;
  }
}

TEST(MemoryStream, ClosedStreamReadsNothingAndNeitherWritesNorSeeks) {
  const u8 data[4] = {1, 2, 3, 4};
  CMemoryStream stream(eStreamRead, data, sizeof data);
  ASSERT_EQ(stream.Open(), eOK);
  u8 b = 0;
  ASSERT_TRUE(stream.Read(&b, 1, 1));
  // Tell answers 0 although one byte has been consumed: a memory stream does not report its
  // position.
  EXPECT_EQ(stream.Tell(), 0);
  EXPECT_FALSE(stream.Write(&b, 1, 1));
  EXPECT_FALSE(stream.Seek(0, SEEK_SET));
  EXPECT_EQ(stream.Close(), eOK);
  EXPECT_FALSE(stream.Read(&b, 1, 1));
  // Closing is final for a memory stream; it cannot be opened a second time.
  EXPECT_EQ(stream.Open(), eFailed);
}

// Swapping reverses the bytes inside each element, so 01 02 03 04 becomes 02 01 04 03 with size 2
// and 04 03 02 01 with size 4. A false result means that the bytes were left as they were.
TEST(DataStream, SwapBufferOnlyWithTheFlagAndFor2Or4Bytes) {
  struct Case {
    u32 flags;
    u32 elementSize;
    bool expected;
    const char* after;
  } cases[] = {
      {eStreamRead, 2, false, "\x01\x02\x03\x04\x05\x06\x07\x08"},
      {eStreamRead | eStreamSwapOnRead, 2, true, "\x02\x01\x04\x03\x06\x05\x08\x07"},
      {eStreamRead | eStreamSwapOnRead, 4, true, "\x04\x03\x02\x01\x08\x07\x06\x05"},
      {eStreamRead | eStreamSwapOnRead, 8, false, "\x01\x02\x03\x04\x05\x06\x07\x08"},
      {eStreamRead | eStreamSwapOnRead, 1, false, "\x01\x02\x03\x04\x05\x06\x07\x08"},
  };
  for (const Case& c : cases) {
    std::string bytes = "\x01\x02\x03\x04\x05\x06\x07\x08";
    CMemoryStream stream(c.flags, bytes.data(), 8);
    // The count is derived from the element size, so every case spans the same 8 bytes.
    EXPECT_EQ(stream.SwapBuffer(bytes.data(), c.elementSize, 8 / c.elementSize), c.expected) << c.elementSize;
    EXPECT_EQ(bytes, c.after) << "flags " << c.flags << " size " << c.elementSize;
  }
}

TEST(DataStream, SwapOnReadSwapsWhatIsRead) {
  const u8 data[4] = {0x11, 0x22, 0x33, 0x44};
  CMemoryStream stream(eStreamRead | eStreamSwapOnRead, data, sizeof data);
  ASSERT_EQ(stream.Open(), eOK);
  u8 out[4];
  // The element size decides what is reversed: one element of 4 turns 11 22 33 44 into 44 33 22
  // 11, while four elements of 1 would stay in order.
  ASSERT_TRUE(stream.Read(out, 4, 1));
  EXPECT_EQ(out[0], 0x44);
  EXPECT_EQ(out[3], 0x11);
}

TEST(FileStream, OpenModesFollowTheFlags) {
  TempFolder folder;
  folder.Write("old.bin", "abcd");
  // The table stores pointers to these two strings, so they must outlive the loop.
  const std::u16string existing = folder.WideFile("old.bin");
  const std::u16string missing = folder.WideFile("missing.bin");
  struct Case {
    u32 flags;
    const std::u16string* path;
    Result expected;
  } cases[] = {
      {eStreamRead, &existing, eOK},
      {eStreamRead | eStreamWrite, &existing, eOK},
      {eStreamRead, &missing, eFailed},
      {eStreamRead | eStreamWrite, &missing, eFailed},
      {0, &existing, eFailed},
  };
  // Reading, alone or together with writing, needs a file that exists, and flags that name neither
  // direction open nothing.
  for (const Case& c : cases) {
    CFileStream stream(c.flags, c.path->c_str());
    EXPECT_EQ(stream.Open(), c.expected) << "flags " << c.flags;
  }
  EXPECT_EQ(folder.Read("old.bin"), "abcd");  // "r+b" neither creates nor truncates
}

TEST(FileStream, ReadWriteSeekTell) {
  TempFolder folder;
  const std::u16string path = folder.WideFile("data.bin");
  {
    // The inner scope ends the writing stream before the file is read back, since buffered bytes
    // may not have reached the disk earlier.
    CFileStream out(eStreamWrite, path.c_str());
    ASSERT_EQ(out.Open(), eOK);
    const u16 values[2] = {0x0102, 0x0304};
    EXPECT_TRUE(out.Write(values, 2, 2));
    // A count of zero succeeds and adds nothing, which is why Tell answers 4 and not 8.
    EXPECT_TRUE(out.Write(values, 2, 0));
    EXPECT_EQ(out.Tell(), 4);
    EXPECT_EQ(out.Close(), eOK);
  }
  // Without a swap flag the values are stored in memory order, low byte first: 0x0102 becomes 02
  // 01.
  EXPECT_EQ(folder.Read("data.bin"), std::string("\x02\x01\x04\x03"));

  CFileStream in(eStreamRead, path.c_str());
  ASSERT_EQ(in.Open(), eOK);
  u8 b[4] = {};
  EXPECT_TRUE(in.Read(b, 1, 0));
  // One byte before the end of a 4-byte file is position 3, so the read of two bytes below can get
  // just one.
  ASSERT_TRUE(in.Seek(-1, SEEK_END));
  EXPECT_EQ(in.Tell(), 3);
  // A short read keeps what it got, and the position has moved.
  EXPECT_FALSE(in.Read(b, 1, 2));
  EXPECT_EQ(b[0], 0x03);
  EXPECT_EQ(in.Tell(), 4);
  // 7 is none of the SEEK_ constants and must be turned down.
  EXPECT_FALSE(in.Seek(0, 7));
  EXPECT_FALSE(in.Write(b, 1, 1));
}

// The swap has to work on a copy, because the caller's array is const and is used again by the
// second write.
TEST(FileStream, SwapOnWriteLeavesTheCallersBuffer) {
  TempFolder folder;
  const std::u16string path = folder.WideFile("swapped.bin");
  CFileStream out(eStreamWrite | eStreamSwapOnWrite, path.c_str());
  ASSERT_EQ(out.Open(), eOK);
  const u8 values[4] = {1, 2, 3, 4};
  EXPECT_TRUE(out.Write(values, 4, 1));
  EXPECT_TRUE(out.Write(values, 1, 2));  // single bytes are never swapped
  out.Close();
  EXPECT_EQ(folder.Read("swapped.bin"), std::string("\x04\x03\x02\x01\x01\x02"));
  EXPECT_EQ(values[0], 1);
}

// A 300-character name must make Open fail rather than be cut short, since a shortened path would
// name a different file. A null path is likewise reported by Open, so construction itself has to
// accept it.
TEST(FileStream, PathThatDoesNotFitIsRefused) {
  TempFolder folder;
  std::u16string path = folder.WideFile(std::string(300, 'a'));
  CFileStream stream(eStreamWrite, path.c_str());
  EXPECT_EQ(stream.Open(), eFailed);
  CFileStream none(eStreamRead, nullptr);
  EXPECT_EQ(none.Open(), eFailed);
}

TEST(PackerStream, ReadsAtTheEntryAndPastIt) {
  TempFolder folder;
  CPackWriter writer;
  ASSERT_EQ(writer.Open(folder.WideFile("a.pak").c_str()), eOK);
  ASSERT_EQ(writer.Add("one", "ABC", 3), eOK);
  ASSERT_EQ(writer.Add("two", "XYZ", 3), eOK);
  ASSERT_EQ(writer.Close(), eOK);

  PackerEntry packer;
  ASSERT_EQ(OpenPacker(&packer, folder.WideFile("a.pak").c_str(), 0), eOK);
  // The stream is given the address of the archive's file pointer, so it reads from wherever the
  // last lookup or read left that file.
  CPackerStream stream(eStreamRead, &packer.m_File);
  ASSERT_EQ(stream.Open(), eOK);
  // The lookup leaves the file at the first data byte of the entry; without it the reads below
  // would start elsewhere.
  ASSERT_EQ(FindPackerEntry(u"one", &packer), eOK);
  char buffer[16] = {};
  EXPECT_TRUE(stream.Read(buffer, 1, 0));
  ASSERT_TRUE(stream.Read(buffer, 1, 2));
  EXPECT_EQ(std::string(buffer, 2), "AB");
  EXPECT_EQ(stream.Tell(), 0);
  EXPECT_FALSE(stream.Seek(0, SEEK_SET));
  EXPECT_FALSE(stream.Write(buffer, 1, 1));
  // Not bounded by the entry: the next one's header and data follow.
  ASSERT_TRUE(stream.Read(buffer, 1, 1 + 8 + 3 + 3));
  EXPECT_EQ(buffer[0], 'C');
  // The last byte of the first entry and the 11 bytes ahead of the second entry's data come first,
  // which puts XYZ at offset 12.
  EXPECT_EQ(std::string(buffer + 12, 3), "XYZ");
  EXPECT_FALSE(stream.Read(buffer, 1, 1));

  ASSERT_EQ(FindPackerEntry(u"TWO", &packer), eOK);  // a lookup moves the shared position
  ASSERT_TRUE(stream.Read(buffer, 1, 3));
  EXPECT_EQ(std::string(buffer, 3), "XYZ");

  EXPECT_EQ(stream.Close(), eOK);
  EXPECT_FALSE(stream.Read(buffer, 1, 1));
  EXPECT_NE(packer.m_File, nullptr);  // the archive stays open
  // Closing the stream does not close the archive, so this call is still needed.
  ClosePacker(&packer);
}

// Open checks both levels of the double pointer: a null address fails, and so does a valid address
// that holds a null file. The temporary file is closed by its unique_ptr, not by the stream.
TEST(PackerStream, OpenRefusesWritingAndClosedArchives) {
  std::FILE* closed = nullptr;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
  std::FILE* open = file.get();
  EXPECT_EQ(CPackerStream(eStreamRead, nullptr).Open(), eFailed);
  EXPECT_EQ(CPackerStream(eStreamRead, &closed).Open(), eFailed);
  EXPECT_EQ(CPackerStream(eStreamWrite, &open).Open(), eFailed);
  EXPECT_EQ(CPackerStream(eStreamRead, &open).Open(), eOK);
}

}  // namespace
