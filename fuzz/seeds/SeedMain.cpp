// tracer-fuzz-seeds FOLDER [FONT]: writes a small seed corpus for every
// fuzz harness into FOLDER/<reader>/, each file made by the project's own
// writers where it has one (archives, ".3dx" models, PNG pictures, glyph
// files from the TrueType builder, the built-in parameter texts) and by a
// few lines of bytes here for the formats the game only reads. FONT is the
// TrueType file the sample data packs; scripts/fuzz adds the sample data's
// own files beside these.
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/3d/Font.h"
#include "engine/3d/NullEngine.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/Math3D.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/RawHeader.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/World.h"
#include "platform/os/Utf.h"
#include "tools/PackWriter.h"
#include "tools/Scene3ds.h"

namespace fs = std::filesystem;

namespace {

fs::path g_Root;
// Starts true and is only ever lowered, so one failed write anywhere makes main return 1 while the
// remaining writers still get their turn.
bool g_Ok = true;

std::u16string Wide(const fs::path& p) { return Utf8ToUtf16(p.string().c_str()); }

fs::path Folder(const char* reader) {
  const fs::path f = g_Root / reader;
  fs::create_directories(f);
  return f;
}

// Writes the bytes unchanged: binary mode keeps the line ends the texts were given. With an item
// size of 1, fwrite returns a byte count, so a short write shows as a mismatch.
void Save(const char* reader, const char* name, const std::string& bytes) {
  std::FILE* f = std::fopen((Folder(reader) / name).string().c_str(), "wb");
  g_Ok = g_Ok && f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f) std::fclose(f);
}

void Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "tracer-fuzz-seeds: cannot write %s\n", what);
  g_Ok = g_Ok && ok;
}

// Little-endian bytes for the formats written here.
struct Bytes {
  std::string s;
  // Keeps the low byte only, which lets U16 and U32 pass shifted values without masking. U16(258)
  // appends 02 and then 01.
  Bytes& U8(u32 v) { s.push_back(static_cast<char>(v)); return *this; }
  Bytes& U16(u32 v) { return U8(v).U8(v >> 8); }
  Bytes& U32(u32 v) { return U16(v).U16(v >> 16); }
  // Copies the bit pattern rather than converting the value: 1.0f becomes 0x3F800000 and is stored
  // as 00 00 80 3F.
  Bytes& F32(f32 f) {
    u32 bits;
    std::memcpy(&bits, &f, 4);
    return U32(bits);
  }
  // Adds no length and no terminator; where a format wants a length, the caller writes it first.
  Bytes& Text(const std::string& t) { s += t; return *this; }
};

// ---- Archives ----

void Archives() {
  CPackWriter pack;
  const std::u16string path = Wide(Folder("archive") / "three.pak");
  Result r = pack.Open(path.c_str());
  if (Succeeded(r)) r = pack.Add("textures/blank.png", "\x89PNG", 4);
  if (Succeeded(r)) r = pack.Add("t/x.ini", "[A]\r\nB = 1\r\n", 11);
  if (Succeeded(r)) r = pack.Add("empty", "", 0);
  Check(Succeeded(r) && Succeeded(pack.Close()), "archive");
}

// ---- Parameter texts ----

void Params() {
  Save("param", "world.ini", std::string(BuiltinWorldText, BuiltinWorldTextSize));
  Save("param", "main.ini", std::string(BuiltinMainText, BuiltinMainTextSize));
  // Gathers the odd spellings in one text: blanks inside the brackets, a tab before the equals
  // sign, a trailing comment, a line behind a semicolon, both kinds of line end, and a last line
  // with none.
  Save("param", "corners.ini",
       "[ WORLD ]\r\nWIDTH = 640 // comment\r\nFOG START\t= 1.5\r\n;x = 1\r\n[PATH]\nAPP_NAME = Tracer\nlast = 1");
}

// ---- Construction files ----

