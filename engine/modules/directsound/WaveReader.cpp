#include "engine/modules/directsound/WaveReader.h"

#include <cstring>
#include <new>

namespace {

constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFmt = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');
constexpr DWORD kPcmFormatBytes = 16;  // PCMWAVEFORMAT as the chunk holds it
constexpr DWORD kFormatExBytes = 18;   // with cbSize

WORD Word(const u8* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD Dword(const u8* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

bool ReadExactly(HMMIO file, u8* dst, LONG count) {
  return mmioRead(file, reinterpret_cast<HPSTR>(dst), count) == count;
}

}  // namespace

CWaveReader::~CWaveReader() {
  Close();
  FreeFormat();
}

void CWaveReader::FreeFormat() {
  delete[] reinterpret_cast<u8*>(m_pFormat);
  m_pFormat = nullptr;
}

Result CWaveReader::Close() {
  if (m_File) mmioClose(m_File, 0);
  m_File = nullptr;
  if (!m_bMemoryMode) FreeFormat();
  return eOK;
}

Result CWaveReader::OpenMemory(const u8* data, u32 size, u32) {
  Close();
  m_bMemoryMode = true;
  m_pMemoryStart = data;
  m_pMemoryCursor = data;
  m_MemorySize = size;
  FreeFormat();
  return eOK;
}

Result CWaveReader::Open(const char16_t* fileName) {
  Close();
  m_bMemoryMode = false;
  FreeFormat();
  m_File = mmioOpenW(fileName, nullptr, MMIO_ALLOCBUF | MMIO_READ);
  if (!m_File) return eFailed;
  if (Failed(ReadFormat())) {
    mmioClose(m_File, 0);
    m_File = nullptr;
    return eFailed;
  }
  if (Failed(ResetToData())) return eFailed;
  m_DataSize = m_DataChunk.cksize;
  // The data size becomes the size of a sound buffer: none, or more than
  // one buffer can hold, is not a sound.
  if (m_DataSize == 0 || m_DataSize > kMaxWaveDataBytes) return eFailed;
  // A file cut short holds fewer samples than its chunk claims: the buffer
  // is sized by what is really there, never by the claim alone.
  const LONG end = mmioSeek(m_File, 0, SEEK_END);
  if (end < 0 || static_cast<DWORD>(end) <= m_DataChunk.dwDataOffset) return eFailed;
  const u32 present = static_cast<u32>(end) - m_DataChunk.dwDataOffset;
  if (m_DataSize > present) m_DataSize = present;
  if (Failed(ResetToData())) return eFailed;
  m_DataChunk.cksize = m_DataSize;
  return eOK;
}

Result CWaveReader::ReadFormat() {
  FreeFormat();
  if (!m_File) return eFailed;
  if (mmioDescend(m_File, &m_RiffChunk, nullptr, 0) != MMSYSERR_NOERROR || m_RiffChunk.ckid != FOURCC_RIFF ||
      m_RiffChunk.fccType != kWave)
    return eFailed;

  MMCKINFO chunk{};
  chunk.ckid = kFmt;
  if (mmioDescend(m_File, &chunk, &m_RiffChunk, MMIO_FINDCHUNK) != MMSYSERR_NOERROR || chunk.cksize < kPcmFormatBytes)
    return eFailed;
  u8 head[kFormatExBytes] = {};
  if (!ReadExactly(m_File, head, kPcmFormatBytes)) return eFailed;

  WORD extra = 0;
  if (Word(head) != WAVE_FORMAT_PCM) {
    // Other formats carry cbSize and that many bytes, all inside the chunk.
    if (chunk.cksize < kFormatExBytes || !ReadExactly(m_File, head + kPcmFormatBytes, 2)) return eFailed;
    extra = Word(head + kPcmFormatBytes);
    if (kFormatExBytes + extra > chunk.cksize) return eFailed;
  }
  u8* block = new (std::nothrow) u8[kFormatExBytes + extra];
  if (!block) return eFailed;
  if (extra && !ReadExactly(m_File, block + kFormatExBytes, extra)) {
    delete[] block;
    return eFailed;
  }
  auto* format = reinterpret_cast<WAVEFORMATEX*>(block);
  format->wFormatTag = Word(head);
  format->nChannels = Word(head + 2);
  format->nSamplesPerSec = Dword(head + 4);
  format->nAvgBytesPerSec = Dword(head + 8);
  format->nBlockAlign = Word(head + 12);
  format->wBitsPerSample = Word(head + 14);
  format->cbSize = extra;
  m_pFormat = format;

  if (mmioAscend(m_File, &chunk, 0) != MMSYSERR_NOERROR) {
    FreeFormat();
    return eFailed;
  }
  return eOK;
}

Result CWaveReader::ResetToData() {
  if (m_bMemoryMode) {
    m_pMemoryCursor = m_pMemoryStart;
    return eOK;
  }
  if (!m_File) return eFailed;
  if (mmioSeek(m_File, static_cast<LONG>(m_RiffChunk.dwDataOffset + 4), SEEK_SET) == -1) return eFailed;
  m_DataChunk = {};
  m_DataChunk.ckid = kData;
  if (mmioDescend(m_File, &m_DataChunk, &m_RiffChunk, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return eFailed;
  return eOK;
}

Result CWaveReader::Read(u8* dst, u32 size, u32* outLength) {
  if (m_bMemoryMode) {
    if (!m_pMemoryCursor || !dst || !outLength) return eFailed;
    const size_t offset = static_cast<size_t>(m_pMemoryCursor - m_pMemoryStart);
    const u32 left = offset < m_MemorySize ? static_cast<u32>(m_MemorySize - offset) : 0;
    const u32 count = size < left ? size : left;
    if (count) std::memcpy(dst, m_pMemoryCursor, count);
    *outLength = count;
    return eOK;
  }

  if (!m_File || !dst || !outLength) return eFailed;
  *outLength = 0;
  u32 count = size < m_DataChunk.cksize ? size : m_DataChunk.cksize;
  // No open file is larger than 2 GiB, so the longest read that fits the
  // call's count loses nothing.
  if (count > 0x7FFFFFFFu) count = 0x7FFFFFFFu;
  // One read for the whole span: what the I/O buffer holds is copied from
  // it and the rest goes from the file straight to dst. Fewer bytes than
  // asked: the file stops before its data chunk does, and what arrived is
  // all there is.
  const LONG got = mmioRead(m_File, reinterpret_cast<HPSTR>(dst), static_cast<LONG>(count));
  if (got < 0) return eFailed;
  const u32 done = static_cast<u32>(got);
  m_DataChunk.cksize -= done;
  *outLength = done;
  return eOK;
}
