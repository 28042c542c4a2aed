#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/3d/ImageReaders.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr u32 kReadChunk = 4096;
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// The error manager: a fatal library error returns to the reader's return
// point instead of ending the process, and the warnings that say the data
// ended before the picture did (the input ran out, or a marker came where
// coded rows should be) are remembered: rows decoded after that are the
// library's padding, not the picture's.
struct ErrorManager {
  jpeg_error_mgr m_Public;
  std::jmp_buf m_Return;
  bool m_bDataEnded;
};

void ErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(errors->m_Return, 1);
}

// Warnings and traces are not shown to the player.
void EmitMessage(j_common_ptr cinfo, int level) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0) {
    ++errors->m_Public.num_warnings;
    const int code = errors->m_Public.msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) errors->m_bDataEnded = true;
  }
}

// One source record for both forms. The file form reads the picture in
// chunks of 4,096 bytes and stops at the entry's end, so that a picture
// stored inside a larger archive ends where its entry ends; the memory form
// hands the block over in one piece. Asked for more, either answers with an
// end-of-image marker and a warning, never with bytes outside the picture.
struct SourceManager {
  jpeg_source_mgr m_Public;
  ImageSource* m_pSource;
  bool m_bStartOfFile;
  JOCTET m_Buffer[kReadChunk];
};

void InitSource(j_decompress_ptr cinfo) {
  reinterpret_cast<SourceManager*>(cinfo->src)->m_bStartOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
  ImageSource* source = src->m_pSource;
  size_t n = 0;
  if (source->Remaining() > 0) {
    if (source->m_pData) {
      n = source->Remaining();
      src->m_Public.next_input_byte = source->m_pData + source->m_Offset;
      source->m_Offset = source->m_Size;
    } else {
      n = source->ReadSome(src->m_Buffer, kReadChunk);
      src->m_Public.next_input_byte = src->m_Buffer;
    }
  }
  if (n == 0) {
    if (src->m_bStartOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->m_Public.next_input_byte = kEndOfImage;
    n = sizeof kEndOfImage;
  }
  src->m_Public.bytes_in_buffer = n;
  src->m_bStartOfFile = false;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* pub = cinfo->src;
  while (count > static_cast<long>(pub->bytes_in_buffer)) {
    count -= static_cast<long>(pub->bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  pub->next_input_byte += count;
  pub->bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void InstallSource(j_decompress_ptr cinfo, ImageSource* source) {
  auto* src = static_cast<SourceManager*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(SourceManager)));
  src->m_Public.init_source = InitSource;
  src->m_Public.fill_input_buffer = FillInputBuffer;
  src->m_Public.skip_input_data = SkipInputData;
  src->m_Public.resync_to_restart = jpeg_resync_to_restart;
  src->m_Public.term_source = TermSource;
  src->m_Public.bytes_in_buffer = 0;
  src->m_Public.next_input_byte = nullptr;
  src->m_pSource = source;
  src->m_bStartOfFile = true;
  cinfo->src = &src->m_Public;
}

// State that must survive a jump back to the return point.
struct ReadState {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  u8* pixels = nullptr;
};

Result Decode(ReadState* st, ImageSource* source, bool bottomUp, DecodedImage* out, SharedInfos* shared) {
  if (setjmp(st->errors.m_Return)) return eFailed;
  jpeg_create_decompress(&st->cinfo);
  InstallSource(&st->cinfo, source);
  if (jpeg_read_header(&st->cinfo, TRUE) != JPEG_HEADER_OK) return eFailed;
  if (Failed(CheckPictureSides(st->cinfo.image_width, st->cinfo.image_height))) return ePictureTooLarge;
  jpeg_start_decompress(&st->cinfo);
  const bool& ended = st->errors.m_bDataEnded;

  const u32 width = st->cinfo.output_width;
  const u32 height = st->cinfo.output_height;
  const u32 components = static_cast<u32>(st->cinfo.output_components);
  if (width == 0 || height == 0 || (components != 1 && components != 3)) {
    return eFailed;
  }
  const size_t stride = static_cast<size_t>(width) * components;
  JSAMPARRAY row = (*st->cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&st->cinfo), JPOOL_IMAGE,
                                                   static_cast<JDIMENSION>(stride), 1);
  // A picture that ends before its last row is refused, as soon as the
  // data runs out (a progressive picture is read whole by the start). The
  // buffer is sized only once a first row has been decoded from real data,
  // so a header alone never allocates a picture.
  while (st->cinfo.output_scanline < height) {
    const u32 k = st->cinfo.output_scanline;
    if (ended || jpeg_read_scanlines(&st->cinfo, row, 1) != 1 || ended) return eFailed;
    if (!st->pixels) {
      st->pixels = static_cast<u8*>(std::calloc(stride * height, 1));
      if (!st->pixels) {
        if (shared) shared->m_LastError = eOutOfMemory;
        return eOutOfMemory;
      }
    }
    const u32 target = bottomUp ? height - 1 - k : k;
    std::memcpy(st->pixels + target * stride, row[0], stride);
  }
  jpeg_finish_decompress(&st->cinfo);

  out->m_BitsPerPixel = static_cast<u8>(components * 8);
  out->m_Width = static_cast<u16>(width);
  out->m_Height = static_cast<u16>(height);
  out->m_pPixels = st->pixels;
  st->pixels = nullptr;
  return eOK;
}

}  // namespace

Result ReadJpeg(ImageSource* source, bool bottomUp, DecodedImage* out, SharedInfos* shared) {
  auto* st = new (std::nothrow) ReadState();
  if (!st) return eFailed;
  st->cinfo.err = jpeg_std_error(&st->errors.m_Public);
  st->errors.m_Public.error_exit = ErrorExit;
  st->errors.m_Public.emit_message = EmitMessage;
  st->errors.m_bDataEnded = false;
  const Result r = Decode(st, source, bottomUp, out, shared);
  jpeg_destroy_decompress(&st->cinfo);
  std::free(st->pixels);
  delete st;
  return r;
}