void Constructions() {
  Bytes b;
  // The length 7 takes in the literal's closing zero; other seeds write 6 without it, so the
  // header is seen in both forms.
  b.U16(kRawFileVersion).U32(7).Text(std::string("Tracer", 7));
  b.F32(1024).F32(768).U32(2).U32(2);
  // One item record takes 53 bytes: 43 from the first line and 10 from the second. The element
  // lambda in TooltipFiles writes the same layout, so a change to the record has to be made in
  // both.
  for (u32 i = 0; i < 2; ++i) {
    b.U8(1).U32(0x8000).U32(i).U32(10 + i).F32(1).F32(2).F32(3).U32(0).U32(1).U32(2).U32(3).U16(i);
    b.F32(0.5f).F32(0.25f).U8(4).U8(5);
  }
  // One 16-bit item index per record, here in reverse order; the tooltip and scene seeds write
  // them ascending.
  b.U16(1).U16(0);
  b.U32(2).U32(1).F32(1).U32(0).F32(0.5f);  // progress: two items
  b.U32(2).U32(7).U32(8);                   // state: two flag words
  Save("construction", "element.raw", b.s);
  Bytes wrong;
  wrong.U16(258).U32(6).Text("Tracer");
  Save("construction", "old.raw", wrong.s);
}

// The construction file of the game: one scene, the two tooltip kinds;
// and one of each level kind with no tooltip.
void ConstructFiles() {
  Bytes sample;
  sample.U16(kRawFileVersion).U32(6).Text("Tracer");
  sample.U32(250).U32(1).U32(0x4001).U32(2).U32(0x2001).U32(0x2002).U8(1).U8(1);
  Save("construct", "sample.raw", sample.s);
  Bytes kinds;
  kinds.U16(kRawFileVersion).U32(6).Text("Tracer");
  kinds.U32(1).U32(5);
  // Writes five kinds, 0x4001 to 0x4005, which must agree with the count of 5 just before.
  for (u32 kind = 0x4001; kind <= 0x4005; ++kind) kinds.U32(kind);
  kinds.U32(0).U8(0).U8(1);
  Save("construct", "kinds.raw", kinds.s);
}

// Tooltip files behind the harness's class byte: an object list of three
// linked items and a button, and two zones with keys and a group.
void TooltipFiles() {
  // Builds the part that both tooltip classes share: header, size, one record per kind, then one
  // index per item. Item i sits at x 100 i + 40 and y 40, the very point the tooltip harness
  // clicks, so item 2 is at 240.
  auto element = [](Bytes& b, const std::vector<u32>& kinds) {
    b.U16(kRawFileVersion).U32(7).Text(std::string("Tracer", 7));
    b.F32(1024).F32(768).U32(0).U32(static_cast<u32>(kinds.size()));
    for (u32 i = 0; i < kinds.size(); ++i) {
      b.U8(0).U32(kinds[i]).U32(3).U32(i).F32(100.0f * i + 40).F32(40).F32(0).U32(0).U32(0).U32(0).U32(0);
      b.U16(0).F32(0).F32(0).U8(0).U8(0);
    }
    for (u32 i = 0; i < kinds.size(); ++i) b.U16(i);
  };
  // Five action slots. A slot starts with a flag byte, and its 16-bit value follows only when the
  // flag is 1, so the fourth slot is a single byte.
  auto actions = [](Bytes& b) { b.U8(1).U16(0x0001).U8(1).U16(0x8003).U8(1).U16(0x8000).U8(0).U8(1).U16(0x8001); };
  Bytes list;
  // The harness takes this byte modulo 2: even makes the object list, so the zones below start
  // with 1.
  list.U8(0);
  element(list, {1, 1, 1, 4});
  list.U8(0).U32(1).F32(10).U32(3).U16(2);
  for (u32 i = 0; i < 3; ++i) list.U16(i).U16(0).U16(5 + i);
  list.U32(10).U32(11).U32(0xFFFFFFFF).U32(20);
  actions(list);
  list.U16(3);
  Save("tooltip", "list.raw", list.s);
  Bytes zones;
  zones.U8(1);
  element(zones, {2, 2, 4, 11});
  zones.U8(0).U32(1).F32(0).U32(3).U16(2);
  zones.U16(0).U16(0).U16(1).U16(0).U16(0).U16(2).U16(1).U16(1).U16(3);
  for (u32 i = 0; i < 3; ++i) {
    // A key holds its level in the upper 16 bits, as the harness reads it with key >> 16. The
    // shift binds before the or, so 1 << 16 | 4 is 0x10004, on level 1, while the plain 4 is on
    // level 0.
    zones.U16(2).U32(4).U32(1 << 16 | 4).U16(1 + i % 2).U32(100 + i).U16(5).U32(110 + i).U16(6).U32(120 + i);
  }
  zones.U32(2);
  zones.U16(2).U16(0).U16(1).U32(200);
  actions(zones);
  zones.U16(7);
  zones.U16(1).U16(2).U32(0xFFFFFFFF);
  actions(zones);
  zones.U16(0xFFFF);
  Save("tooltip", "zones.raw", zones.s);
}

