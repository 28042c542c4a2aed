/*
 * Builds pack archives byte by byte in a temporary folder, opens them with OpenPacker and checks
 * which entry FindPackerEntry picks and what can be read afterwards. The archive tests share a
 * fixture whose PackerEntry carries the open file, the entry size and the file position from the
 * lookup to the read, so a result has to be read before the next lookup. The raw builders don't
 * use CPackWriter, which lets its output be compared with theirs. The last test feeds
 * ReadRawHeader from memory streams instead.
 */
#include "engine/core/Packer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/DataStream.h"
#include "engine/core/RawHeader.h"
#include "tests/fixtures/TempFolder.h"
#include "tools/PackWriter.h"

namespace {

// Low byte first, whatever the byte order of the machine: 261 gives 05 01 00 00.
std::string U32Bytes(u32 v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// One entry as stored, written byte by byte here so that archives the
// writer refuses (duplicates, prefixes, cut entries) can be built.
std::string RawEntry(const std::string& name, const std::string& data) {
  std::string bytes = U32Bytes(static_cast<u32>(data.size())) + U32Bytes(static_cast<u32>(name.size()));
  // The name is masked with the four key bytes in turn, lowest first, so name[4] meets the same
  // byte as name[0]. The sizes and the data stay unmasked.
  for (size_t i = 0; i < name.size(); ++i) bytes += static_cast<char>(name[i] ^ static_cast<char>(kPackerNameKey >> (8 * (i % 4))));
  return bytes + data;
}

struct Stored {
  std::string name, data;
};

std::string RawArchive(const std::vector<Stored>& entries) {
  std::string bytes;
  for (const Stored& e : entries) bytes += RawEntry(e.name, e.data);
  return bytes;
}

// The data of the entry a lookup found, read where it left the archive;
// "-" when nothing was found.
std::string Lookup(PackerEntry& packer, const std::u16string& name) {
  if (FindPackerEntry(name.c_str(), &packer) != eOK) return "-";
  std::string data(packer.m_EntrySize, '\0');
  // An empty entry skips the read and gives "", which keeps it apart from the "-" of a failed
  // lookup. "short" matches no expected data, so a truncated read fails the comparison.
  if (!data.empty() && std::fread(data.data(), 1, data.size(), packer.m_File) != data.size()) return "short";
  return data;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The packer is closed after every test, even one that has already closed it. Open can be called
// again within a test: it rewrites test.pak, and OpenPacker takes over the PackerEntry that is
// still open.
class PackerTest : public ::testing::Test {
 protected:
  void TearDown() override { ClosePacker(&m_Packer); }
  void Open(const std::string& bytes, u32 base = 0) {
    m_Folder.Write("test.pak", bytes);
    ASSERT_EQ(OpenPacker(&m_Packer, m_Folder.WideFile("test.pak").c_str(), base), eOK);
  }
  TempFolder m_Folder;
  PackerEntry m_Packer;
};

// A lookup takes the first entry in file order whose stored name begins with the wanted one,
// ignoring case. A later exact match doesn't win, and "fonts/" and "fonts/a" both give E4, never
// E5.
TEST_F(PackerTest, FirstMatchInFileOrderCaseAndPrefix) {
  Open(RawArchive({
      {"textures/blank.png.bak", "E0"},
      {"textures/blank.png", "E1"},
      {"Sounds/Click.wav", "E2"},
      {"sounds/click.wav", "E3"},
      {"fonts/a", "E4"},
      {"fonts/a", "E5"},
      {"b", "E6"},
      {"empty", ""},
  }));
  struct Case {
    std::u16string name;
    std::string data;
  } cases[] = {
      {u"textures/blank.png", "E0"},  // an earlier entry whose name extends it wins
      {u"TEXTURES/BLANK.PNG.BAK", "E0"},
      {u"textures/blank.png.bak2", "-"},  // a shorter stored name never matches
      {u"textures/", "E0"},
      {u"sounds/click.wav", "E2"},
      {u"SOUNDS/CLICK.WAV", "E2"},
      {u"fonts/a", "E4"},
      {u"fonts/", "E4"},
      {u"b", "E6"},
      {u"\u0162", "E6"},  // narrowed to its low byte, 'b'
      {u"bb", "-"},
      {u"c", "-"},
      {u"empty", ""},
      {u"", "E0"},  // every name begins with the empty one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lookup(m_Packer, c.name), c.data) << std::string(c.name.begin(), c.name.end());
  }
  ASSERT_EQ(FindPackerEntry(u"Sounds/Click", &m_Packer), eOK);
  EXPECT_EQ(m_Packer.m_EntrySize, 2u);
  EXPECT_EQ(std::u16string(m_Packer.m_EntryName), u"Sounds/Click");  // the name asked for
}

// The index must answer exactly as walking the entries from the start does.
// Names run up to 12 bytes, across the 8 bytes the index compares at once,
// and stored ones may hold zero bytes (a wanted name stops at its first).
TEST_F(PackerTest, IndexAgreesWithALinearWalk) {
  std::mt19937 random(7);
  // The explicit length 5 keeps the zero byte as the fifth letter.
  const std::string letters("aAb/\0", 5);
  const auto randomName = [&] {
    std::string name;
    const int length = 1 + static_cast<int>(random() % 12);
    // The zero byte can first turn up at the seventh character, so cutting a name at its zero
    // never leaves it empty.
    for (int i = 0; i < length; ++i) name += letters[random() % (i < 6 ? 4 : 5)];
    return name;
  };
  std::vector<Stored> entries;
  for (int i = 0; i < 300; ++i) entries.push_back({randomName(), "#" + std::to_string(i)});
  Open(RawArchive(entries));

  const auto fold = [](std::string s) {
    for (char& c : s) c = FoldPackerNameByte(static_cast<u8>(c));
    return s;
  };
  // The reference answer: entries in file order, compared after the packer's own folding, with the
  // stored name at least as long as the wanted one.
  const auto walk = [&](const std::string& wanted) -> std::string {
    for (const Stored& e : entries)
      if (e.name.size() >= wanted.size() && fold(e.name).compare(0, wanted.size(), fold(wanted)) == 0) return e.data;
    return "-";
  };
  for (int i = 0; i < 400; ++i) {
    // The first 300 wanted names are beginnings of stored ones, so something must match; the last
    // 100 are random and may match or not.
    std::string wanted = i < 300 ? entries[i].name.substr(0, 1 + random() % entries[i].name.size()) : randomName() + "b";
    // FindPackerEntry takes a zero-terminated name, so the walk must be given the same cut name.
    // Without a zero, find gives npos and the name stays whole.
    wanted = wanted.substr(0, wanted.find('\0'));
    EXPECT_EQ(Lookup(m_Packer, Wide(wanted)), walk(wanted)) << wanted;
  }
}

// "three" takes 8 bytes of sizes, 5 of name and 3 of data. Keeping 5 bytes ends inside the sizes,
// 10 leaves two letters of the name, and 15 leaves two of the three data bytes. The entries before
// the cut must still be found.
TEST_F(PackerTest, AnEntryThatIsNotAllThereEndsTheSequence) {
  const std::string first = RawArchive({{"one", "11"}, {"two", "22"}});
  const std::string third = RawEntry("three", "333");
  const std::string fourth = RawEntry("four", "4");
  // Nothing but the name length is out of range here. The sizes agree with the bytes that follow,
  // so "four" is complete, yet it must not be found behind this entry.
  std::string longName = U32Bytes(1) + U32Bytes(kMaxPath + 1) + std::string(kMaxPath + 1, 'x') + "x";
  struct Case {
    const char* what;
    std::string archive;
  } cases[] = {
      {"cut in the header", first + third.substr(0, 5)},
      {"cut in the name", first + third.substr(0, 10)},
      {"data cut short", first + third.substr(0, third.size() - 1)},
      {"name length 261", first + longName + fourth},
  };
  for (const Case& c : cases) {
    Open(c.archive);
    EXPECT_EQ(Lookup(m_Packer, u"one"), "11") << c.what;
    EXPECT_EQ(Lookup(m_Packer, u"two"), "22") << c.what;
    EXPECT_EQ(Lookup(m_Packer, u"three"), "-") << c.what;
    EXPECT_EQ(Lookup(m_Packer, u"four"), "-") << c.what;
  }
}

TEST_F(PackerTest, NamesOfTheFullLengthAreFound) {
  const std::string name(kMaxPath, 'n');
  Open(RawArchive({{name, "long"}}));
  EXPECT_EQ(Lookup(m_Packer, Wide(name)), "long");
  EXPECT_EQ(Lookup(m_Packer, Wide(name + "n")), "-");
}

TEST_F(PackerTest, BaseOffsetSkipsWhatComesBefore) {
  const std::string archive = RawArchive({{"a", "AA"}, {"b", "BB"}});
  Open("junk!!!" + archive, 7);
  EXPECT_EQ(Lookup(m_Packer, u"b"), "BB");
  EXPECT_EQ(m_Packer.m_BaseOffset, 7u);
  // A base past the end of the file still opens; the lookup then finds no entries.
  Open(archive, static_cast<u32>(archive.size() + 100));
  EXPECT_EQ(Lookup(m_Packer, u"a"), "-");
}

TEST_F(PackerTest, MissingArchivesAndClosedOnesFindNothing) {
  EXPECT_EQ(OpenPacker(&m_Packer, m_Folder.WideFile("none.pak").c_str(), 0), eMissingFile);
  EXPECT_EQ(m_Packer.m_File, nullptr);
  EXPECT_EQ(FindPackerEntry(u"a", &m_Packer), eFailed);
  Open(RawArchive({{"a", "A"}}));
  // The file is open now, so these two failures come from the name alone: null, then one character
  // over the limit.
  EXPECT_EQ(FindPackerEntry(nullptr, &m_Packer), eFailed);
  EXPECT_EQ(FindPackerEntry(Wide(std::string(kMaxPath + 1, 'a')).c_str(), &m_Packer), eFailed);
  ClosePacker(&m_Packer);
  EXPECT_EQ(FindPackerEntry(u"a", &m_Packer), eFailed);
}

TEST_F(PackerTest, AnArchiveOpenedByHandIsIndexedOnItsFirstLookup) {
  m_Folder.Write("hand.pak", RawArchive({{"x", "X"}}));
  m_Packer.m_File = std::fopen(m_Folder.File("hand.pak").c_str(), "rb");
  ASSERT_NE(m_Packer.m_File, nullptr);
  EXPECT_EQ(Lookup(m_Packer, u"x"), "X");
}

TEST_F(PackerTest, WriterIsTheInverseOfTheLookup) {
  const std::vector<Stored> entries = {{"textures/blank.png", "PNG"}, {"Data/Level1.raw", std::string("\0\1\2", 3)}, {"e", ""}};
  CPackWriter writer;
  ASSERT_EQ(writer.Open(m_Folder.WideFile("w.pak").c_str()), eOK);
  for (const Stored& e : entries) ASSERT_EQ(writer.Add(e.name.c_str(), e.data.data(), static_cast<u32>(e.data.size())), eOK);
  m_Folder.Write("file.bin", "from a file");
  ASSERT_EQ(writer.AddFile("fromfile", m_Folder.WideFile("file.bin").c_str()), eOK);
  // A file that can't be read must leave no trace: the whole archive is compared below and holds
  // no "absent" entry.
  EXPECT_EQ(writer.AddFile("absent", m_Folder.WideFile("absent.bin").c_str()), eCannotRead);
  ASSERT_EQ(writer.Close(), eOK);

  std::vector<Stored> expected = entries;
  expected.push_back({"fromfile", "from a file"});
  EXPECT_EQ(m_Folder.Read("w.pak"), RawArchive(expected));
  ASSERT_EQ(OpenPacker(&m_Packer, m_Folder.WideFile("w.pak").c_str(), 0), eOK);
  for (const Stored& e : expected) EXPECT_EQ(Lookup(m_Packer, Wide(e.name)), e.data) << e.name;
}

// A name is refused when it begins a stored one or is begun by one, ignoring case, since a prefix
// lookup could then find the wrong entry. The cases run in order against one writer, so accepted
// names count for later ones.
TEST_F(PackerTest, WriterRefusesNamesALookupCouldConfuse) {
  CPackWriter writer;
  ASSERT_EQ(writer.Open(m_Folder.WideFile("w.pak").c_str()), eOK);
  ASSERT_EQ(writer.Add("textures/blank.png", "1", 1), eOK);
  struct Case {
    std::string name;
    Result expected;
  } cases[] = {
      {"textures/blank.png", eFailed},
      {"TEXTURES/Blank.PNG", eFailed},
      {"textures/blank", eFailed},       // begins the stored name
      {"textures/blank.png2", eFailed},  // begun by the stored name
      {"", eFailed},
      {std::string(kMaxPath + 1, 'z'), eFailed},
      {std::string(kMaxPath, 'z'), eOK},
      {"textures/blank.jpg", eOK},
      {"t", eFailed},
  };
  for (const Case& c : cases) EXPECT_EQ(writer.Add(c.name.c_str(), "2", 1), c.expected) << c.name;
  ASSERT_EQ(writer.Close(), eOK);
  EXPECT_EQ(writer.Add("late", "3", 1), eCannotWrite);
  EXPECT_EQ(m_Folder.Read("w.pak"),
            RawArchive({{"textures/blank.png", "1"}, {std::string(kMaxPath, 'z'), "2"}, {"textures/blank.jpg", "2"}}));
}

// A raw header is a 16-bit version, a 32-bit name length and the name, with low bytes first. The
// bytes 03 01 are version 0x0103, or 259. The length counts the closing zero when there is one:
// "Zyk" with its zero is 4.
TEST(RawHeader, ChecksVersionLengthAndName) {
  const std::string ok = "\x03\x01" + U32Bytes(4) + std::string("Zyk\0", 4);
  struct Case {
    const char* what;
    std::string bytes;
    ERawHeaderCheck expected;
  } cases[] = {
      {"counted zero", ok, eRawHeaderOK},
      {"no zero", "\x03\x01" + U32Bytes(3) + "Zyk", eRawHeaderOK},
      {"bytes after the zero", "\x03\x01" + U32Bytes(6) + std::string("Zyk\0ab", 6), eRawHeaderOK},
      {"version 258", "\x02\x01" + ok.substr(2), eRawHeaderVersion},
      {"other application", "\x03\x01" + U32Bytes(4) + std::string("Zyx\0", 4), eRawHeaderName},
      {"name cut short", "\x03\x01" + U32Bytes(2) + "Zy", eRawHeaderName},
      {"name longer", "\x03\x01" + U32Bytes(4) + "Zykx", eRawHeaderName},
      {"length 261", "\x03\x01" + U32Bytes(261) + std::string(261, 'Z'), eRawHeaderLength},
      {"version cut", "\x03", eRawHeaderShort},
      {"length cut", "\x03\x01\x04", eRawHeaderShort},
      {"name cut", "\x03\x01" + U32Bytes(4) + "Zy", eRawHeaderShort},
  };
  for (const Case& c : cases) {
    // A correct header is followed by the file's content.
    const std::string bytes = c.expected == eRawHeaderOK ? c.bytes + "!" : c.bytes;
    CMemoryStream stream(eStreamRead, bytes.data(), static_cast<u32>(bytes.size()));
    ASSERT_EQ(stream.Open(), eOK);
    EXPECT_EQ(ReadRawHeader(&stream, kRawFileVersion, "Zyk"), c.expected) << c.what;
    char next = 0;
    if (c.expected == eRawHeaderOK) {
      // Reading '!' next shows that the header took exactly its counted bytes, including those
      // after the name's zero.
      EXPECT_TRUE(stream.Read(&next, 1, 1));
      EXPECT_EQ(next, '!') << c.what;
    }
  }
  RawHeader header;
  CMemoryStream stream(eStreamRead, ok.data(), static_cast<u32>(ok.size()));
  EXPECT_EQ(ReadRawHeader(&stream, 259, "Zyk", &header), eRawHeaderOK);
  EXPECT_EQ(header.m_Version, 259);
  EXPECT_EQ(header.m_NameLength, 4u);
  EXPECT_STREQ(header.m_Name, "Zyk");
  EXPECT_EQ(ReadRawHeader(nullptr, 259, "Zyk"), eRawHeaderShort);
}

}  // namespace
