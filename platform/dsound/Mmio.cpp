#include "platform/dsound/Mmio.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/os/Files.h"

struct MmioFile {
  std::FILE* file = nullptr;
  int64_t size = 0;          // bytes in the file
  int64_t position = 0;      // logical read position
  int64_t bufferStart = 0;   // file offset of buffer[0]
  int64_t bufferLength = 0;  // valid bytes in buffer
  int64_t filePosition = -1; // where the C runtime file stands, -1 unknown
  // Larger than the Windows default: whole sounds are read through it, and
  // each refill costs a system call.
  char buffer[64 * 1024];
};

namespace {

constexpr int64_t kChunkHeader = 8;

// Loads the block that starts at offset. An offset at or past the end of the
// file leaves an empty buffer there; false only for a read error.
bool Fill(MmioFile& f, int64_t offset) {
  f.bufferStart = offset;
  f.bufferLength = 0;
  if (offset >= f.size) return true;
  if (offset != f.filePosition) {
    f.filePosition = -1;
    if (std::fseek(f.file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  }
  f.bufferLength = static_cast<int64_t>(std::fread(f.buffer, 1, sizeof f.buffer, f.file));
  f.filePosition = f.bufferLength > 0 ? offset + f.bufferLength : -1;
  return f.bufferLength > 0;
}

bool InBuffer(const MmioFile& f, int64_t offset) {
  return offset >= f.bufferStart && offset < f.bufferStart + f.bufferLength;
}

// A span of at least a buffer's length that the buffer does not hold goes
// from the file straight to dst, without passing through the buffer.
int64_t ReadDirect(MmioFile& f, char* dst, int64_t count) {
  if (f.position != f.filePosition) {
    f.filePosition = -1;
    if (std::fseek(f.file, static_cast<long>(f.position), SEEK_SET) != 0) return 0;
  }
  const int64_t n = static_cast<int64_t>(std::fread(dst, 1, static_cast<size_t>(count), f.file));
  f.filePosition = n == count ? f.position + n : -1;
  f.position += n;
  return n;
}

int64_t ReadBytes(MmioFile& f, char* dst, int64_t count) {
  int64_t done = 0;
  while (done < count && f.position < f.size) {
    if (!InBuffer(f, f.position)) {
      int64_t left = count - done;
      if (left > f.size - f.position) left = f.size - f.position;
      if (left >= static_cast<int64_t>(sizeof f.buffer)) {
        const int64_t n = ReadDirect(f, dst + done, left);
        done += n;
        if (n < left) break;
        continue;
      }
      if (!Fill(f, f.position)) break;
    }
    const int64_t at = f.position - f.bufferStart;
    int64_t n = f.bufferLength - at;
    if (n > count - done) n = count - done;
    std::memcpy(dst + done, f.buffer + at, static_cast<size_t>(n));
    done += n;
    f.position += n;
  }
  return done;
}

DWORD LittleEndian32(const unsigned char* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

bool ReadWord(MmioFile& f, DWORD& out) {
  unsigned char bytes[4];
  if (ReadBytes(f, reinterpret_cast<char*>(bytes), 4) != 4) return false;
  out = LittleEndian32(bytes);
  return true;
}

void ShowBuffer(MmioFile& f, MMIOINFO& info) {
  info.dwFlags = 0;
  info.cchBuffer = MMIO_DEFAULTBUFFER;
  info.pchBuffer = f.buffer;
  info.pchNext = f.buffer + (f.position - f.bufferStart);
  info.pchEndRead = f.buffer + f.bufferLength;
  info.pchEndWrite = f.buffer + MMIO_DEFAULTBUFFER;
  info.lBufOffset = static_cast<LONG>(f.bufferStart);
  info.lDiskOffset = static_cast<LONG>(f.bufferStart + f.bufferLength);
  info.hmmio = &f;
}

}  // namespace

HMMIO mmioOpenW(LPCWSTR fileName, LPMMIOINFO info, DWORD flags) {
  if (!fileName || info || (flags & ~static_cast<DWORD>(MMIO_ALLOCBUF)) != MMIO_READ) return nullptr;
  std::FILE* file = OsFileOpen(fileName, "rb");
  if (!file) return nullptr;
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT32_MAX) {
    std::fclose(file);
    return nullptr;
  }
  auto* f = new (std::nothrow) MmioFile;
  if (!f) {
    std::fclose(file);
    return nullptr;
  }
  f->file = file;
  f->size = st.st_size;
  return f;
}

MMRESULT mmioClose(HMMIO file, UINT) {
  if (!file) return MMSYSERR_INVALHANDLE;
  std::fclose(file->file);
  delete file;
  return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO file, HPSTR buffer, LONG count) {
  if (!file || count < 0 || (!buffer && count > 0)) return -1;
  return static_cast<LONG>(ReadBytes(*file, buffer, count));
}

LONG mmioSeek(HMMIO file, LONG offset, int origin) {
  if (!file) return -1;
  int64_t base;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = file->position; break;
    case SEEK_END: base = file->size; break;
    default: return -1;
  }
  const int64_t target = base + offset;
  if (target < 0 || target > file->size) return -1;
  file->position = target;
  return static_cast<LONG>(target);
}

MMRESULT mmioDescend(HMMIO file, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags) {
  const UINT find = flags & (MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST);
  if (!file || !chunk || find != flags) return MMSYSERR_INVALPARAM;
  if (find && find != MMIO_FINDCHUNK && find != MMIO_FINDRIFF && find != MMIO_FINDLIST) return MMSYSERR_INVALPARAM;
  MmioFile& f = *file;
  const int64_t start = f.position;
  const int64_t parentEnd = parent ? static_cast<int64_t>(parent->dwDataOffset) + parent->cksize : INT64_MAX;
  auto fail = [&](MMRESULT why) {
    f.position = start;
    return why;
  };

  // Every pass moves at least one header forward, so the walk ends at the
  // end of the parent or of the file.
  for (;;) {
    const int64_t at = f.position;
    if (at + kChunkHeader > parentEnd) return fail(MMIOERR_CHUNKNOTFOUND);
    DWORD id, size;
    if (!ReadWord(f, id) || !ReadWord(f, size)) return fail(MMIOERR_CHUNKNOTFOUND);
    const int64_t data = at + kChunkHeader;
    // Common writers count the last chunk wrongly in its parent's size: a
    // chunk that runs past its parent is read up to the end of the file.
    if (data + size > parentEnd && data + size > f.size) size = static_cast<DWORD>(f.size - data);
    DWORD type = 0;
    const bool isList = id == FOURCC_RIFF || id == FOURCC_LIST;
    if (isList) {
      if (size < 4) return fail(MMIOERR_INVALIDFILE);
      if (!ReadWord(f, type)) return fail(MMIOERR_CHUNKNOTFOUND);
    }
    const bool match = find == 0 || (find == MMIO_FINDCHUNK && id == chunk->ckid) ||
                       (find == MMIO_FINDRIFF && id == FOURCC_RIFF && type == chunk->fccType) ||
                       (find == MMIO_FINDLIST && id == FOURCC_LIST && type == chunk->fccType);
    if (match) {
      chunk->ckid = id;
      chunk->cksize = size;
      chunk->fccType = type;
      chunk->dwDataOffset = static_cast<DWORD>(data);
      chunk->dwFlags = 0;
      return MMSYSERR_NOERROR;
    }
    const int64_t next = data + size + (size & 1);
    if (next >= f.size) return fail(MMIOERR_CHUNKNOTFOUND);
    f.position = next;
  }
}

MMRESULT mmioAscend(HMMIO file, LPMMCKINFO chunk, UINT) {
  if (!file || !chunk) return MMSYSERR_INVALPARAM;
  const int64_t dataEnd = static_cast<int64_t>(chunk->dwDataOffset) + chunk->cksize;
  if (dataEnd > file->size) return MMIOERR_CANNOTSEEK;
  // A file may stop right after an odd-sized last chunk, without its pad byte.
  const int64_t end = dataEnd + (chunk->cksize & 1);
  file->position = end <= file->size ? end : dataEnd;
  return MMSYSERR_NOERROR;
}

MMRESULT mmioGetInfo(HMMIO file, LPMMIOINFO info, UINT) {
  if (!file || !info) return MMSYSERR_INVALPARAM;
  MmioFile& f = *file;
  // A position just past the valid bytes shows an exhausted buffer; the
  // reader's next mmioAdvance continues from there.
  const bool shown = f.position >= f.bufferStart && f.position <= f.bufferStart + f.bufferLength;
  if (!shown && !Fill(f, f.position)) return MMIOERR_CANNOTREAD;
  ShowBuffer(f, *info);
  return MMSYSERR_NOERROR;
}

MMRESULT mmioSetInfo(HMMIO file, const MMIOINFO* info, UINT) {
  if (!file || !info || info->pchBuffer != file->buffer) return MMSYSERR_INVALPARAM;
  const int64_t consumed = info->pchNext - file->buffer;
  if (consumed < 0 || consumed > file->bufferLength) return MMSYSERR_INVALPARAM;
  file->position = file->bufferStart + consumed;
  return MMSYSERR_NOERROR;
}

MMRESULT mmioAdvance(HMMIO file, LPMMIOINFO info, UINT flags) {
  if (!file || !info || info->pchBuffer != file->buffer) return MMSYSERR_INVALPARAM;
  if (flags != MMIO_READ) return MMIOERR_CANNOTWRITE;
  MmioFile& f = *file;
  const int64_t next = f.bufferStart + f.bufferLength;
  if (!Fill(f, next)) return MMIOERR_CANNOTREAD;
  f.position = f.bufferStart;
  ShowBuffer(f, *info);
  return MMSYSERR_NOERROR;
}