// ---- Scene levels ----

// A hidden-object scene of three objects (two hidden objects, an arrow to
// level 1) and one param that starts in the hidden mode, goes on to the
// quiz and has a click mask.
void SceneLevels() {
  Bytes b;
  b.U16(kRawFileVersion).U32(6).Text("Tracer");
  b.F32(1024).F32(768).U32(0).U32(3);
  const u32 kinds[3] = {1, 1, 6};
  for (u32 i = 0; i < 3; ++i) {
    b.U8(0).U32(kinds[i]).U32(3).U32(10 + i).F32(100.0f * i + 50).F32(50).F32(0);
    b.U32(0).U32(0).U32(0).U32(0).U16(0).F32(0).F32(0).U8(0).U8(0);
  }
  b.U16(0).U16(1).U16(2);
  b.U32(1).U32(0).U32(1).U32(2).U32(1);  // one param, param 0, an arrow: item 2 to level 1
  // A text reference of 10 bytes; an id of -1 goes out as 0xFFFFFFFF.
  auto text = [&b](i32 id) { b.U32(static_cast<u32>(id)).U8(0).U32(0).U8(0); };
  // The param's common part starts here, in the order ReadElement of fuzz/WorldFuzz.h adds up: 358
  // bytes when no action is set, and two more here for the value of the entry action. A field
  // added to the format has to go into both places.
  b.U8(0).U32(0).U8(0).U8(0).U8(0).U8(0).F32(0).F32(1).U8(0).U16(0xFFFF);
  text(-1);
  b.Text(std::string(260, '\0'));
  text(-1);
  b.U8(1).U16(0x0000);  // show item 0 of level 0 on entry
  for (int i = 0; i < 5; ++i) b.U8(0);
  text(-1);
  b.U16(0xFFFF);
  text(-1);
  for (int i = 0; i < 7; ++i) b.U8(0);
  for (int i = 0; i < 2; ++i) b.F32(10).F32(20).U16(0xFFFF).U8(0);
  b.U16(3).U8(0);  // the arrow's sound, no ghosts
  // The scene part.
  b.U32(8).U32(2).U32(1).U8(0).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(14);
  text(-1);
  b.U8(0);
  // Four mode blocks of one layout, where mode 1 alone has a text and ends with two extra words.
  // The 16-bit 2 before them is 0 in the other modes, which end there.
  for (u32 mode = 0; mode < 4; ++mode) {
    b.U8(0).U8(0);
    text(mode == 1 ? 5 : -1);
    text(-1);
    b.U8(mode == 1).U32(3).U8(0).U8(0).U8(0).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(mode == 1 ? 7 : 6);
    b.U8(0).U8(0).U16(mode == 1 ? 2 : 0);
    if (mode == 1) b.U32(1).U32(0);
  }
  for (int i = 0; i < 6; ++i) b.U8(0);         // no-burst and sparkling flags
  b.U8(0).U16(1).U32(1).U8(0).U16(0).U8(0).U16(0);  // object 0 finds object 1 with it
  b.U16(0).U16(0).U16(0).U16(1).U32(0).U16(0).U16(0);  // object 1 reveals object 0
  b.U16(0xFFFF).U8(0).U8(0);
  b.U32(40).U32(2);  // the quiz: question 40, two columns
  // Four answers with the second one right. The texts are 41, 42 and 43, and the fourth has none
  // (0xFFFFFFFF). Only the right answer's flag is followed by the 12 bytes of its own block.
  for (u32 a = 0; a < 4; ++a) {
    const bool right = a == 1;
    b.U32(a < 3 ? 41 + a : 0xFFFFFFFF).U8(right).U32(50 + a);
    if (right) b.U8(1).U32(0x00000001).U8(0).U8(0).U8(0).U8(0).U8(1).U16(0x0000);
    b.U32(0xFFFFFFFF).U32(right ? 1 : 0xFFFFFFFF).U16(0xFFFF).U32(60 + a);
    for (int i = 0; i < 6; ++i) b.U8(0);
    b.U32(0xFFFFFFFF).U32(0xFFFFFFFF).U16(0xFFFF);
  }
  for (int i = 0; i < 8; ++i) b.U16(0xFFFF);
  for (int i = 0; i < 3; ++i) b.F32(64).F32(32);
  b.U8(1).U8(0).U8(1).U32(2).U32(0xF0F0F0F0).U32(1);  // the sweep, one mask of two words
  Save("scene", "scene.raw", b.s);
}

