// Byte streams with typed reads of arrays of fixed-size elements. Every
// binary format is read through one, so the same reader serves a disk file,
// a built-in memory block and an archive entry. The caller constructs,
// opens, reads or writes, closes and deletes the stream it made.
#pragma once

#include <cstdio>

#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

enum : u32 {
  eStreamRead = 0x01,         // open for reading
  eStreamWrite = 0x02,        // open for writing (with eStreamRead: both)
  eStreamSwapOnRead = 0x10,   // byte-swap each 2- or 4-byte element after it is read
  eStreamSwapOnWrite = 0x20,  // write 2- and 4-byte elements byte-swapped
};

class CDataStream : public CObjectBase {
 public:
  explicit CDataStream(u32 flags) : m_Flags(flags) {}

  virtual Result Open() = 0;
  virtual Result Close() = 0;
  // True only when all count elements were read. The base is the post-read
  // step every variant runs once the buffer is filled: swaps when asked.
  virtual bool Read(void* buffer, u32 elementSize, u32 count);
  // True only when all count elements were written; the base writes nothing.
  virtual bool Write(const void* buffer, u32 elementSize, u32 count);
  virtual bool Seek(i32 offset, i32 origin);  // origin: SEEK_SET, SEEK_CUR, SEEK_END
  virtual i32 Tell();
  // With eStreamSwapOnRead, reverses the bytes of each 2- or 4-byte element
  // in place and returns true; false (and nothing changed) otherwise.
  virtual bool SwapBuffer(void* buffer, u32 elementSize, u32 count);

  u32 m_Flags;  // eStream* flags

 protected:
  // Reverses the bytes of each element; element size 2 or 4 only.
  static void ReverseElements(void* buffer, u32 elementSize, u32 count);
};

// A disk file, opened through the platform layer.
class CFileStream : public CDataStream {
 public:
  CFileStream(u32 flags, const char16_t* path);
  ~CFileStream() override;

  // "r+b" for read and write, "rb" for read, "wb" for write; eFailed when the
  // file does not open, the path did not fit or no direction was asked for.
  Result Open() override;
  Result Close() override;
  bool Read(void* buffer, u32 elementSize, u32 count) override;
  bool Write(const void* buffer, u32 elementSize, u32 count) override;
  bool Seek(i32 offset, i32 origin) override;
  i32 Tell() override;  // -1 when not open or past what an i32 holds

  char16_t m_Path[kMaxPath];  // the file's engine name
  bool m_bPathFits;           // false: the name was cut, and Open refuses it
  std::FILE* m_File = nullptr;
};

// A block of memory the stream does not own; read only.
class CMemoryStream : public CDataStream {
 public:
  CMemoryStream(u32 flags, const void* data, u32 size);

  Result Open() override;   // eFailed for writing, a null block or size 0
  Result Close() override;  // forgets the block
  // Reads nothing and returns false when fewer bytes remain than asked for.
  bool Read(void* buffer, u32 elementSize, u32 count) override;

  const u8* m_pRead;  // next byte to read
  u32 m_Remaining;    // bytes left from m_pRead
};

// Reads an archive entry at the position the last lookup left the archive
// in (see Packer.h). Reads are not bounded by the entry: reading past it
// reads the next entry's bytes. The archive is not owned.
class CPackerStream : public CDataStream {
 public:
  CPackerStream(u32 flags, std::FILE** archive);  // address of a PackerEntry's m_File

  Result Open() override;   // eFailed for writing, a null address or a closed archive
  Result Close() override;  // forgets the address; the archive stays open
  bool Read(void* buffer, u32 elementSize, u32 count) override;

  std::FILE** m_pArchive;  // the PackerEntry's file handle
};
