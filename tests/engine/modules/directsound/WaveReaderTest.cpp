/*
 * Writes RIFF/WAVE files made in memory to a temporary folder and checks which of them CWaveReader
 * opens, what format and data size it reports, and which bytes it hands out. A table covers
 * opening. The other tests follow one reader through Open, repeated Read, ResetToData and Close,
 * then through a file that ends early and through a plain memory block. Each table row gets a
 * fresh folder and reader, so nothing carries over from one file to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/modules/directsound/WaveReader.h"
#include "tests/engine/modules/directsound/WaveBytes.h"
#include "tests/fixtures/TempFolder.h"

using namespace wave;

namespace {

// The i * 7 part repeats every 256 bytes, and i / 251 shifts it by one every 251, so data taken
// from a wrong offset does not compare equal. Byte 0 is 0, while byte 256 is 1792 + 1, which is 1
// once cut to eight bits.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + i / 251);
  return s;
}

// The folder is declared before the reader, so the reader is destroyed first, while the file it
// may hold open still has its folder.
struct Opened {
  TempFolder folder;
  CWaveReader reader{nullptr};
  Result Open(const std::string& bytes) {
    folder.Write("t.wav", bytes);
    return reader.Open(folder.WideFile("t.wav").c_str());
  }
};

}  // namespace

TEST(WaveReader, WellFormedAndMalformedFiles) {
  // With its 8-byte header this chunk takes 24 bytes, and the data chunk below takes 408. The RIFF
  // sizes written by hand in the table add these to the 4 bytes of the form name: 4 + 24 + 408 -
  // 12 is 424 where 436 would be exact.
  const std::string fmt = Chunk("fmt ", Pcm(2, 16, 44100));
  const std::string data = Chunk("data", std::string(400, 'x'));
  // The last three fields are compared only for files that open; refused files carry zeros there.
  const struct {
    const char* what;
    std::string bytes;
    bool opens;
    u32 dataSize;
    u16 tag, cbSize;
  } cases[] = {
      {"plain PCM", Riff(fmt + data), true, 400, 1, 0},
      {"empty file", "", false, 0, 0, 0},
      {"cut inside the RIFF header", "RIFF\x10\0", false, 0, 0, 0},
      {"not RIFF", "RIFX" + Riff(fmt + data).substr(4), false, 0, 0, 0},
      {"RIFF of another form", Riff(fmt + data, "AVI "), false, 0, 0, 0},
      {"no format chunk", Riff(data), false, 0, 0, 0},
      {"format chunk under 16 bytes", Riff(Chunk("fmt ", Pcm(2, 16, 44100).substr(0, 14)) + data), false, 0, 0, 0},
      {"file ends inside the format chunk", Riff("fmt " + Le32(16) + Pcm(2, 16, 44100).substr(0, 8), "WAVE", 400),
       false, 0, 0, 0},
      {"no data chunk", Riff(fmt), false, 0, 0, 0},
      {"empty data chunk", Riff(fmt + Chunk("data", "")), false, 0, 0, 0},
      // Chunks past their parent are read up to the end of the file, as
      // common writers count the RIFF size short.
      {"data chunk 12 bytes past the RIFF chunk", Riff(fmt + data, "WAVE", 4 + 24 + 408 - 12), true, 400, 1, 0},
      {"data chunk past the RIFF chunk and the file", Riff(fmt + Chunk("data", std::string(100, 'x'), 1000)), true,
       100, 1, 0},
      {"file shorter than its data chunk", Riff(fmt + Chunk("data", std::string(100, 'x'), 1000), "WAVE", 4 + 24 + 1008),
       true, 100, 1, 0},
      {"data chunk larger than any sound buffer",
       Riff(fmt + Chunk("data", std::string(16, 'x'), kMaxWaveDataBytes + 1), "WAVE", kMaxWaveDataBytes + 64), false,
       0, 0, 0},
      {"odd-sized format chunk", Riff(Chunk("fmt ", Pcm(2, 16, 44100) + "z") + data), true, 400, 1, 0},
      {"odd-sized data chunk", Riff(Chunk("fmt ", Pcm(1, 8, 22050)) + Chunk("data", "abc")), true, 3, 1, 0},
      {"other chunks first, data before format", Riff(Chunk("LIST", "INFOjunk!") + data + fmt), true, 400, 1, 0},
      {"non-PCM with extra format bytes", Riff(Chunk("fmt ", Pcm(1, 4, 22050, 2) + Le16(4) + "EXTR") + data), true,
       400, 2, 4},
      {"non-PCM extra bytes past the format chunk", Riff(Chunk("fmt ", Pcm(1, 4, 22050, 2) + Le16(10) + "EXTR") + data),
       false, 0, 0, 0},
      {"non-PCM without cbSize", Riff(Chunk("fmt ", Pcm(1, 4, 22050, 0x55)) + data), false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Opened o;
    ASSERT_EQ(Succeeded(o.Open(c.bytes)), c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(o.reader.GetDataSize(), c.dataSize);
    ASSERT_NE(o.reader.GetFormat(), nullptr);
    EXPECT_EQ(o.reader.GetFormat()->wFormatTag, c.tag);
    EXPECT_EQ(o.reader.GetFormat()->cbSize, c.cbSize);
    if (c.cbSize) {
      // The extra bytes must follow the WAVEFORMATEX directly. In that row the chunk body is 16 +
      // 2 + 4 bytes: the PCM fields, the cbSize word of 4, then EXTR.
      EXPECT_EQ(std::memcmp(reinterpret_cast<const u8*>(o.reader.GetFormat()) + sizeof(WAVEFORMATEX), "EXTR", 4), 0);
    }
  }
  // Opened would write the file first, so a missing file needs a bare reader.
  CWaveReader reader(nullptr);
  EXPECT_EQ(reader.Open(u"/nonexistent/missing.wav"), eFailed);
}

TEST(WaveReader, ReadsTheDataInPiecesAndAgainAfterAReset) {
  const std::string samples = Pattern(20000);  // spans several I/O buffers
  Opened o;
  ASSERT_EQ(o.Open(File(2, 16, 44100, samples)), eOK);
  const WAVEFORMATEX* f = o.reader.GetFormat();
  EXPECT_EQ(f->nChannels, 2);
  EXPECT_EQ(f->nSamplesPerSec, 44100u);
  EXPECT_EQ(f->nBlockAlign, 4);
  EXPECT_EQ(f->wBitsPerSample, 16);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    std::string got;
    // 20000 bytes in pieces of 3000 make six full reads, one of 2000, and one that succeeds with 0
    // bytes and ends the loop.
    std::vector<u8> piece(3000);
    // Starts at 1 only to enter the loop.
    u32 n = 1;
    while (n) {
      ASSERT_EQ(o.reader.Read(piece.data(), 3000, &n), eOK);
      got.append(reinterpret_cast<char*>(piece.data()), n);
    }
    EXPECT_EQ(got, samples);
    // The second pass must give the same bytes again, which it does only if the reset goes back to
    // the first data byte and not to the file's start.
    ASSERT_EQ(o.reader.ResetToData(), eOK);
  }
  // The reader is open and rewound here, so the failure comes from the null destination alone.
  EXPECT_EQ(o.reader.Read(nullptr, 10, nullptr), eFailed);
  o.reader.Close();
  u32 n = 0;
  u8 byte;
  EXPECT_EQ(o.reader.Read(&byte, 1, &n), eFailed);
  EXPECT_EQ(o.reader.GetFormat(), nullptr);
}

TEST(WaveReader, AFileShorterThanItsDataGivesWhatItHolds) {
  const std::string held = Pattern(10000);
  Opened o;
  // Both headers agree on 30000 data bytes, but only 10000 follow them.
  ASSERT_EQ(o.Open(Riff(Chunk("fmt ", Pcm(1, 16, 44100)) + Chunk("data", held, 30000), "WAVE", 4 + 24 + 30008)), eOK);
  EXPECT_EQ(o.reader.GetDataSize(), 10000u);  // sized by what the file holds
  // The filler shows whether Read writes past the bytes it reports.
  std::vector<u8> dst(30000, 0xEE);
  u32 n = 0;
  ASSERT_EQ(o.reader.Read(dst.data(), 30000, &n), eOK);
  EXPECT_EQ(n, 10000u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(dst.data()), n), held);
  EXPECT_EQ(dst[10000], 0xEE);  // the rest is left to the caller
}

TEST(WaveReader, MemoryBlockCopiesUpToItsEndWithoutMoving) {
  const u8 block[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  CWaveReader reader(nullptr);
  u8 dst[16] = {};
  u32 n = 0;
  // Opening without a block succeeds; it is the read after it that fails.
  EXPECT_EQ(reader.OpenMemory(nullptr, 0, 0), eOK);
  EXPECT_EQ(reader.Read(dst, 4, &n), eFailed);  // no block
  ASSERT_EQ(reader.OpenMemory(block, sizeof block, 0), eOK);
  EXPECT_EQ(reader.GetFormat(), nullptr);
  ASSERT_EQ(reader.Read(dst, 4, &n), eOK);
  EXPECT_EQ(n, 4u);
  ASSERT_EQ(reader.Read(dst, sizeof dst, &n), eOK);
  // The second read starts at the block's first byte again. Had the first one moved the position,
  // only 6 bytes would be left instead of 10.
  EXPECT_EQ(n, 10u);
  EXPECT_EQ(std::memcmp(dst, block, 10), 0);
  EXPECT_EQ(reader.ResetToData(), eOK);
}