// ---- Models ----

void Models(SharedInfos* shared) {
  C3DObjectRaw raw(shared);
  bool ok = Succeeded(raw.Create(0, 0, 0)) && Succeeded(raw.AddGroups(2, ePrimTriangleList, 0, "quad"));
  for (u32 g = 0; g < 2 && ok; ++g) {
    const f32 z = static_cast<f32>(g);
    // Two triangles with all corners written out, so (0, 0) and (1, 1) occur twice. The same x and
    // y serve as texture coordinates, and the group number is the depth.
    const f32 corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
      ok = ok && Succeeded(raw.AddVertex(g, c[0], c[1], z, 0xFF808080, c[0], c[1], 0, 0, 1, 0xFF000000));
    }
  }
  // Only group 0 gets a texture, so the file holds a group with one and a group without.
  ok = ok && Succeeded(raw.SetGroupTexture(0, "textures/blank.png", 1, 82)) && Succeeded(raw.Finish());
  const struct {
    const char* name;
    u32 content;
  } files[] = {{"all.3dx", e3dxAllContent}, {"positions.3dx", e3dxPositions | e3dxTexCoords}, {"none.3dx", 0}};
  for (const auto& f : files) ok = ok && Succeeded(raw.SaveToFile(Wide(Folder("3dx") / f.name).c_str(), f.content));
  if (ok) {
    // Changes the model itself, so it has to come after the three files above are saved.
    raw.GetModel()->m_IndexSize = 1;
    ok = Succeeded(raw.SaveToFile(Wide(Folder("3dx") / "small-indices.3dx").c_str(), e3dxAllContent));
  }
  raw.Release();
  Check(ok, "3dx models");

  Save("obj", "quad.obj",
       "# Exported from Lathe Modeller\r\nv 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nv 0 1 0\r\nvt 0 0 0\r\nvt 1 0 0\r\n"
       "vt 1 1 0\r\nvt 0 1 0\r\ng quad\r\nusemtl textures/blank.png\r\nf 1/1 2/2 3/3 4/4\r\nf 1/1 3/3 4/4\r\n");
  // Vertex numbers run on across groups: the 4 in the last face is the vertex (2, 2, 2) added
  // under group b. Faces also pair a vertex with a texture coordinate of another number, as in
  // 3/1.
  Save("obj", "two.obj",
       "# OBJ Writer 1.4 by Hal Brenner\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0 0\nvt 1 1 0\ng _ a\nusemtl m\n"
       "f 1/1 2/2 3/1\ng b\nv 2 2 2\nf 4/2 1/1 2/2\n");
}

void Scene3ds() { Check(WriteSampleScene3ds((Folder("3ds") / "scene.3ds").string().c_str()), "3ds scene"); }

// ---- Pictures ----

void Pngs(SharedInfos* shared) {
  for (u8 bits : {8, 16, 24, 32}) {
    // The 8-bit picture has 16 by 16 = 256 bytes, and as 37 is odd, i * 37 gives each byte value
    // once. The others need fewer pixels: 4 by 4 at 24 bits is 48 bytes.
    const u16 side = bits == 8 ? 16 : 4;
    std::vector<u8> pixels(static_cast<size_t>(side) * side * bits / 8);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u8>(i * 37);
    C3DTextureRaw picture(shared);
    const fs::path path = Folder("png") / ("picture" + std::to_string(bits) + ".png");
    Check(Succeeded(picture.CreateCopy(side, side, bits, pixels.data())) &&
              Succeeded(picture.SaveToPng(Wide(path).c_str())),
          "png");
    picture.Release();
  }
}

