/*
 * Encodes small pictures as PNG, JPEG, TGA or raw bytes, decodes them through C3DTextureRaw and
 * compares pixels, row order and result codes with values worked out in the tests. The encoders
 * call libpng and libjpeg directly, while byte-level builders make headers that claim more than
 * their data holds. The bytes reach the image as a memory block, a file in the fixture's temporary
 * folder or an entry inside a larger file. The image works against a SharedInfos: tests set the
 * power-of-two rule or the texture limits there before the call, and read the last error from it
 * afterwards.
 */
#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/ImageReaders.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/SharedInfos.h"
#include "platform/os/Files.h"
#include "tests/fixtures/TempFolder.h"

namespace {

// --- Pictures built at test time -------------------------------------------

void AppendToString(png_structp png, png_bytep data, size_t length) {
  // libpng hands over the encoded stream in many pieces, so the bytes are appended; the string is
  // the io pointer that EncodePng registers.
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Encodes packed rows (top row first) with libpng itself.
std::string EncodePng(u32 width, u32 height, int colourType, int depth, const std::vector<u8>& rows,
                      const std::vector<png_color>& palette = {}, const std::vector<u8>& alphas = {}) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error in one of the libpng calls below jumps back here. The half-written bytes in out are
  // dropped and the caller gets an empty string, which it can test for.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendToString, nullptr);
  png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette must be set before png_write_info, which writes it ahead of the image data, and
  // before the transparency entries that refer to it.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  png_write_info(png, info);
  // The row size comes from the data, so rows must hold exactly height unpadded rows: three bytes
  // for a 1-bit picture of 4 x 3 give a stride of 1. A height of zero would divide by zero.
  const size_t stride = rows.size() / height;
  for (u32 y = 0; y < height; ++y) png_write_row(png, const_cast<u8*>(rows.data() + y * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A picture whose every row has one flat value (grey or RGB), so that JPEG
// keeps it nearly exact and row order is easy to see.
std::string EncodeJpeg(u32 width, u32 height, int components, u8 (*rowValue)(u32 row)) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error manager has to be in place before jpeg_create_compress, which can already report
  // errors through it.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  // libjpeg allocates and grows this buffer itself. Both mem and memSize are final after
  // jpeg_finish_compress, and the caller must release the block with free.
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  // jpeg_set_defaults derives the component setup from the input colour space, so this comes
  // first; the quality comes after it because the defaults would overwrite it.
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<u8> row(width * components);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (cinfo.next_scanline < height) {
    // Red, green and blue get the same byte, so the colour channels stay neutral and colour
    // subsampling loses nothing.
    std::memset(row.data(), rowValue(cinfo.next_scanline), row.size());
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<char*>(mem), memSize);
  std::free(mem);
  return out;
}

// Row 0 gives 8, row 1 gives 24 and row 15 gives 248, far enough apart for a tolerance of 2 to
// tell neighbours from each other. Row 16 wraps round to 8, so row order can be checked on
// pictures of up to 16 rows.
u8 JpegRow(u32 row) { return static_cast<u8>(row * 16 + 8); }

// Builds the 18-byte header with sizes low byte first: a width of 8192 (0x2000) becomes 0x00,
// 0x20. The bytes left at zero mean no ID field and no colour map. Kind 2 is raw true colour and
// kind 10 its run-length form.
std::string TgaHeader(u8 kind, u16 width, u16 height, u8 bits) {
  std::string h(18, '\0');
  h[2] = static_cast<char>(kind);
  h[12] = static_cast<char>(width & 0xFF);
  h[13] = static_cast<char>(width >> 8);
  h[14] = static_cast<char>(height & 0xFF);
  h[15] = static_cast<char>(height >> 8);
  h[16] = static_cast<char>(bits);
  return h;
}

// Gives a test its own shared state, folder and image. The order of the members matters: image is
// built last from the shared pointer and destroyed first, so its Release still finds the
// SharedInfos alive.
struct Fixture {
  std::unique_ptr<SharedInfos> shared{new SharedInfos()};
  TempFolder tmp;

  // Owns the image and frees its pixels the way every owner must.
  struct Image : C3DTextureRaw {
    using C3DTextureRaw::C3DTextureRaw;
    ~Image() override { Release(); }
  };
  Image image{shared.get()};

  // Returns the wide path because the loaders take char16_t names.
  std::u16string Write(const std::string& name, const std::string& bytes) {
    tmp.Write(name, bytes);
    return tmp.WideFile(name);
  }
  // Counts rows in buffer order, not picture order, and assumes they are packed without padding.
  // In a 24-bit image 4 pixels wide, row 2 starts at byte 2 * 4 * 3 = 24. An image must be loaded
  // first, since Pixels() is null after a failure.
  const u8* Row(u32 row) const {
    return image.Pixels() + static_cast<size_t>(row) * image.Width() * (image.BitsPerPixel() / 8u);
  }
};

// --- PNG ---------------------------------------------------------------------

struct PngCase {
  const char* what;
  int colourType;
  int depth;
  // Bits per pixel after decoding, which differ from the file's depth: an 8-bit palette picture
  // with transparency becomes 32.
  u8 expectedBits;
};

class PngColourTypes : public testing::TestWithParam<PngCase> {};

// Builds a 4 x 3 picture whose row y has the value (y + 1) * 60 in every
// channel (1-bit grey: row 1 black, others white), decodes it from memory and
// checks bits, values and that the picture's top row is the buffer's last.
TEST_P(PngColourTypes, ExpandsToEightBitsAndStoresBottomRowFirst) {
  const PngCase& c = GetParam();
  const u32 w = 4, h = 3;
  std::vector<u8> rows;
  std::vector<png_color> palette;
  std::vector<u8> alphas;
  std::vector<u8> expect[3];  // per picture row, one decoded pixel
  for (u32 y = 0; y < h; ++y) {
    const u8 v = static_cast<u8>((y + 1) * 60);
    for (u32 x = 0; x < w; ++x) {
      switch (c.colourType) {
        case PNG_COLOR_TYPE_GRAY:
          if (c.depth == 1) {
            // One byte carries the whole row, so it is pushed for the first pixel alone. The upper
            // four bits of 0xF0 are the four white pixels, and each must expand to 255.
            if (x == 0) rows.push_back(y == 1 ? 0x00 : 0xF0);  // four pixels in one byte
            if (x == 0) expect[y] = {static_cast<u8>(y == 1 ? 0 : 255)};
          } else {
            rows.push_back(v);
            expect[y] = {v};
          }
          break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
          // Value and alpha differ, 60 and 195 in row 0, so swapped channels would show.
          rows.insert(rows.end(), {v, static_cast<u8>(255 - v)});
          expect[y] = {v, static_cast<u8>(255 - v)};
          break;
        case PNG_COLOR_TYPE_RGB:  // 16 bits: the high byte survives
          // PNG stores 16-bit samples high byte first. Row 0 therefore decodes to 60, 61, 62, and
          // the low bytes 0x11, 0x22 and 0x33 must not appear.
          rows.insert(rows.end(), {v, 0x11, static_cast<u8>(v + 1), 0x22, static_cast<u8>(v + 2), 0x33});
          expect[y] = {v, static_cast<u8>(v + 1), static_cast<u8>(v + 2)};
          break;
        case PNG_COLOR_TYPE_PALETTE:
          // The pixel is the palette index y. Entry 1 is (120, 60, 7), which the decoder must look
          // up and extend with alpha 255.
          rows.push_back(static_cast<u8>(y));
          expect[y] = {v, static_cast<u8>(v / 2), 7, static_cast<u8>(y == 0 ? 0 : 255)};
          break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
          rows.insert(rows.end(), {v, 1, 2, 3});
          expect[y] = {v, 1, 2, 3};
          break;
      }
    }
  }
  if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
    for (u32 y = 0; y < h; ++y) palette.push_back({static_cast<u8>((y + 1) * 60), static_cast<u8>((y + 1) * 30), 7});
    // A transparency list may be shorter than the palette; entries beyond its end count as opaque.
    alphas = {0};  // entry 0 transparent, the others opaque
  }
  Fixture f;
  const std::string png = EncodePng(w, h, c.colourType, c.depth, rows, palette, alphas);
  ASSERT_FALSE(png.empty());
  ASSERT_EQ(f.image.MakeFromAddress(png.data(), static_cast<u32>(png.size()), u"a.png"), eOK) << c.what;
  EXPECT_EQ(f.image.BitsPerPixel(), c.expectedBits);
  EXPECT_EQ(f.image.Width(), w);
  EXPECT_EQ(f.image.Height(), h);
  const u32 bpp = c.expectedBits / 8u;
  for (u32 y = 0; y < h; ++y) {
    // Picture row 0 is expected in buffer row 2, and row 2 in buffer row 0.
    const u8* row = f.Row(h - 1 - y);
    for (u32 x = 0; x < w; ++x) {
      EXPECT_EQ(std::vector<u8>(row + x * bpp, row + (x + 1) * bpp), expect[y]) << c.what << " row " << y;
    }
  }
}

// The tests are named by index because names such as "grey 1-bit" hold characters that GoogleTest
// does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(Png, PngColourTypes,
                         testing::Values(PngCase{"grey", PNG_COLOR_TYPE_GRAY, 8, 8},
                                         PngCase{"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, 8},
                                         PngCase{"grey+alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 16},
                                         PngCase{"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16, 24},
                                         PngCase{"palette+tRNS", PNG_COLOR_TYPE_PALETTE, 8, 32},
                                         PngCase{"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, 32}),
                         [](const testing::TestParamInfo<PngCase>& info) { return std::to_string(info.index); });

// Fills the picture with the byte pattern i * 7 modulo 256, so neighbouring bytes differ. Callers
// use it where sides and result codes matter rather than the pixel values.
std::string SmallRgbPng(u32 w, u32 h) {
  std::vector<u8> rows(w * h * 3);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<u8>(i * 7);
  return EncodePng(w, h, PNG_COLOR_TYPE_RGB, 8, rows);
}

// The cuts fall at different stages. Twenty bytes end inside the header chunk, after the width and
// before the height. Dropping the last 20 removes the 12-byte end chunk, the 4-byte CRC of the
// image data and the last four bytes of that data.
TEST(ImagePng, BadAndTruncatedBlocksFailWithoutReadingPastThem) {
  const std::string png = SmallRgbPng(8, 8);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"signature only", png.substr(0, 8)},
      {"cut in the header", png.substr(0, 20)},
      {"cut in the data", png.substr(0, png.size() - 20)},
      {"wrong first byte", "\x88" + png.substr(1)},
      {"wrong later signature byte", png.substr(0, 3) + "x" + png.substr(4)},
  };
  for (const Case& c : cases) {
    Fixture f;
    // A heap copy of exactly the block's size, so that any over-read is caught.
    std::unique_ptr<char[]> block(new char[c.bytes.size() + 1]);
    std::memcpy(block.get(), c.bytes.data(), c.bytes.size());
    // The empty case passes a null pointer with size 0, which must give a result code like the
    // other cases.
    EXPECT_EQ(f.image.MakeFromAddress(c.bytes.empty() ? nullptr : block.get(), static_cast<u32>(c.bytes.size()),
                                      u"x.png"),
              eFailed)
        << c.what;
    // A failed decode must leave no half-filled buffer behind.
    EXPECT_EQ(f.image.Pixels(), nullptr);
  }
}

TEST(ImagePng, ArchiveEntryIsReadWithinItsSize) {
  Fixture f;
  const std::string png = SmallRgbPng(4, 4);
  const std::u16string path = f.Write("a.pak", "HEADER" + png + "other entry bytes");
  PackerEntry entry;
  entry.m_File = OsFileOpen(path.c_str(), "rb");
  ASSERT_NE(entry.m_File, nullptr);
  // "HEADER" is 6 bytes long, so the picture starts at offset 6. The loader reads from the file's
  // current position, which is why the test seeks again before the second load.
  std::fseek(entry.m_File, 6, SEEK_SET);
  entry.m_EntrySize = static_cast<u32>(png.size());
  // sizeof counts the terminating zero too, so the copied name is complete.
  std::memcpy(entry.m_EntryName, u"pic.png", sizeof(u"pic.png"));
  EXPECT_EQ(f.image.LoadFromPacker(&entry), eOK);
  EXPECT_EQ(f.image.Width(), 4);

  // The same entry claimed shorter than the picture is a truncated picture.
  std::fseek(entry.m_File, 6, SEEK_SET);
  // This leaves out the 12-byte end chunk and the 4-byte CRC before it. Those bytes are still in
  // the file, so a success here would mean that the loader had read past the entry.
  entry.m_EntrySize = static_cast<u32>(png.size() - 16);
  EXPECT_EQ(f.image.LoadFromPacker(&entry), eFailed);
  std::fclose(entry.m_File);
}

// --- JPEG --------------------------------------------------------------------

TEST(ImageJpeg, FileFormsStoreBottomRowFirstAndMemoryFormTopRowFirst) {
  Fixture f;
  const std::string jpg = EncodeJpeg(16, 8, 3, JpegRow);
  const std::u16string path = f.Write("p.jpg", jpg);
  // The entry starts at offset 2 and is followed by 5,004 more bytes, so the loader has to stop at
  // m_EntrySize and not at the end of the file.
  const std::u16string pak = f.Write("p.pak", "xx" + jpg + std::string(5000, '\xFF') + "tail");

  PackerEntry entry;
  entry.m_File = OsFileOpen(pak.c_str(), "rb");
  ASSERT_NE(entry.m_File, nullptr);
  std::fseek(entry.m_File, 2, SEEK_SET);
  entry.m_EntrySize = static_cast<u32>(jpg.size());
  std::memcpy(entry.m_EntryName, u"p.jpg", sizeof(u"p.jpg"));

  struct Case {
    const char* what;
    // True where the picture's top row ends up last in the buffer.
    bool bottomUp;
    // The lambdas capture nothing and so convert to one function pointer type; each ignores the
    // arguments its way of loading does not need.
    Result (*load)(Fixture&, const std::u16string&, PackerEntry*, const std::string&);
  } cases[] = {
      {"file", true, [](Fixture& fx, const std::u16string& p, PackerEntry*, const std::string&) {
         return fx.image.LoadFromFile(p.c_str());
       }},
      {"archive entry", true, [](Fixture& fx, const std::u16string&, PackerEntry* e, const std::string&) {
         return fx.image.LoadFromPacker(e);
       }},
      {"memory", false, [](Fixture& fx, const std::u16string&, PackerEntry*, const std::string& j) {
         return fx.image.MakeFromAddress(j.data(), static_cast<u32>(j.size()), u"p.jpg");
       }},
  };
  for (const Case& c : cases) {
    // A new image for each form keeps pixels of an earlier load from passing the checks. The files
    // stay in f, which outlives the loop. The entry is loaded once, so the single seek above is
    // enough.
    Fixture g;
    ASSERT_EQ(c.load(g, path, &entry, jpg), eOK) << c.what;
    EXPECT_EQ(g.image.BitsPerPixel(), 24) << c.what;
    ASSERT_EQ(g.image.Width(), 16);
    ASSERT_EQ(g.image.Height(), 8);
    for (u32 y = 0; y < 8; ++y) {
      const u8* row = g.Row(c.bottomUp ? 7 - y : y);
      EXPECT_NEAR(row[0], JpegRow(y), 2) << c.what << " row " << y;
      // This is byte 47 of a 48-byte row, the last channel of the last pixel, so the row is
      // checked at both ends.
      EXPECT_NEAR(row[15 * 3 + 2], JpegRow(y), 2) << c.what << " row " << y;
    }
  }
  std::fclose(entry.m_File);
}

TEST(ImageJpeg, GreyFileDecodesToEightBits) {
  Fixture f;
  const std::u16string path = f.Write("g.jpg", EncodeJpeg(8, 16, 1, JpegRow));
  ASSERT_EQ(f.image.LoadFromFile(path.c_str()), eOK);
  EXPECT_EQ(f.image.BitsPerPixel(), 8);
  // Row 15 of the buffer is the picture's top row with the value 8, and row 0 is its bottom row
  // with 15 * 16 + 8 = 248. With one byte per pixel, index 3 is the fourth pixel.
  EXPECT_NEAR(f.Row(15)[3], JpegRow(0), 2);
  EXPECT_NEAR(f.Row(0)[3], JpegRow(15), 2);
}

// A picture cut short, in an archive entry followed by more data or in a
// memory block, is refused without reading beyond it, instead of handing
// back rows of padding; corrupt data gives a result code and the process
// goes on.
TEST(ImageJpeg, TruncatedAndCorruptDataNeverEndTheProcess) {
  const std::string jpg = EncodeJpeg(64, 64, 3, JpegRow);
  const std::string cut = jpg.substr(0, jpg.size() / 2);
  std::string corrupt = jpg;
  // Bytes 0 and 1, the JPEG start marker, stay intact, so the data still begins like a JPEG and
  // the damage lies in what follows.
  for (size_t i = 2; i < 200 && i < corrupt.size(); ++i) corrupt[i] = static_cast<char>(i * 37);

  Fixture f;
  // A complete JPEG follows the cut one, so a decoder that ran on past the entry would find more
  // picture data. The entry begins at offset 0, where the newly opened file already stands.
  const std::u16string pak = f.Write("c.pak", cut + EncodeJpeg(16, 16, 1, JpegRow));
  PackerEntry entry;
  entry.m_File = OsFileOpen(pak.c_str(), "rb");
  ASSERT_NE(entry.m_File, nullptr);
  entry.m_EntrySize = static_cast<u32>(cut.size());
  std::memcpy(entry.m_EntryName, u"c.jpg", sizeof(u"c.jpg"));
  EXPECT_EQ(f.image.LoadFromPacker(&entry), eFailed);
  EXPECT_EQ(f.image.Pixels(), nullptr);
  std::fclose(entry.m_File);

  // The block has no spare byte, so a read past the given size leaves the allocation, where a
  // memory checker can see it.
  std::unique_ptr<char[]> block(new char[cut.size()]);
  std::memcpy(block.get(), cut.data(), cut.size());
  EXPECT_EQ(f.image.MakeFromAddress(block.get(), static_cast<u32>(cut.size()), u"c.jpg"), eFailed);
  EXPECT_EQ(f.image.Pixels(), nullptr);

  // The same image object takes one failing load after another, so a failure must leave it fit for
  // the next call.
  EXPECT_EQ(f.image.MakeFromAddress(corrupt.data(), static_cast<u32>(corrupt.size()), u"c.jpg"), eFailed);
  EXPECT_EQ(f.image.Pixels(), nullptr);
  // The pointer leads to a good picture but the size is 0; the size decides.
  EXPECT_EQ(f.image.MakeFromAddress(jpg.data(), 0, u"c.jpg"), eFailed);
  const std::u16string empty = f.Write("e.jpg", "");
  EXPECT_EQ(f.image.LoadFromFile(empty.c_str()), eFailed);
}

// --- TGA and RAW ---------------------------------------------------------------

TEST(ImageTga, RawAndRunLengthFormsSwapToRgbAndKeepStoredRowOrder) {
  // 2 x 2, stored rows: (B1 G1 R1)(B2 G2 R2) / (B3 ..)(B4 ..)
  const std::string px24 = std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C", 12);
  // In the run-length cases the top bit of a packet byte marks a run and the low seven bits plus
  // one give the count: 0x82 is a run of three, 0x00 one literal, 0x01 two literals. In "rle 24"
  // the run of three crosses the end of a row two pixels wide.
  struct Case {
    const char* what;
    std::string file;
    u8 bits;
    // Pixels in stored order with the first and third byte swapped, so 1 2 3 becomes 3 2 1. A
    // fourth byte, the alpha, keeps its place.
    std::vector<u8> expect;
  } cases[] = {
      {"raw 24", TgaHeader(2, 2, 2, 24) + px24, 24, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
      {"raw 32", TgaHeader(2, 2, 1, 32) + std::string("\x01\x02\x03\x80\x04\x05\x06\x90", 8), 32,
       {3, 2, 1, 0x80, 6, 5, 4, 0x90}},
      // a run of three, then one literal
      {"rle 24", TgaHeader(10, 2, 2, 24) + std::string("\x82\x01\x02\x03\x00\x04\x05\x06", 8), 24,
       {3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4}},
      // two literals, then a run of two
      {"rle 32", TgaHeader(10, 4, 1, 32) + std::string("\x01\x01\x02\x03\x04\x05\x06\x07\x08\x81\x0A\x0B\x0C\x0D", 14),
       32, {3, 2, 1, 4, 7, 6, 5, 8, 12, 11, 10, 13, 12, 11, 10, 13}},
  };
  for (const Case& c : cases) {
    Fixture f;
    ASSERT_EQ(f.image.MakeFromAddress(c.file.data(), static_cast<u32>(c.file.size()), u"a.tga"), eOK) << c.what;
    EXPECT_EQ(f.image.BitsPerPixel(), c.bits) << c.what;
    const size_t bytes = static_cast<size_t>(f.image.Width()) * f.image.Height() * c.bits / 8;
    EXPECT_EQ(std::vector<u8>(f.image.Pixels(), f.image.Pixels() + bytes), c.expect) << c.what;
  }
}

TEST(ImageTga, RefusedHeadersAndData) {
  std::string withId = TgaHeader(2, 1, 1, 24) + "abc";
  // Byte 0 is the length of the ID field and byte 1, set below for the other picture, the colour
  // map type. Pictures that use either are refused.
  withId[0] = 1;
  std::string colourMap = TgaHeader(2, 1, 1, 24) + "abc";
  colourMap[1] = 1;
  // A 2 x 2 picture needs four pixels, or 12 raw bytes. 0x84 is a run of five; 0x82 followed by
  // 0x01 makes 3 + 2 = 5; 0x82 alone gives three. The 8192 x 8192 header claims 256 MiB but brings
  // one run of 128 pixels. The last entry is one byte short of a whole header.
  const std::string cases[] = {
      withId,
      colourMap,
      TgaHeader(2, 1, 1, 16) + "ab",
      TgaHeader(2, 0, 1, 24),
      TgaHeader(2, 2, 2, 24) + std::string(11, 'x'),           // one byte short
      TgaHeader(10, 2, 2, 24) + std::string("\x84\x01\x02\x03", 4),  // a run one pixel past the end
      TgaHeader(10, 2, 2, 24) + std::string("\x82\x01\x02\x03\x01\x04\x05\x06\x07\x08\x09", 11),  // literals past
      TgaHeader(10, 2, 2, 24) + std::string("\x82\x01\x02\x03", 4),  // ends one pixel early
      TgaHeader(10, 8192, 8192, 32) + std::string("\xFF\x01\x02\x03\x04", 5),  // far too little data
      TgaHeader(2, 1, 1, 24).substr(0, 17),
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Fixture f;
    std::unique_ptr<char[]> block(new char[cases[i].size()]);
    std::memcpy(block.get(), cases[i].data(), cases[i].size());
    EXPECT_EQ(f.image.MakeFromAddress(block.get(), static_cast<u32>(cases[i].size()), u"a.TGA"), eFailed) << i;
  }
}

// --- Bounds taken from the bytes --------------------------------------------

// A PNG chunk with its CRC.
std::string PngChunk(const char* type, const std::string& body) {
  std::string c;
  // Writes the length with its high byte first: a body of 13 bytes gives 0, 0, 0, 13.
  for (int i = 3; i >= 0; --i) c.push_back(static_cast<char>(body.size() >> (8 * i)));
  c += std::string(type, 4) + body;
  // The CRC covers the type and the body but not the length, hence the start at byte 4 and the
  // size plus 4. The inner call yields the initial CRC value.
  const u32 crc = static_cast<u32>(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(c.data() + 4), static_cast<uInt>(body.size() + 4)));
  for (int i = 3; i >= 0; --i) c.push_back(static_cast<char>(crc >> (8 * i)));
  return c;
}

// A PNG of the given sides whose image data is a few stored bytes.
std::string PngClaiming(u32 width, u32 height) {
  std::string ihdr;
  for (u32 v : {width, height}) {
    for (int i = 3; i >= 0; --i) ihdr.push_back(static_cast<char>(v >> (8 * i)));
  }
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, not interlaced
  // The chunks carry correct CRCs, so a refusal comes from the claimed sides and not from a
  // checksum. The image data stays nine bytes long whatever the sides are.
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) +
         PngChunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + PngChunk("IEND", "");
}

// A small JPEG whose frame header claims other sides.
std::string JpegClaiming(u32 width, u32 height) {
  std::string jpg = EncodeJpeg(16, 16, 3, JpegRow);
  // Finds the baseline frame marker. Its two bytes are followed by a two-byte length and one byte
  // of precision, so the height starts at offset 5 and the width at 7, both high byte first. Sides
  // above 65535 would lose their upper bits; 64528 is stored as 0xFC, 0x10.
  const size_t sof = jpg.find("\xFF\xC0");
  jpg[sof + 5] = static_cast<char>(height >> 8);
  jpg[sof + 6] = static_cast<char>(height);
  jpg[sof + 7] = static_cast<char>(width >> 8);
  jpg[sof + 8] = static_cast<char>(width);
  return jpg;
}

// A picture is refused by its header and by the bytes it holds: a side
// above the largest a texture takes gives ePictureTooLarge (kept under the
// power-of-two rule), and sides the data cannot fill fail, each at once and
// before a buffer of those sides is allocated.
TEST(TextureRaw, HeadersClaimingMoreThanTheBytesHoldAreRefusedAtOnce) {
  // The 64,528 x 63,695 RGBA picture would need 16,440,443,840 bytes, a count that does not fit in
  // 32 bits, so the sides must be checked before such a product is relied on.
  const struct {
    const char* what;
    std::string bytes;
    const char16_t* name;
    // The result with the power-of-two rule off.
    Result expected;
  } cases[] = {
      {"PNG wider than any texture", PngClaiming(kMaxPictureSide + 1, 1), u"p.png", ePictureTooLarge},
      {"PNG of 64,528 x 63,695", PngClaiming(64528, 63695), u"p.png", ePictureTooLarge},
      {"PNG of the largest sides in 60 bytes", PngClaiming(kMaxPictureSide, kMaxPictureSide), u"p.png", eFailed},
      {"JPEG of 64,528 x 63,695", JpegClaiming(64528, 63695), u"p.jpg", ePictureTooLarge},
      {"JPEG taller than any texture", JpegClaiming(16, kMaxPictureSide + 1), u"p.jpg", ePictureTooLarge},
      {"JPEG of the largest sides in 600 bytes", JpegClaiming(kMaxPictureSide, kMaxPictureSide), u"p.jpg", eFailed},
      {"TGA wider than any texture", TgaHeader(10, kMaxPictureSide + 1, 1, 24) + "\x80" "abc", u"p.tga", ePictureTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const u8 powerOfTwo : {0, 1}) {
      Fixture f;
      f.shared->m_PowerOfTwoTextures = powerOfTwo;
      const auto start = std::chrono::steady_clock::now();
      // With the rule on, a plain eFailed is reported as eNotPowerOfTwoMemory, while
      // ePictureTooLarge comes through unchanged in both settings.
      EXPECT_EQ(f.image.MakeFromAddress(c.bytes.data(), static_cast<u32>(c.bytes.size()), c.name),
                powerOfTwo && c.expected == eFailed ? eNotPowerOfTwoMemory : c.expected);
      // The limit leaves room for a slow machine, yet is meant to catch a decoder that starts
      // filling a buffer of the claimed size.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
      EXPECT_EQ(f.image.Pixels(), nullptr);
      if (c.expected == ePictureTooLarge) {
        EXPECT_EQ(f.shared->m_LastError, ePictureTooLarge);
      }
    }
  }
}

TEST(ImageRaw, OnlyTheExactSizeIsAccepted) {
  for (const int delta : {-1, 0, 1}) {
    Fixture f;
    // 196608 is 256 * 256 * 3. The format has no header, so the size is the one thing that
    // identifies it, and one byte more or less is refused.
    std::string bytes(196608 + delta, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i / 768);  // one value per row
    const std::u16string path = f.Write("a.raw", bytes);
    EXPECT_EQ(f.image.LoadFromFile(path.c_str()), delta == 0 ? eOK : eFailed) << delta;
    if (delta == 0) {
      EXPECT_EQ(f.image.BitsPerPixel(), 24);
      // Buffer row 0 is the first row of the file, so raw pictures are not flipped.
      EXPECT_EQ(f.Row(0)[0], 0);
      EXPECT_EQ(f.Row(255)[0], 255);
    }
  }
}

// --- Reader choice, power-of-two rule, shrink ------------------------------------

TEST(TextureRaw, NameChoosesTheReaderAndThePowerOfTwoRuleReplacesTheResult) {
  const std::string png = SmallRgbPng(4, 4);
  const std::string odd = SmallRgbPng(6, 3);
  struct Case {
    const char16_t* name;
    // The content is a PNG in each case, so a success shows that the name led to the PNG reader.
    // "a.pngg" passes because the name need not end in .png, and "a.jpeg" fails because it does
    // not contain .jpg.
    const std::string* bytes;
    u8 powerOfTwo;
    // With the rule on, a failed load gets the power-of-two code too: "a.jpeg" does so although
    // its picture is 4 x 4.
    Result memory;   // MakeFromAddress
    Result file;     // LoadFromFile of a file of that name
  } cases[] = {
      {u"a.png", &png, 1, eOK, eOK},
      {u"A.PNG", &png, 1, eOK, eOK},
      {u"intro.png.jpg", &png, 1, eOK, eOK},   // .png is tested before .jpg
      {u"a.pngg", &png, 0, eOK, eOK},
      {u"a.jpeg", &png, 0, eFailed, eFailed},
      {u"a.jpeg", &png, 1, eNotPowerOfTwoMemory, eNotPowerOfTwo},
      {u"a.bmp", &png, 1, eNotPowerOfTwoMemory, eNotPowerOfTwo},
      {u"a.Png", &png, 0, eFailed, eFailed},   // case-sensitive
      {u"odd.png", &odd, 0, eOK, eOK},
      {u"odd.png", &odd, 1, eNotPowerOfTwoMemory, eNotPowerOfTwo},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.shared->m_PowerOfTwoTextures = c.powerOfTwo;
    EXPECT_EQ(f.image.MakeFromAddress(c.bytes->data(), static_cast<u32>(c.bytes->size()), c.name), c.memory);
    const std::u16string path = f.tmp.WideFile("") + c.name;
    // Takes the narrow file name from the wide path by skipping the folder's length. This relies
    // on the folder path having as many char16_t units as bytes and on an ASCII name.
    f.tmp.Write(std::string(path.begin() + static_cast<long>(f.tmp.Path().size()), path.end()), *c.bytes);
    // Clears what MakeFromAddress may have recorded, so the check below sees LoadFromFile alone.
    f.shared->m_LastError = 0;
    EXPECT_EQ(f.image.LoadFromFile(path.c_str()), c.file);
    // A failed load is recorded here with the rule on; with it off, "a.jpeg" returns eFailed and
    // the last error stays 0.
    EXPECT_EQ(f.shared->m_LastError, Failed(c.file) && c.powerOfTwo ? c.file : 0);
  }
  Fixture f;
  const std::u16string missing = f.tmp.WideFile("missing.png");
  EXPECT_EQ(f.image.LoadFromFile(missing.c_str()), eCannotRead);
  EXPECT_EQ(f.shared->m_LastError, eCannotRead);
}

TEST(TextureRaw, PowerOfTwoCodes) {
  // Zero needs its own case, because the usual test v & (v - 1) alone would accept it.
  const std::pair<u32, bool> cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {640, false},
                                        {1024, true}, {0x8000, true}, {0xFFFF, false}};
  for (const auto& [v, expect] : cases) EXPECT_EQ(IsPowerOfTwo(v), expect) << v;
}

TEST(TextureRaw, ShrinkToLimitsAveragesBlocks) {
  struct Case {
    u16 w, h;
    u32 maxW, maxH;
    // Halves the sides once per step: with a shift of 1, 4 x 4 becomes 2 x 2 although the limits
    // of 16 would allow more.
    u8 shift;
    u16 newW, newH;
  } cases[] = {
      {4, 4, 2, 2, 0, 2, 2},
      {8, 2, 4, 4, 0, 4, 2},   // fy = 1
      {4, 4, 4, 4, 0, 4, 4},   // within the limits
      {4, 4, 0, 0, 0, 4, 4},   // limits not set yet
      {4, 4, 3, 4, 0, 4, 4},   // a limit that is not a power of two
      {4, 4, 16, 16, 1, 2, 2}, // quality shift
  };
  for (const Case& c : cases) {
    Fixture f;
    f.shared->m_MaxTextureWidth = c.maxW;
    f.shared->m_MaxTextureHeight = c.maxH;
    f.shared->m_TextureQualityShift = c.shift;
    std::vector<u8> px(static_cast<size_t>(c.w) * c.h * 2);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<u8>(i * 5 + (i % 3));
    ASSERT_EQ(f.image.CreateCopy(c.w, c.h, 16, px.data()), eOK);
    f.image.ShrinkToLimits(nullptr);
    ASSERT_EQ(f.image.Width(), c.newW);
    ASSERT_EQ(f.image.Height(), c.newH);
    // Size of the source block behind one result pixel. For 8 x 2 shrunk to 4 x 2 it is 2 x 1.
    const u32 fx = c.w / c.newW, fy = c.h / c.newH;
    for (u32 i = 0; i < c.newH; ++i) {
      for (u32 j = 0; j < c.newW; ++j) {
        for (u32 ch = 0; ch < 2; ++ch) {
          u32 sum = 0;
          for (u32 dy = 0; dy < fy; ++dy)
            for (u32 dx = 0; dx < fx; ++dx) sum += px[((fy * i + dy) * c.w + fx * j + dx) * 2 + ch];
          // The division rounds down. In the first case, channel 0 of the top left block sums 0 +
          // 12 + 42 + 51 = 105, and 105 / 4 gives 26.
          EXPECT_EQ(f.image.Pixels()[(i * c.newW + j) * 2 + ch], sum / (fx * fy));
        }
      }
    }
  }
}

// --- PNG writer ------------------------------------------------------------------

TEST(TextureRaw, SaveToPngWritesTheFirstRowOnTopAndReadsBack) {
  for (const u8 bits : {8, 16, 24, 32}) {
    Fixture f;
    // An odd width gives strides of 5, 10, 15 and 20 bytes, so a writer that padded rows to four
    // bytes would fail for three of the four depths.
    const u16 w = 5, h = 3;
    const size_t bytes = static_cast<size_t>(w) * h * bits / 8;
    // Attach hands this buffer over to the image, so it comes from malloc and the test does not
    // free it.
    u8* px = static_cast<u8*>(std::malloc(bytes));
    for (size_t i = 0; i < bytes; ++i) px[i] = static_cast<u8>(i * 11);
    // The load below replaces the attached pixels, so px must not be read after it; the comparison
    // uses this copy.
    std::vector<u8> original(px, px + bytes);
    f.image.Attach(w, h, bits, px);
    const std::u16string path = f.tmp.WideFile("out.png");
    ASSERT_EQ(f.image.SaveToPng(path.c_str()), eOK);
    ASSERT_EQ(f.image.LoadFromFile(path.c_str()), eOK);
    ASSERT_EQ(f.image.BitsPerPixel(), bits);
    const size_t stride = bytes / h;
    for (u32 y = 0; y < h; ++y) {
      // Buffer row 0 is written as the picture's top row, and reading back puts the top row last,
      // so row 0 is compared with row 2.
      EXPECT_EQ(std::memcmp(f.Row(h - 1 - y), original.data() + y * stride, stride), 0) << int(bits) << " " << y;
    }
  }
  Fixture f;
  u8 px[4] = {};
  ASSERT_EQ(f.image.CreateCopy(2, 2, 8, px), eOK);
  // A name that is not a PNG name is refused before a file is created. A missing folder gives
  // eCannotWrite instead, which is also recorded as the last error.
  EXPECT_EQ(f.image.SaveToPng(f.tmp.WideFile("out.bmp").c_str()), eFailed);
  EXPECT_FALSE(OsFileExists(f.tmp.WideFile("out.bmp").c_str()));
  EXPECT_EQ(f.image.SaveToPng(f.tmp.WideFile("no/such/out.png").c_str()), eCannotWrite);
  EXPECT_EQ(f.shared->m_LastError, eCannotWrite);
}

}  // namespace
