// CBufferStream: a stream over a growing block of memory that it owns.
// Writes append; reads take bytes from the start. The profile code keeps
// the state a load may change in one, so that a refused load can put the
// world back as it was.
#pragma once

#include <vector>

#include "engine/core/DataStream.h"

class CBufferStream : public CDataStream {
 public:
  CBufferStream() : CDataStream(eStreamRead | eStreamWrite) {}

  Result Open() override { return eOK; }
  Result Close() override { return eOK; }
  // Reads nothing and returns false when fewer bytes remain than asked for.
  bool Read(void* buffer, u32 elementSize, u32 count) override;
  // False when memory is short; nothing is then appended.
  bool Write(const void* buffer, u32 elementSize, u32 count) override;

  const std::vector<u8>& Bytes() const { return m_Bytes; }

 private:
  std::vector<u8> m_Bytes;
  size_t m_ReadPosition = 0;
};