void Jpeg(const char* name, int side, int components, bool progressive) {
  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  // The standard handler ends the process on a fatal error, so no call below returns a failure to
  // test. It lives in errors, which must last as long as c.
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null pointer and a size of 0 the library allocates the buffer itself and leaves it to
  // the caller, hence the free at the end.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = c.image_height = static_cast<JDIMENSION>(side);
  c.input_components = components;
  // Has to be set before jpeg_set_defaults, which picks its settings by the input colour space.
  // The quality and the progressive script come after it, since it would reset them.
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 75, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(side) * components);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (c.next_scanline < c.image_height) {
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<JSAMPLE>((i * 16 + c.next_scanline * 8) & 0xFF);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  // Flushes the last data; out and size are final only after this.
  jpeg_finish_compress(&c);
  Save("jpeg", name, std::string(reinterpret_cast<char*>(out), size));
  jpeg_destroy_compress(&c);
  std::free(out);
}

void Tgas() {
  for (bool rle : {false, true}) {
    for (u32 bits : {24u, 32u}) {
      Bytes b;
      b.U8(0).U8(0).U8(rle ? 10 : 2);
      for (int i = 0; i < 9; ++i) b.U8(0);
      // Completes the 18-byte header: 4 by 2 pixels, and for 32 bits a descriptor that declares 8
      // alpha bits.
      b.U16(4).U16(2).U8(bits).U8(bits == 32 ? 8 : 0);
      const u32 bpp = bits / 8;
      if (rle) {
        // The high bit marks a run and the low bits hold the count less one, so 0x83 repeats one
        // pixel four times. The literal packet's 3 also means four, which fills the 8 pixels.
        b.U8(0x80 + 3);  // a run of four
        for (u32 k = 0; k < bpp; ++k) b.U8(10 * k);
        b.U8(3);  // four literal pixels
        for (u32 k = 0; k < 4 * bpp; ++k) b.U8(k);
      } else {
        for (u32 k = 0; k < 8 * bpp; ++k) b.U8(k * 3);
      }
      Save("tga", (std::string(rle ? "rle" : "plain") + std::to_string(bits) + ".tga").c_str(), b.s);
    }
  }
}

void Raws() {
  std::string pixels(256 * 256 * 3, '\0');
  // A row is 256 * 3 = 768 bytes, so every byte holds its row number, 0 to 255.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>(i / 768);
  Save("raw", "picture.raw", pixels);
}

// ---- Fonts ----

void Fonts(CWorld& world, const char* fontPath) {
  // Overwriting lets the tool run again into the same folder. A failed copy throws instead of
  // lowering g_Ok.
  fs::copy_file(fontPath, Folder("ttf") / "font.ttf", fs::copy_options::overwrite_existing);
  // The TrueType builder writes its glyph file and atlas beside the font.
  const fs::path work = Folder("glyph") / "font.ttf";
  fs::copy_file(fontPath, work, fs::copy_options::overwrite_existing);
  CVellFont font(world.m_pSharedInfos);
  Check(Succeeded(font.Create(eFontScreen, 16)) && Succeeded(font.MakeGlyphFilesFromTTF(Wide(work).c_str(), 12, 1)),
        "glyph files");
  font.Release();
  // The font was needed here only as the builder's input; without this it would stay among the
  // glyph seeds.
  fs::remove(work);
  for (const auto& e : fs::directory_iterator(Folder("glyph"))) {
    // The atlas is a picture, so it becomes a seed of the PNG reader instead.
    if (e.path().extension() == ".png") fs::rename(e.path(), Folder("png") / "glyph-atlas.png");
  }

  for (u32 pages : {1u, 2u}) {
    Bytes b;
    b.U16(6).U32(pages).U32(pages);
    for (u32 p = 0; p < pages; ++p) {
      // Only page 0 lists characters, two of them, so the second page of the larger file is empty.
      b.U32(p).U32(0).U32(p == 0 ? 2 : 0);
      if (p == 0) b.U16(0x41).U16(0x42);
    }
    for (u32 i = 0; i < pages * 256; ++i) {
      // Cells of a 16 by 16 grid: i = 17 gives u = v = 1/16. The second % 16 makes page 1 start
      // again at the top, so i = 256 gives 0, 0.
      const f32 u = static_cast<f32>(i % 16) / 16, v = static_cast<f32>(i / 16 % 16) / 16;
      b.F32(u).F32(v).F32(u + 1.0f / 16).F32(v + 1.0f / 16);
    }
    for (u32 p = 0; p < pages; ++p) b.U8(30).U8(0).U8(0).U8(0).F32(1024).F32(512);
    Save("charset", ("pages" + std::to_string(pages) + ".charset").c_str(), b.s);
  }
}

