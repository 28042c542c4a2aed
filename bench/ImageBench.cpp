// Decoding a 2048 x 2048 picture through C3DTextureRaw against libpng and
// libjpeg-turbo called directly on the same bytes, and laying out and
// drawing 2,000 glyphs through CVellFont against the same vertex records
// written by a plain loop. Each pair checks that both give the same pixels
// or records, and prints its ratio.
#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <benchmark/benchmark.h>

#include "bench/FrameText.h"
#include "bench/RatioReporter.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string>
#include <vector>

#include "engine/3d/Font.h"
#include "engine/3d/NullEngine.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/World.h"

namespace {

constexpr u32 kSide = 2048;

// A photograph-like picture: smooth gradients with some noise, so that both
// codecs do realistic work.
std::vector<u8> MakePicture() {
  std::vector<u8> px(static_cast<size_t>(kSide) * kSide * 3);
  // The fixed seed makes every call return the same picture, so both codecs are given the same
  // source.
  u32 seed = 12345;
  for (u32 y = 0; y < kSide; ++y) {
    for (u32 x = 0; x < kSide; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The top four bits give noise from 0 to 15.
      const u8 noise = static_cast<u8>(seed >> 28);
      u8* p = &px[(static_cast<size_t>(y) * kSide + x) * 3];
      // x >> 3 runs from 0 to 255 across the width, and the sum wraps in a byte: 255 plus noise 5
      // is stored as 4.
      p[0] = static_cast<u8>((x >> 3) + noise);
      p[1] = static_cast<u8>((y >> 3) + noise);
      p[2] = static_cast<u8>(((x + y) >> 4) + noise);
    }
  }
  return px;
}

// libpng's write callback. The io pointer is the string given to png_set_write_fn, and the pieces
// arrive in file order.
void Append(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Encoded on the first call and kept for the rest of the run. The benchmarks fetch it before their
// loops, so encoding is not timed.
const std::string& PngBytes() {
  static const std::string bytes = [] {
    const std::vector<u8> px = MakePicture();
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (u32 y = 0; y < kSide; ++y) png_write_row(png, px.data() + static_cast<size_t>(y) * kSide * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
  }();
  return bytes;
}

const std::string& JpegBytes() {
  static const std::string bytes = [] {
    const std::vector<u8> px = MakePicture();
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // Starting from a null buffer, libjpeg allocates the output itself with malloc and the caller
    // has to free it.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = kSide;
    cinfo.image_height = kSide;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also reset the
    // quality, so jpeg_set_quality has to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both picks the row and ends the loop.
    while (cinfo.next_scanline < kSide) {
      JSAMPROW row = const_cast<u8*>(px.data()) + static_cast<size_t>(cinfo.next_scanline) * kSide * 3;
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // mem and size are final only once jpeg_finish_compress has run, so the copy waits for it.
    std::string out(reinterpret_cast<char*>(mem), size);
    std::free(mem);
    return out;
  }();
  return bytes;
}

// A read position in compressed bytes owned by someone else. ReadCursor keeps offset from passing
// size.
struct Cursor {
  const u8* data;
  size_t size, offset;
};

void ReadCursor(png_structp png, png_bytep dst, size_t length) {
  auto* c = static_cast<Cursor*>(png_get_io_ptr(png));
  // Compares with what is left, so nothing can overflow: at offset 96 of 100, a request for 8
  // exceeds 4 and fails. png_error does not return, so the copy is not reached.
  if (length > c->size - c->offset) png_error(png, "short");
  std::memcpy(dst, c->data + c->offset, length);
  c->offset += length;
}

// libpng called directly: the picture's RGB rows, top first.
std::vector<u8> DecodePng(const std::string& bytes) {
  Cursor cursor{reinterpret_cast<const u8*>(bytes.data()), bytes.size(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &cursor, ReadCursor);
  png_read_info(png, info);
  const u32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // No conversion is asked of libpng, so three bytes per pixel hold for 8-bit RGB files such as
  // PngBytes writes.
  std::vector<u8> px(static_cast<size_t>(w) * h * 3);
  std::vector<png_bytep> rows(h);
  // The row pointers all lead into one buffer, which leaves the picture contiguous for the row
  // comparison later.
  for (u32 i = 0; i < h; ++i) rows[i] = px.data() + static_cast<size_t>(i) * w * 3;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return px;
}

// libjpeg-turbo called directly: the picture's RGB rows, top first.
std::vector<u8> DecodeJpeg(const std::string& bytes) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  // The output size and component count are settled by jpeg_start_decompress, so the buffer cannot
  // be sized before it.
  const size_t stride = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
  std::vector<u8> px(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = px.data() + cinfo.output_scanline * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return px;
}

// Our decoding, then a check that it gives the library's pixels: the same
// rows, last first where the reader stores a picture bottom-up (PNG).
void DecodeThroughImage(benchmark::State& state, const std::string& bytes, const char16_t* name,
                        const std::vector<u8>& expected, bool bottomUp) {
  SharedInfos* shared = new SharedInfos();
  C3DTextureRaw image(shared);
  for (auto _ : state) {
    if (image.MakeFromAddress(bytes.data(), static_cast<u32>(bytes.size()), name) != eOK) state.SkipWithError("decode");
    benchmark::DoNotOptimize(image.Pixels());
    // Released within the loop, so each pass decodes anew and the release is part of the measured
    // time.
    image.Release();
  }
  // Decodes once more outside the timed loop for the check. Format and size are tested first,
  // because the row comparison reads kSide rows of three bytes per pixel.
  bool same = image.MakeFromAddress(bytes.data(), static_cast<u32>(bytes.size()), name) == eOK &&
              image.BitsPerPixel() == 24 && image.Width() == kSide && image.Height() == kSide;
  const size_t row = static_cast<size_t>(kSide) * 3;
  // For a bottom-up picture, row 0 is compared with the library's row 2047, row 1 with 2046. The
  // first mismatch ends the loop.
  for (u32 y = 0; same && y < kSide; ++y)
    same = std::memcmp(image.Pixels() + y * row, expected.data() + (bottomUp ? kSide - 1 - y : y) * row, row) == 0;
  image.Release();
  if (!same) state.SkipWithError("other pixels than the library's");
  delete shared;
}

// The expected pixels are a temporary decoded before the timing starts, and it lives until
// DecodeThroughImage returns.
void PngOurs(benchmark::State& state) {
  DecodeThroughImage(state, PngBytes(), u"bench.png", DecodePng(PngBytes()), true);
}

void PngLibrary(benchmark::State& state) {
  const std::string& bytes = PngBytes();
  // Each pass also allocates and frees the pixel vector, so that cost counts for the library side.
  for (auto _ : state) benchmark::DoNotOptimize(DecodePng(bytes).data());
}

void JpegOurs(benchmark::State& state) {
  DecodeThroughImage(state, JpegBytes(), u"bench.jpg", DecodeJpeg(JpegBytes()), false);
}

void JpegLibrary(benchmark::State& state) {
  const std::string& bytes = JpegBytes();
  for (auto _ : state) benchmark::DoNotOptimize(DecodeJpeg(bytes).data());
}

// --- Text: a frame's worth of 2,000 glyphs ---------------------------------------

constexpr int kGlyphs = 2000;

// A world with the null renderer and the main font's TrueType atlas.
struct TextSetup {
  CWorld world;
  C3DMath math;
  C3DEngineNull* engine;
  CVellFont* font;
  std::u16string text = FrameText(kGlyphs);
  TextSetup() {
    world.m_pSharedInfos->m_pMath = &math;
    engine = new C3DEngineNull(world.m_pSharedInfos);
    world.m_p3DEngine = engine;
    font = new CVellFont(world.m_pSharedInfos);
    font->Create(eFontScreen, 1024);
    font->LoadFontTTFFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 30, 3);
  }
  // Runs before the members are destroyed. math is declared after world and so goes first, which
  // is why world's pointers to it and to the deleted engine are cleared here.
  ~TextSetup() {
    font->Release();
    delete font;
    engine->Release();
    delete engine;
    world.m_p3DEngine = nullptr;
    world.m_pSharedInfos->m_pMath = nullptr;
  }
};

// The null renderer's vertex record: position, colour, uv; 24 bytes.
struct TextVertex {
  f32 x, y, z;
  u32 color;
  f32 u, v;
};
// TextOurs compares whole records with memcmp and checks the batch's stride against this size, so
// padding would upset both.
static_assert(sizeof(TextVertex) == 24);

// The bare work: the same quads from the same table into a plain array of
// vertex records. Returns the number of records written.
size_t LayOutBare(const TextSetup& setup, TextVertex* out) {
  const GlyphRect* rects = setup.font->GetGlyphRects();
  const GlyphHeader& header = *setup.font->GetGlyphHeader();
  TextVertex* const first = out;
  // TextOurs compares these records byte for byte with the batch, so the start, the line step and
  // the glyph size of 20 have to agree with what DrawText writes for its arguments.
  f32 x = 10.5f, y = 10;
  for (const char16_t c : setup.text) {
    if (c == u'\n') {
      x = 10.5f;
      y += 20;
      continue;
    }
    // Characters from 256 up use entry 0. One without a glyph is skipped and does not advance x.
    const GlyphRect& r = rects[c < 256 ? c : 0];
    if (!HasGlyph(r)) continue;
    // The glyph's width in texels as a share of the character size, scaled to 20. A u span of
    // 0.03125 in a 512 wide texture is 16 texels; with a character size of 32 that is half, so w
    // is 10.
    const f32 w = (r.u1 - r.u0) * header.m_TextureWidth / static_cast<f32>(header.m_CharSize) * 20;
    const u32 k = 0xFFFFFFFFu;
    // Two triangles: top left, top right, bottom left, then bottom left, top right, bottom right.
    // The two shared corners are copied.
    out[0] = {x, y, 0, k, r.u0, r.v0};
    out[1] = {x + w, y, 0, k, r.u1, r.v0};
    out[2] = {x, y + 20, 0, k, r.u0, r.v1};
    out[3] = out[2];
    out[4] = out[1];
    out[5] = {x + w, y + 20, 0, k, r.u1, r.v1};
    out += 6;
    x += w;
  }
  return static_cast<size_t>(out - first);
}

void TextOurs(benchmark::State& state) {
  TextSetup setup;
  for (auto _ : state) {
    const CVector3 end = setup.font->DrawText(setup.text.c_str(), CVector3{10, 10, 0}, eTextShadow, 0xFFFFFFFFu, 20,
                                              20, nullptr, nullptr, 0);
    benchmark::DoNotOptimize(end);
  }
  // The batch holds the text's last part: the same records as the end of
  // the bare loop's.
  std::vector<TextVertex> bare(static_cast<size_t>(kGlyphs) * 6);
  const size_t written = LayOutBare(setup, bare.data());
  C3DObject* batch = setup.font->GetBatch();
  u8 stride = 0;
  const u8* vertices = static_cast<const u8*>(batch->GetVertexData(&stride));
  u32 count = 0;
  batch->GetSubsetFields(0, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // count is checked against written before the subtraction, which would otherwise wrap. If the
  // loop wrote 12,000 records and the batch holds 3,000, the comparison starts at record 9,000.
  if (!vertices || stride != sizeof(TextVertex) || count > written ||
      std::memcmp(vertices, bare.data() + (written - count), count * sizeof(TextVertex)) != 0)
    state.SkipWithError("the batch holds other vertices than the bare loop writes");
}

void TextBare(benchmark::State& state) {
  TextSetup setup;
  // Allocated once and overwritten by each pass, so the loop times the layout alone.
  std::vector<TextVertex> vertices(static_cast<size_t>(kGlyphs) * 6);
  for (auto _ : state) {
    benchmark::DoNotOptimize(LayOutBare(setup, vertices.data()));
    // Makes the compiler assume that memory is read here, so the record writes are not dropped as
    // unused.
    benchmark::ClobberMemory();
  }
}

BENCHMARK(TextBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(TextOurs)->Unit(benchmark::kMicrosecond);

BENCHMARK(PngOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(PngLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Each row names its two benchmarks by the function names registered above, ours first, so
  // renaming a function means changing its string here too.
  return RunBenchmarksWithRatios(argc, argv,
                                 {{"PNG decode / libpng", "PngOurs", "PngLibrary", 1.1},
                                  {"JPEG decode / libjpeg-turbo", "JpegOurs", "JpegLibrary", 1.1},
                                  {"2,000 glyphs on the null renderer / bare quad loop", "TextOurs", "TextBare", 2.0}});
}
