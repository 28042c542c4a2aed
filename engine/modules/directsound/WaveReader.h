// Reads RIFF/WAVE files through the multimedia file functions: the format
// chunk and the bytes of the "data" chunk. A sound makes one for the span
// of a single load and deletes it afterwards.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/SharedInfos.h"
#include "engine/modules/directsound/DSoundLocal.h"

// The largest "data" chunk taken: what one sound buffer can hold.
inline constexpr u32 kMaxWaveDataBytes = 0x0FFFFFFF;

class CWaveReader : public CObjectBase {
 public:
  explicit CWaveReader(SharedInfos* shared) : m_pSharedInfos(shared) {}
  ~CWaveReader() override;
  CWaveReader(const CWaveReader&) = delete;
  CWaveReader& operator=(const CWaveReader&) = delete;

  virtual Result Init() { return eOK; }
  virtual Result Close();
  // A block of raw bytes; such a reader has no format. The third argument
  // is not read.
  virtual Result OpenMemory(const u8* data, u32 size, u32 unused);
  // Reads the format and stands at the start of a non-empty "data" chunk.
  virtual Result Open(const char16_t* fileName);
  // Copies up to size bytes of the data not yet read into dst. A file that
  // stops before its "data" chunk does gives what it holds: outLength then
  // tells how much arrived, and the result is still 0.
  virtual Result Read(u8* dst, u32 size, u32* outLength);

  // Checks the "RIFF"/"WAVE" header and reads the "fmt " chunk.
  Result ReadFormat();
  // Back to the first data byte.
  Result ResetToData();

  const WAVEFORMATEX* GetFormat() const { return m_pFormat; }
  u32 GetDataSize() const { return m_DataSize; }

  SharedInfos* m_pSharedInfos;
  WAVEFORMATEX* m_pFormat = nullptr;  // followed by its cbSize extra bytes; owned
  HMMIO m_File = nullptr;
  MMCKINFO m_DataChunk = {};          // cksize counts the data bytes not yet read
  MMCKINFO m_RiffChunk = {};
  u32 m_DataSize = 0;                 // of the "data" chunk
  bool m_bMemoryMode = false;
  const u8* m_pMemoryStart = nullptr;
  const u8* m_pMemoryCursor = nullptr;
  u32 m_MemorySize = 0;

 private:
  void FreeFormat();
};