// ---- Sounds and replies ----

std::string Chunk(const std::string& id, const std::string& body) {
  Bytes b;
  b.Text(id).U32(static_cast<u32>(body.size())).Text(body);
  // RIFF chunks start on even offsets. The pad byte is not in the chunk's own size but does count
  // in the enclosing one: 33 bytes of data are stored as 34 with a size of 33.
  if (body.size() % 2) b.U8(0);
  return b.s;
}

std::string Pcm(u32 tag, u32 channels, u32 bits, const std::string& extra) {
  Bytes b;
  const u32 rate = 22050, align = channels * bits / 8;
  b.U16(tag).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
  // Plain PCM (tag 1) ends after 16 bytes; other tags add the size of their extra bytes, so "ab"
  // makes the block 20 bytes long.
  if (tag != 1) b.U16(static_cast<u32>(extra.size())).Text(extra);
  return b.s;
}

void Waves() {
  std::string samples;
  // Values stay within 28 to 228, as unsigned 8-bit sound centred on 128. The step through int
  // avoids converting a double above 127 straight to a signed char.
  for (int i = 0; i < 64; ++i) samples.push_back(static_cast<char>(static_cast<int>(128 + 100 * std::sin(i / 4.0))));
  Save("wav", "mono8.wav", Chunk("RIFF", "WAVE" + Chunk("fmt ", Pcm(1, 1, 8, "")) + Chunk("data", samples)));
  // The LIST chunk stands between format and data, so a reader has to skip it to find the samples.
  Save("wav", "stereo16.wav",
       Chunk("RIFF", "WAVE" + Chunk("fmt ", Pcm(1, 2, 16, "")) + Chunk("LIST", "INFOxxxx") + Chunk("data", samples)));
  Save("wav", "adpcm.wav", Chunk("RIFF", "WAVE" + Chunk("fmt ", Pcm(2, 1, 4, "ab")) + Chunk("data", samples.substr(0, 33))));
}

void Replies() {
  // Takes Content-Length from the body, so "-1" announces 2 and the redirect's empty body 0. Extra
  // headers must bring their own line end, because the blank line follows them directly.
  auto reply = [](int status, const std::string& body, const std::string& headers) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
  };
  Save("http", "minus.txt", reply(200, "-1", ""));
  Save("http", "error.txt", reply(500, "server trouble", ""));
  Save("http", "moved.txt", reply(302, "", "Location: /other\r\n"));
  // Has no Content-Length: the body is one chunk of 2 bytes, closed by the chunk of size 0.
  Save("http", "chunked.txt", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n-1\r\n0\r\n\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tracer-fuzz-seeds FOLDER FONT\n");
    return 2;
  }
  g_Root = fs::absolute(argv[1]);
  CWorld world;
  C3DMath math;
  SharedInfos* shared = world.m_pSharedInfos;
  // The models, pictures and fonts work through this shared block, so the math and the null engine
  // are put in place before the first writer.
  shared->m_pMath = &math;
  shared->m_FileNameSkip = -1;
  auto* engine = new C3DEngineNull(shared);
  world.m_p3DEngine = engine;

  Archives();
  Params();
  Constructions();
  ConstructFiles();
  TooltipFiles();
  SceneLevels();
  Models(shared);
  Scene3ds();
  Pngs(shared);
  Jpeg("grey8.jpg", 8, 1, false);
  Jpeg("colour16.jpg", 16, 3, false);
  Jpeg("progressive24.jpg", 24, 3, true);
  Tgas();
  Raws();
  Fonts(world, argv[2]);
  Waves();
  Replies();

  engine->Release();
  delete engine;
  // Both pointers are cleared because world is destroyed last: the engine is already deleted, and
  // math, declared after world, goes before it.
  world.m_p3DEngine = nullptr;
  shared->m_pMath = nullptr;
  return g_Ok ? 0 : 1;
}
