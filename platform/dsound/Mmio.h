// The multimedia file functions the wave reader is written against: a
// buffered, read-only file with RIFF chunk descend and ascend, and direct
// access to its I/O buffer. Each HMMIO is owned by whoever opened it and
// ends with mmioClose.
#pragma once

#include "platform/os/WinTypes.h"

using FOURCC = DWORD;
using MMRESULT = UINT;
using HPSTR = char*;

struct MmioFile;
using HMMIO = MmioFile*;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
  return static_cast<FOURCC>(static_cast<BYTE>(a)) | (static_cast<FOURCC>(static_cast<BYTE>(b)) << 8) |
         (static_cast<FOURCC>(static_cast<BYTE>(c)) << 16) | (static_cast<FOURCC>(static_cast<BYTE>(d)) << 24);
}
inline constexpr FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
inline constexpr FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');

// Open modes: reading only; every file is buffered whether or not
// MMIO_ALLOCBUF is asked for.
enum : DWORD {
  MMIO_READ = 0x0,
  MMIO_WRITE = 0x1,
  MMIO_ALLOCBUF = 0x10000,
};

// Search flags of mmioDescend (at most one).
enum : UINT {
  MMIO_FINDCHUNK = 0x10,  // the next chunk with the given ckid
  MMIO_FINDRIFF = 0x20,   // the next "RIFF" chunk with the given fccType
  MMIO_FINDLIST = 0x40,   // the next "LIST" chunk with the given fccType
};

enum : MMRESULT {
  MMSYSERR_NOERROR = 0,
  MMSYSERR_INVALHANDLE = 5,
  MMSYSERR_INVALPARAM = 11,
  MMIOERR_CANNOTREAD = 259,
  MMIOERR_CANNOTWRITE = 260,
  MMIOERR_CANNOTSEEK = 261,
  MMIOERR_CHUNKNOTFOUND = 265,
  MMIOERR_INVALIDFILE = 272,  // a chunk larger than the chunk that holds it
};

inline constexpr LONG MMIO_DEFAULTBUFFER = 8192;

struct MMCKINFO {
  FOURCC ckid;         // chunk identifier
  DWORD cksize;        // bytes of chunk data, without the header and the pad byte
  FOURCC fccType;      // form type of a "RIFF" or "LIST" chunk, else 0
  DWORD dwDataOffset;  // file offset of the chunk data
  DWORD dwFlags;
};
using LPMMCKINFO = MMCKINFO*;

// The I/O buffer as mmioGetInfo shows it. A reader copies from pchNext up to
// pchEndRead, calls mmioAdvance for the next block and hands the structure
// back with mmioSetInfo so the file position follows what it consumed.
struct MMIOINFO {
  DWORD dwFlags;
  LONG cchBuffer;    // capacity of the buffer
  HPSTR pchBuffer;   // start of the buffer
  HPSTR pchNext;     // next byte to read
  HPSTR pchEndRead;  // one past the last valid byte
  HPSTR pchEndWrite;
  LONG lBufOffset;   // file offset of pchBuffer
  LONG lDiskOffset;  // file offset just past the valid bytes
  HMMIO hmmio;
};
using LPMMIOINFO = MMIOINFO*;

// Opens an engine file name for reading (info must be null; flags
// MMIO_READ, optionally with MMIO_ALLOCBUF). Null when it cannot be opened,
// is not a regular file or is larger than 2 GiB.
HMMIO mmioOpenW(LPCWSTR fileName, LPMMIOINFO info, DWORD flags);
MMRESULT mmioClose(HMMIO file, UINT flags);
// Bytes copied (fewer at the end of the file), or -1.
LONG mmioRead(HMMIO file, HPSTR buffer, LONG count);
// SEEK_SET, SEEK_CUR or SEEK_END; the new position, or -1 for a position
// before the start or past the end of the file.
LONG mmioSeek(HMMIO file, LONG offset, int origin);
// Reads the chunk header at the current position, or searches forward for a
// chunk (flags), inside parent when given. A chunk whose data runs past the
// end of its parent is refused (MMIOERR_INVALIDFILE). A chunk that runs past
// the end of the file is accepted as written, so a truncated last chunk can
// still be read up to where the file stops.
MMRESULT mmioDescend(HMMIO file, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags);
// Moves to the end of the chunk and its pad byte.
MMRESULT mmioAscend(HMMIO file, LPMMCKINFO chunk, UINT flags);
MMRESULT mmioGetInfo(HMMIO file, LPMMIOINFO info, UINT flags);
MMRESULT mmioSetInfo(HMMIO file, const MMIOINFO* info, UINT flags);
// Refills the buffer with the block after it (flags MMIO_READ). At the end of
// the file the buffer comes back empty and the call still succeeds.
MMRESULT mmioAdvance(HMMIO file, LPMMIOINFO info, UINT flags);
