#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/dsound/Mmio.h"
#include "tests/fixtures/TempFolder.h"

namespace {

std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
// A chunk as written: header, body, pad byte after an odd body.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + Le32(static_cast<uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
// A chunk header claiming size bytes whatever follows.
std::string Header(const std::string& id, uint32_t size) { return id + Le32(size); }
std::string Riff(const std::string& type, const std::string& chunks) { return Chunk("RIFF", type + chunks); }
std::string Format16() { return std::string("\x01\x00\x01\x00\x44\xAC\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00", 16); }

constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFmt = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');

class Mmio : public ::testing::Test {
 protected:
  HMMIO Open(const std::string& bytes) {
    tmp.Write("f.wav", bytes);
    file = mmioOpenW(tmp.WideFile("f.wav").c_str(), nullptr, MMIO_ALLOCBUF | MMIO_READ);
    return file;
  }
  void TearDown() override {
    if (file) mmioClose(file, 0);
  }
  // Copies count bytes the way the wave reader does: straight out of the
  // I/O buffer, advancing it when it runs dry. Stops at an empty buffer.
  std::string CopyThroughBuffer(size_t count) {
    MMIOINFO info{};
    EXPECT_EQ(mmioGetInfo(file, &info, 0), MMSYSERR_NOERROR);
    std::string out;
    while (out.size() < count) {
      if (info.pchNext == info.pchEndRead) {
        EXPECT_EQ(mmioAdvance(file, &info, MMIO_READ), MMSYSERR_NOERROR);
        if (info.pchNext == info.pchEndRead) break;
      }
      out += *info.pchNext++;
    }
    EXPECT_EQ(mmioSetInfo(file, &info, 0), MMSYSERR_NOERROR);
    return out;
  }
  TempFolder tmp;
  HMMIO file = nullptr;
};

TEST_F(Mmio, WalksChunksAcrossPadBytes) {
  const std::string data = "ABCDE";  // odd: a pad byte follows
  ASSERT_TRUE(Open(Riff("WAVE", Chunk("junk", "xyz") + Chunk("fmt ", Format16()) + Chunk("data", data) +
                                    Chunk("tail", "t"))));
  MMCKINFO riff{};
  ASSERT_EQ(mmioDescend(file, &riff, nullptr, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(riff.ckid, FOURCC_RIFF);
  EXPECT_EQ(riff.fccType, kWave);
  EXPECT_EQ(riff.dwDataOffset, 8u);

  MMCKINFO fmt{};
  fmt.ckid = kFmt;
  ASSERT_EQ(mmioDescend(file, &fmt, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
  EXPECT_EQ(fmt.cksize, 16u);
  EXPECT_EQ(fmt.dwDataOffset, 12u + 12u + 8u);  // after the form type and the padded "junk"
  char format[16];
  ASSERT_EQ(mmioRead(file, format, 16), 16);
  EXPECT_EQ(std::string(format, 16), Format16());
  ASSERT_EQ(mmioAscend(file, &fmt, 0), MMSYSERR_NOERROR);

  // Back to just after the form type, then search for the data again.
  ASSERT_EQ(mmioSeek(file, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET), 12);
  MMCKINFO chunk{};
  chunk.ckid = kData;
  ASSERT_EQ(mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
  EXPECT_EQ(chunk.cksize, 5u);
  EXPECT_EQ(CopyThroughBuffer(chunk.cksize), data);
  ASSERT_EQ(mmioAscend(file, &chunk, 0), MMSYSERR_NOERROR);
  MMCKINFO next{};
  ASSERT_EQ(mmioDescend(file, &next, &riff, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(next.ckid, mmioFOURCC('t', 'a', 'i', 'l'));
  EXPECT_EQ(next.dwDataOffset % 2, 0u);
  ASSERT_EQ(mmioAscend(file, &next, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(mmioDescend(file, &next, &riff, 0), MMIOERR_CHUNKNOTFOUND);  // end of the parent
}

TEST_F(Mmio, SearchesByFormType) {
  ASSERT_TRUE(Open(Riff("AVI ", Chunk("none", "")) + Riff("WAVE", Chunk("LIST", "INFOx"))));
  MMCKINFO riff{};
  riff.fccType = kWave;
  ASSERT_EQ(mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
  EXPECT_EQ(riff.dwDataOffset, 28u);
  MMCKINFO list{};
  list.fccType = mmioFOURCC('I', 'N', 'F', 'O');
  ASSERT_EQ(mmioDescend(file, &list, &riff, MMIO_FINDLIST), MMSYSERR_NOERROR);
  EXPECT_EQ(list.cksize, 5u);
  EXPECT_EQ(mmioRead(file, nullptr, 0), 0);
  EXPECT_EQ(mmioDescend(file, &list, &riff, MMIO_FINDCHUNK | MMIO_FINDRIFF), MMSYSERR_INVALPARAM);
}

// The wave reader's walk: the outer chunk, "fmt " inside it, then "data"
// searched from just after the form type.
struct Malformed {
  const char* name;
  std::string bytes;
  MMRESULT outer;
  FOURCC formType;
  MMRESULT fmt;
  MMRESULT data;
};

TEST_F(Mmio, MalformedFilesAreRefusedWithoutReadingPastTheEnd) {
  const std::string fmt = Chunk("fmt ", Format16());
  const std::string body = fmt + Chunk("data", "0123");
  const Malformed cases[] = {
      {"empty file", "", MMIOERR_CHUNKNOTFOUND, 0, 0, 0},
      {"truncated chunk header", std::string("RIFF\x10\x00", 6), MMIOERR_CHUNKNOTFOUND, 0, 0, 0},
      {"outer chunk without room for a form type", Header("RIFF", 2) + "WA", MMIOERR_INVALIDFILE, 0, 0, 0},
      {"outer chunk cut inside the form type", Header("RIFF", 100) + "WA", MMIOERR_CHUNKNOTFOUND, 0, 0, 0},
      {"wrong form type", Riff("AVI ", body), MMSYSERR_NOERROR, mmioFOURCC('A', 'V', 'I', ' '), MMSYSERR_NOERROR,
       MMSYSERR_NOERROR},
      {"no fmt chunk", Riff("WAVE", Chunk("data", "0123")), MMSYSERR_NOERROR, kWave, MMIOERR_CHUNKNOTFOUND,
       MMSYSERR_NOERROR},
      {"no data chunk", Riff("WAVE", fmt + Chunk("note", "abc")), MMSYSERR_NOERROR, kWave, MMSYSERR_NOERROR,
       MMIOERR_CHUNKNOTFOUND},
      // A chunk past its parent is read up to the end of the file: this
      // one is cut to its 4 bytes, and nothing follows it.
      {"fmt chunk larger than its parent and the file", Header("RIFF", 4 + 8 + 4) + "WAVE" + Header("fmt ", 16) + "abcd",
       MMSYSERR_NOERROR, kWave, MMSYSERR_NOERROR, MMIOERR_CHUNKNOTFOUND},
      {"data chunk larger than its parent", Header("RIFF", 4 + 24 + 8 + 4) + "WAVE" + fmt + Header("data", 40) +
                                                "0123" + std::string(40, 'z'),
       MMSYSERR_NOERROR, kWave, MMSYSERR_NOERROR, MMSYSERR_NOERROR},
      {"chunk before data runs past the end", Header("RIFF", 0x7FFFFFF0) + "WAVE" + fmt + Header("junk", 0x7FFFFF00) +
                                                  "abc",
       MMSYSERR_NOERROR, kWave, MMSYSERR_NOERROR, MMIOERR_CHUNKNOTFOUND},
      // Found, as any chunk cut short by the end of the file; nothing after it.
      {"chunk sizes near the 32-bit limit", Header("RIFF", 0xFFFFFFFFu) + "WAVE" + Header("fmt ", 0xFFFFFFF0u),
       MMSYSERR_NOERROR, kWave, MMSYSERR_NOERROR, MMIOERR_CHUNKNOTFOUND},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(c.bytes));
    MMCKINFO riff{};
    EXPECT_EQ(mmioDescend(file, &riff, nullptr, 0), c.outer);
    if (c.outer == MMSYSERR_NOERROR) {
      EXPECT_EQ(riff.fccType, c.formType);
      MMCKINFO chunk{};
      chunk.ckid = kFmt;
      EXPECT_EQ(mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK), c.fmt);
      ASSERT_EQ(mmioSeek(file, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET), 12);
      chunk.ckid = kData;
      EXPECT_EQ(mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK), c.data);
    }
    mmioClose(file, 0);
    file = nullptr;
  }
}

// Common writers count the data chunk in the RIFF size 12 bytes short; the
// chunk is still read whole while the file holds it, and up to the end of
// the file when it does not.
TEST_F(Mmio, ChunkRunningPastItsParentIsReadUpToTheEndOfTheFile) {
  const struct {
    const char* name;
    uint32_t declared;  // the data chunk's size
    size_t stored;  // data bytes in the file
    DWORD expected;
  } cases[] = {
      {"within the file", 40, 40, 40},
      {"past the file too", 40, 30, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(Header("RIFF", 4 + 24 + 8 + c.declared - 12) + "WAVE" + Chunk("fmt ", Format16()) +
                     Header("data", c.declared) + std::string(c.stored, 'd')));
    MMCKINFO riff{}, data{};
    ASSERT_EQ(mmioDescend(file, &riff, nullptr, 0), MMSYSERR_NOERROR);
    data.ckid = kData;
    ASSERT_EQ(mmioDescend(file, &data, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(data.cksize, c.expected);
    EXPECT_EQ(CopyThroughBuffer(data.cksize), std::string(c.expected, 'd'));
    mmioClose(file, 0);
    file = nullptr;
  }
}

TEST_F(Mmio, DataChunkCutShortReadsUpToTheEndOfTheFile) {
  ASSERT_TRUE(Open(Header("RIFF", 4 + 24 + 8 + 1000) + "WAVE" + Chunk("fmt ", Format16()) + Header("data", 1000) +
                   "0123456"));
  MMCKINFO riff{}, data{};
  ASSERT_EQ(mmioDescend(file, &riff, nullptr, 0), MMSYSERR_NOERROR);
  data.ckid = kData;
  ASSERT_EQ(mmioDescend(file, &data, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
  EXPECT_EQ(data.cksize, 1000u);
  const LONG start = mmioSeek(file, 0, SEEK_CUR);
  EXPECT_EQ(CopyThroughBuffer(data.cksize), "0123456");
  EXPECT_EQ(mmioSeek(file, start, SEEK_SET), start);
  char out[1000];
  EXPECT_EQ(mmioRead(file, out, 1000), 7);
  EXPECT_EQ(mmioRead(file, out, 1000), 0);
  EXPECT_EQ(mmioAscend(file, &data, 0), MMIOERR_CANNOTSEEK);
}

TEST_F(Mmio, BufferedReadsCrossBlockBoundaries) {
  std::string bytes(3 * MMIO_DEFAULTBUFFER + 123, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  ASSERT_TRUE(Open(bytes));
  EXPECT_EQ(mmioSeek(file, 5, SEEK_SET), 5);
  EXPECT_EQ(CopyThroughBuffer(2 * MMIO_DEFAULTBUFFER), bytes.substr(5, 2 * MMIO_DEFAULTBUFFER));
  // The position follows what the buffer copy consumed.
  char out[MMIO_DEFAULTBUFFER + 10];
  ASSERT_EQ(mmioRead(file, out, sizeof out), static_cast<LONG>(sizeof out));
  EXPECT_EQ(std::string(out, sizeof out), bytes.substr(5 + 2 * MMIO_DEFAULTBUFFER, sizeof out));
  EXPECT_EQ(mmioSeek(file, -3, SEEK_END), static_cast<LONG>(bytes.size() - 3));
  EXPECT_EQ(CopyThroughBuffer(10), bytes.substr(bytes.size() - 3));

  EXPECT_EQ(mmioSeek(file, -1, SEEK_SET), -1);
  EXPECT_EQ(mmioSeek(file, 1, SEEK_END), -1);
  EXPECT_EQ(mmioRead(file, out, -1), -1);
  MMIOINFO foreign{};
  EXPECT_EQ(mmioSetInfo(file, &foreign, 0), MMSYSERR_INVALPARAM);
  EXPECT_EQ(mmioAdvance(file, &foreign, MMIO_READ), MMSYSERR_INVALPARAM);
}

// A read much longer than the I/O buffer: the bytes the buffer holds, then
// the rest straight from the file, and the position where it ended.
TEST_F(Mmio, LongReadsCrossFromTheBufferToTheFile) {
  std::string bytes(300 * 1024 + 77, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + i / 509);
  ASSERT_TRUE(Open(bytes));
  char head[10];
  ASSERT_EQ(mmioRead(file, head, sizeof head), 10);  // fills the buffer
  std::string out(200 * 1024, '\0');
  ASSERT_EQ(mmioRead(file, out.data(), static_cast<LONG>(out.size())), static_cast<LONG>(out.size()));
  EXPECT_EQ(out, bytes.substr(10, out.size()));
  EXPECT_EQ(mmioSeek(file, 0, SEEK_CUR), static_cast<LONG>(10 + out.size()));
  // Past the end: what the file still holds.
  ASSERT_EQ(mmioRead(file, out.data(), static_cast<LONG>(out.size())),
            static_cast<LONG>(bytes.size() - 10 - out.size()));
  EXPECT_EQ(out.substr(0, bytes.size() - 10 - out.size()), bytes.substr(10 + out.size()));
  // Back to where the buffer still holds the bytes, then on across it.
  EXPECT_EQ(mmioSeek(file, 3, SEEK_SET), 3);
  ASSERT_EQ(mmioRead(file, out.data(), static_cast<LONG>(out.size())), static_cast<LONG>(out.size()));
  EXPECT_EQ(out, bytes.substr(3, out.size()));
}

TEST_F(Mmio, OpenRefusesWhatItCannotRead) {
  tmp.Write("x.wav", "RIFF");
  const std::u16string name = tmp.WideFile("x.wav");
  MMIOINFO info{};
  EXPECT_EQ(mmioOpenW(tmp.WideFile("missing.wav").c_str(), nullptr, MMIO_READ), nullptr);
  EXPECT_EQ(mmioOpenW(tmp.WideFile("").c_str(), nullptr, MMIO_READ), nullptr);  // a folder
  EXPECT_EQ(mmioOpenW(name.c_str(), nullptr, MMIO_WRITE), nullptr);
  EXPECT_EQ(mmioOpenW(name.c_str(), &info, MMIO_READ), nullptr);
  EXPECT_EQ(mmioOpenW(nullptr, nullptr, MMIO_READ), nullptr);
  HMMIO plain = mmioOpenW(name.c_str(), nullptr, MMIO_READ);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(mmioClose(plain, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(mmioClose(nullptr, 0), MMSYSERR_INVALHANDLE);
}

}  // namespace
