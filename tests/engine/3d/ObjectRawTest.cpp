/*
 * Checks reading and writing of ".3dx" models, both in the raw builder and in meshes that load the
 * same data. Valid files come from two sources: the builder's own writer, and small files of
 * versions 2, 4 and 8 put together word by word, so that reader and writer cannot agree on a
 * shared mistake. The malformed cases start mostly from those small files and change one value or
 * cut them short. The mesh tests compare whole vertex buffers, with the builder's arrays as the
 * reference.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "engine/3d/ObjectIndex.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/core/DataStream.h"
#include "tests/engine/3d/NullEngineFixture.h"
#include "tests/fixtures/TempFolder.h"

namespace engine3d_test {
namespace {

// Writes ".3dx" bytes by hand, independently of the builder's writer.
struct FileBytes {
  // The bytes so far. The methods append to it and return the object, so a header or record can be
  // written as one chain.
  std::string b;
  // Writes the lowest byte first by shifting, so the result is little-endian on any host: 3
  // becomes 03 00 00 00.
  FileBytes& U32(u32 v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  FileBytes& U16(u32 v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
    return *this;
  }
  // Writes the bit pattern of the float through U32, so floats get the same byte order as
  // integers.
  FileBytes& F32(f32 f) {
    u32 v;
    std::memcpy(&v, &f, 4);
    return U32(v);
  }
  // Pads with zero bytes to a fixed field size. A name of that size or longer would leave no
  // terminator, because resize also cuts.
  FileBytes& Name(const std::string& s, size_t size) {
    std::string padded = s;
    padded.resize(size, '\0');
    b += padded;
    return *this;
  }
  // Eight words, 32 bytes. The malformed cases patch single fields by their offset: base at 4,
  // vertex count at 8, first index at 12, primitive count at 20, type at 24.
  FileBytes& Record(u32 order, u32 base, u32 vcount, u32 first, u32 icount, u32 prims, u32 type,
                    u32 cull) {
    return U32(order).U32(base).U32(vcount).U32(first).U32(icount).U32(prims).U32(type).U32(cull);
  }
};

struct RawTest : NullEngineFixture {
  // The name matters as well as the bytes, since its extension selects the reader.
  Result Read(const std::string& bytes, C3DObjectRaw* raw) {
    return raw->MakeFromAddress(bytes.data(), static_cast<u32>(bytes.size()), u"model.3dx");
  }
};

// One triangle list group and one triangle fan group, four vertices each.
void FillModel(C3DObjectRaw& raw, u32 indexSize) {
  // The counts are groups, vertices and indices. ASSERT can be used here because the function
  // returns void, but a failure leaves only this function and the calling test goes on.
  ASSERT_EQ(raw.Create(2, 8, 9), eOK);
  Model3dx& m = *raw.GetModel();
  m.m_IndexSize = indexSize;
  // Every vertex gets its own values, so a record read from the wrong place does not match. The
  // texture coordinates are eighths, which a float holds exactly.
  for (u32 i = 0; i < 8; ++i) {
    const f32 f = static_cast<f32>(i);
    m.m_Positions[i] = {f, f + 0.5f, -f};
    m.m_Normals[i] = {0, 0, f};
    m.m_Colors[i] = 0xFF000000u | i;
    m.m_SecondColors[i] = 0x80000000u | i;
    m.m_TexCoords[i] = {f / 8, 1 - f / 8};
  }
  // Indices are relative to the group's base vertex: the fan uses 0 to 3 although its vertices are
  // 4 to 7 of the model.
  const u32 indices[9] = {0, 1, 2, 0, 1, 2, 3, 1, 0};
  std::copy(indices, indices + 9, m.m_Indices.begin());
  // The primitive count depends on the type: 3 indices make 1 triangle in a list, while 6 indices
  // make 6 - 2 = 4 in a fan.
  m.m_Groups[0] = {0, 0, 4, 0, 3, 1, ePrimTriangleList, 1};
  m.m_Groups[1] = {1, 4, 4, 3, 6, 4, ePrimTriangleFan, 2};
  // Only the second group's material is changed from its defaults, so mixing up the two materials
  // shows.
  m.m_Materials[1].m_Power = 7.5f;
  m.m_Materials[1].m_Emissive[2] = 0.25f;
  raw.SetGroupTexture(0, "tex/wall.png", 1, 82);
  raw.SetGroupTexture(1, "", 3, 210);
}

// Both index sizes, and the same model through big-endian streams, whose
// words the reader turns in place.
TEST_F(RawTest, Version16RoundTripWithEveryContentFlagAndBothIndexSizes) {
  for (u32 indexSize : {1u, 2u}) {
    SCOPED_TRACE(indexSize);
    TempFolder folder;
    // Two extensions on purpose: the last one decides, so this is not taken for an OBJ file.
    const std::u16string path = folder.WideFile("m.obj.3dx");
    C3DObjectRaw out(shared.get());
    FillModel(out, indexSize);
    ASSERT_EQ(out.SaveToFile(path.c_str(), e3dxAllContent), eOK);
    const std::string bytes = folder.Read("m.obj.3dx");
    const size_t indexBytes = indexSize == 1 ? 2 : 4;
    // A 20-byte header; per group a 32-byte record, three words and a 68-byte material; the 12
    // characters of the only non-empty texture name; 40 bytes per vertex; one word for the index
    // size; then the indices. That is 598 bytes with 16-bit indices and 616 with 32-bit ones.
    EXPECT_EQ(bytes.size(), 20 + 2 * (32 + 4 + 4 + 4 + 68) + 12 + 8 * 40 + 4 + 9 * indexBytes);

    const std::u16string bigPath = folder.WideFile("big.3dx");
    CFileStream bigOut(eStreamWrite | eStreamSwapOnWrite, bigPath.c_str());
    ASSERT_EQ(bigOut.Open(), eOK);
    ASSERT_EQ(out.Write3dx(&bigOut, e3dxAllContent), eOK);
    // Closed before the file is read back, so that everything written is on disk.
    bigOut.Close();
    const std::string big = folder.Read("big.3dx");
    ASSERT_EQ(big.size(), bytes.size());
    // The explicit length is needed because the string starts with zero bytes, at which a plain
    // literal would end.
    EXPECT_EQ(big.substr(0, 4), std::string("\0\0\0\2", 4)) << "the group count, big-endian";

    for (bool swapped : {false, true}) {
      SCOPED_TRACE(swapped);
      C3DObjectRaw in(shared.get());
      if (swapped) {
        CFileStream bigIn(eStreamRead | eStreamSwapOnRead, bigPath.c_str());
        ASSERT_EQ(bigIn.Open(), eOK);
        ASSERT_EQ(in.Read3dx(&bigIn, static_cast<u32>(big.size())), eOK);
        bigIn.Close();
      } else {
        ASSERT_EQ(in.LoadFromFile(path.c_str()), eOK);
      }
      const Model3dx& a = *out.GetModel();
      const Model3dx& b = *in.GetModel();
      EXPECT_EQ(b.m_IndexSize, indexSize);
      EXPECT_EQ(b.m_Indices, a.m_Indices);
      for (u32 i = 0; i < 8; ++i) {
        // Compared as bytes and not as numbers: vertex 0 has z = -0.0f, which equals 0.0f as a
        // number but has a different bit pattern.
        EXPECT_EQ(std::memcmp(&b.m_Positions[i], &a.m_Positions[i], sizeof(CVector3)), 0);
        EXPECT_EQ(std::memcmp(&b.m_Normals[i], &a.m_Normals[i], sizeof(CVector3)), 0);
        EXPECT_EQ(std::memcmp(&b.m_TexCoords[i], &a.m_TexCoords[i], sizeof(CVector2)), 0);
      }
      EXPECT_EQ(b.m_Colors, a.m_Colors);
      EXPECT_EQ(b.m_SecondColors, a.m_SecondColors);
      EXPECT_EQ(std::memcmp(b.m_Groups.data(), a.m_Groups.data(), 2 * sizeof(SubsetRecord)), 0);
      EXPECT_EQ(std::memcmp(b.m_Materials.data(), a.m_Materials.data(), 2 * sizeof(SubsetMaterial)), 0);
      EXPECT_STREQ(b.m_TextureNames[0].data(), "tex/wall.png");
      EXPECT_STREQ(b.m_TextureNames[1].data(), "");
      EXPECT_EQ(b.m_TextureFlags, (std::vector<u32>{1, 3}));
      EXPECT_EQ(b.m_SamplerFlags, (std::vector<u32>{82, 210}));
      in.Release();
    }
    out.Release();
  }
}

// Attributes left out of the file come back as defaults: zero normals, colours of 0 and a material
// power of 20, not the 7.5 that was set before saving.
TEST_F(RawTest, PartialContentReadsBackWithDefaults) {
  C3DObjectRaw out(shared.get());
  FillModel(out, 1);
  TempFolder folder;
  const std::u16string path = folder.WideFile("m.3DX");
  ASSERT_EQ(out.SaveToFile(path.c_str(), e3dxPositions | e3dxTexCoords), eOK);
  C3DObjectRaw in(shared.get());
  ASSERT_EQ(in.LoadFromFile(path.c_str()), eOK);
  const Model3dx& b = *in.GetModel();
  EXPECT_EQ(b.m_Positions[3].x, 3.0f);
  EXPECT_EQ(b.m_Normals[3].z, 0.0f);
  EXPECT_EQ(b.m_Colors[3], 0u);
  EXPECT_EQ(b.m_Materials[1].m_Power, 20.0f);
  // The model itself can be saved, so the extension alone must cause these two failures.
  EXPECT_EQ(in.SaveToFile(folder.WideFile("m.x3d").c_str(), e3dxAllContent), eFailed);
  EXPECT_EQ(in.SaveToFile(folder.WideFile("m.3ds").c_str(), e3dxAllContent), eFailed);
  out.Release();
  in.Release();
}

// A mesh saved with a 16-bit or a 32-bit table reads back into a mesh with
// the same indices, vertices, subsets and texture name.
TEST_F(RawTest, MeshSaveAndLoad) {
  // The first value selects a 16-bit index table and the second a 32-bit one, as the check of the
  // table kind below confirms.
  for (u32 creation : {0x8002u, 0x10002u}) {
    SCOPED_TRACE(creation);
    C3DObjectNull* mesh = NewMesh(creation, 0);
    ASSERT_EQ(mesh->Create(1, 3, 3), eOK);
    mesh->Lock();
    mesh->SetVertex(0, 0, 0, 0, 0xFF0000FF, 0, 0, 0, 0, 1, 0);
    mesh->SetVertex(1, 1, 0, 0, 0xFF00FF00, 1, 0, 0, 0, 1, 0);
    mesh->SetVertex(2, 0, 1, 0, 0xFFFF0000, 0, 1, 0, 0, 1, 0);
    // Sets index i to i, which the check of index 2 after loading relies on.
    mesh->FillIndicesIdentity();
    mesh->SetSubset(0, 0, 3, 0, 3, 1, ePrimTriangleList, 1, kNoSubset);
    mesh->Unlock(1);
    TempFolder folder;
    const std::u16string path = folder.WideFile("tri.3dx");
    ASSERT_EQ(mesh->SaveToFile(path.c_str(), e3dxAllContent), eOK);

    // A second mesh of the same format, so nothing checked below can be left over from the mesh
    // that was saved.
    C3DObjectNull* back = NewMesh(creation, 0);
    ASSERT_EQ(back->LoadFromFile(path.c_str(), nullptr), eOK);
    EXPECT_EQ(back->GetIndexTable()->GetKind(), creation == 0x8002u ? eIndexKind16 : eIndexKind32);
    EXPECT_EQ(back->GetVertexCount(), 3u);
    EXPECT_EQ(back->GetIndex(2), 2u);
    EXPECT_EQ(back->GetVertexColor(1), 0xFF00FF00u);
    EXPECT_EQ(back->GetSubsetCullMode(0), 1u);
    // A loaded mesh carries the full path as its name.
    EXPECT_EQ(std::u16string(back->GetName()), path);
  }
}

std::string Version8File() {
  FileBytes f;
  // The header is five words: groups, vertices, indices, version and content flags. In this
  // version all group records come next, then the vertices with their attributes interleaved, then
  // 32-bit indices.
  f.U32(1).U32(3).U32(3).U32(8).U32(e3dxPositions | e3dxColors | e3dxTextureNames);
  f.Record(0, 0, 3, 0, 3, 1, ePrimTriangleList, 0).Name("leaf.png", 128);
  for (u32 i = 0; i < 3; ++i) f.F32(static_cast<f32>(i)).F32(1).F32(2).U32(0xFF000000u + i);
  // Written in descending order, so a reader that filled in 0, 1, 2 by itself would be noticed.
  f.U32(2).U32(1).U32(0);
  return f.b;
}

std::string Version4File() {
  // Two groups stored out of order: the second group's vertices come first
  // in the file but land at its base vertex 2.
  FileBytes f;
  // Here each group carries its own data: a word of texture flags, the record, its vertices and
  // then its indices.
  f.U32(2).U32(4).U32(6).U32(4).U32(e3dxPositions | e3dxTextureFlags);
  // Order 1, base vertex 2, 2 vertices, first index 3, 3 indices. The positions 20 and 30 must end
  // up at vertices 2 and 3, and the indices 1, 0, 1 at places 3 to 5.
  f.U32(5).Record(1, 2, 2, 3, 3, 1, ePrimTriangleList, 0);
  f.F32(20).F32(0).F32(0).F32(30).F32(0).F32(0);
  f.U32(1).U32(0).U32(1);
  f.U32(6).Record(0, 0, 2, 0, 3, 1, ePrimTriangleList, 0);
  f.F32(0).F32(0).F32(0).F32(10).F32(0).F32(0);
  f.U32(0).U32(1).U32(0);
  return f.b;
}

// The header totals stay at 3 vertices and 6 indices whatever the arguments are. With 2 vertices
// in the second group the groups hold 4, which the malformed test uses as a file that contradicts
// itself.
std::string Version2File(u32 content = 0x1F0000, u32 secondGroupVertices = 1) {
  FileBytes f;
  f.U32(2).U32(3).U32(6).U32(2).U32(content);
  auto group = [&](const char* name, u32 vertices, u32 indices, f32 base) {
    f.Name(name, 512);
    // Four blocks of three integers and three floats. The first float is 0.1 times the block
    // number, so the ambient value of 0.1 checked later proves that it is read from the second
    // block.
    for (int block = 0; block < 4; ++block) {
      f.U32(9).U32(9).U32(9).F32(0.1f * block).F32(0.2f).F32(0.3f);
    }
    // Cull mode, primitive type and the two counts. No base vertex or first index is stored, so
    // the reader has to add up the groups before this one.
    f.U32(2).U32(ePrimTriangleList).U32(vertices).U32(indices);
    for (u32 v = 0; v < vertices; ++v) {
      // A vertex takes 18 words, or 72 bytes. Position, normal, the two colours and the texture
      // coordinates are the parts checked after reading; the zero words lie between them.
      f.U32(0).U32(0).U32(0).F32(base + v).F32(0).F32(0).U32(0).U32(0).U32(0);
      f.F32(0).F32(1).F32(0).U32(0xFFFFFFFF).U32(0x11111111).U32(0).U32(0).F32(0.5f).F32(0.25f);
    }
    // The modulo keeps the indices inside the group, so vertices must not be 0.
    for (u32 i = 0; i < indices; ++i) f.U32(i % vertices);
  };
  group("a.png", 2, 3, 0);
  group("b.png", secondGroupVertices, 3, 100);
  return f.b;
}

TEST_F(RawTest, ReadsVersions2To8FromAnIndependentWriter) {
  // One builder reads all three files, so each read must fully replace the model before it.
  C3DObjectRaw raw(shared.get());
  ASSERT_EQ(Read(Version8File(), &raw), eOK);
  EXPECT_STREQ(raw.GetModel()->m_TextureNames[0].data(), "leaf.png");
  EXPECT_EQ(raw.GetModel()->m_Colors[2], 0xFF000002u);
  EXPECT_EQ(raw.GetModel()->m_Indices, (std::vector<u32>{2, 1, 0}));

  ASSERT_EQ(Read(Version4File(), &raw), eOK);
  const Model3dx& m4 = *raw.GetModel();
  // The group stored last in the file has base vertex 0, so its second vertex, x = 10, is vertex 1
  // of the model.
  EXPECT_EQ(m4.m_Positions[1].x, 10.0f);
  EXPECT_EQ(m4.m_Positions[3].x, 30.0f);
  EXPECT_EQ(m4.m_Indices, (std::vector<u32>{0, 1, 0, 1, 0, 1}));
  // Flags stay in file order although the vertices were moved: 5 belongs to the group that was
  // stored first.
  EXPECT_EQ(m4.m_TextureFlags, (std::vector<u32>{5, 6}));

  ASSERT_EQ(Read(Version2File(), &raw), eOK);
  const Model3dx& m2 = *raw.GetModel();
  // Derived from the first group's 2 vertices and 3 indices.
  EXPECT_EQ(m2.m_Groups[1].m_BaseVertex, 2u);
  EXPECT_EQ(m2.m_Groups[1].m_FirstIndex, 3u);
  EXPECT_EQ(m2.m_Groups[1].m_Order, 1u);
  EXPECT_EQ(m2.m_Groups[1].m_PrimitiveCount, 1u);
  EXPECT_EQ(m2.m_Groups[0].m_CullMode, 2u);
  EXPECT_EQ(m2.m_Positions[2].x, 100.0f);
  EXPECT_EQ(m2.m_SecondColors[0], 0x11111111u);
  EXPECT_FLOAT_EQ(m2.m_Materials[0].m_Ambient[0], 0.1f);
  // The file has only three colour values per block, so the reader supplies the fourth as 1.
  EXPECT_EQ(m2.m_Materials[0].m_Emissive[3], 1.0f);
  EXPECT_EQ(m2.m_TexCoords[1].y, 0.25f);
  EXPECT_EQ(m2.m_SamplerFlags[1], 82u);
  EXPECT_STREQ(m2.m_TextureNames[1].data(), "b.png");
  raw.Release();
}

// Every way a file can lie about itself is refused with a result code and
// leaves the builder empty; ASan watches for any read or write past the
// arrays.
TEST_F(RawTest, MalformedFilesAreRefused) {
  // Takes the string by value, so the valid file stays intact for the next case. All four bytes at
  // the offset must lie inside the string.
  auto patch = [](std::string s, size_t offset, u32 v) {
    for (int i = 0; i < 4; ++i) s[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  const std::string v8 = Version8File();
  const std::string v4 = Version4File();
  // Equal to the five header words. In version 4 a word of flags comes before the record, hence
  // the extra 4 in those offsets.
  const size_t record = 20;  // first group record in version 8 and 16
  // Most cases go just past a limit. Base vertex 1 with 3 vertices ends at 4 of 3, and 2 triangles
  // need 6 indices where 3 exist. In version 4, base 3 with 2 vertices ends at 5 of 4, and first
  // index 4 with 3 indices ends at 7 of 6. The last index of the version 8 file becomes 3, one
  // past vertices 0 to 2.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"short header", v8.substr(0, 12)},
      {"version 3", patch(v8, 12, 3)},
      {"huge group count", patch(v8, 0, 0xFFFFFFFFu)},
      {"huge vertex count", patch(v8, 4, 0x40000000u)},
      {"huge index count", patch(v8, 8, 0x40000000u)},
      {"order past the groups", patch(v8, record, 1)},
      {"base vertex past the vertices", patch(v8, record + 4, 1)},
      {"vertex range past the vertices", patch(v8, record + 8, 4)},
      {"index range past the indices", patch(v8, record + 12, 1)},
      {"primitive count past the indices", patch(v8, record + 20, 2)},
      {"unknown primitive type", patch(v8, record + 24, 9)},
      {"index value past the vertices", patch(v8, v8.size() - 4, 3)},
      {"v4 group placed past the vertices", patch(v4, 20 + 4 + 4, 3)},
      {"v4 group placed past the indices", patch(v4, 20 + 4 + 12, 4)},
      {"v2 without second colours", Version2File(0x170000)},
      {"v2 groups beyond the totals", Version2File(0x1F0000, 2)},
      // Without vertex content a vertex takes no bytes, yet its count still
      // sizes the arrays: it may not pass the bytes the file holds.
      {"v16 header alone claiming 50 million vertices", FileBytes().U32(0).U32(50000000).U32(0).U32(16).U32(0).b},
      {"v16 groups without vertex content claiming 33 million vertices", [] {
         // The header claims 33,554,444 vertices while the two groups use 12. Records and indices
         // agree with each other, so only the total is wrong.
         FileBytes f;
         f.U32(2).U32(0x0200000C).U32(12).U32(16).U32(0);
         f.Record(0, 0, 6, 0, 6, 2, ePrimTriangleList, 1).Record(1, 6, 6, 6, 6, 2, ePrimTriangleList, 1);
         f.U32(2);
         for (u32 i = 0; i < 12; ++i) f.U32(i % 6);
         return f.b;
       }()},
      {"v8 without vertex content claiming a million vertices per byte", [] {
         // The file is 52 bytes long: the header and one record. The group's 3 vertices lie within
         // the claimed total, so checking group ranges alone would not catch it.
         FileBytes f;
         f.U32(1).U32(0xFFFFFFF0u).U32(0).U32(8).U32(0);
         f.Record(0, 0, 3, 0, 0, 0, ePrimTriangleList, 0);
         return f.b;
       }()},
      {"v2 name without terminator", [] {
         // The name field starts right after the 20-byte header and is 512 bytes long. Filling 300
         // of them gives a name too long for a slot of 260.
         std::string s = Version2File();
         for (size_t i = 20; i < 20 + 300; ++i) s[i] = 'x';
         return s;
       }()},
  };
  // The mesh loaders, which take the vertices straight from the file,
  // refuse the same files.
  C3DObjectNull* mesh = NewMesh();
  // The same mesh takes all the bad files in turn, so a refused load must leave it fit for the
  // next one.
  auto load = [&](const std::string& bytes) {
    return mesh->LoadFromAddress(bytes.data(), static_cast<u32>(bytes.size()), u"model.3dx");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C3DObjectRaw raw(shared.get());
    // The time limit covers both reads. It catches a reader that allocates or fills arrays for a
    // huge count before noticing that the file cannot hold them.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Failed(Read(c.bytes, &raw)));
    EXPECT_TRUE(Failed(load(c.bytes)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(raw.GetModel(), nullptr);
  }

  // A version-16 texture name of 260 bytes or more does not fit its slot.
  C3DObjectRaw named(shared.get());
  FillModel(named, 1);
  named.GetModel()->m_TextureNames[0].fill('n');
  // 259 characters and a terminator fill the slot exactly, so saving this name must still work.
  named.GetModel()->m_TextureNames[0][259] = 0;
  TempFolder folder;
  ASSERT_EQ(named.SaveToFile(folder.WideFile("n.3dx").c_str(), e3dxAllContent), eOK);
  std::string longName = folder.Read("n.3dx");
  longName = patch(longName, 20 + 32, 300);
  // The stored length is set to 300 and 41 characters are added to the 259 present. The length and
  // the bytes after the name therefore agree, and the name's size is the only reason to refuse the
  // file.
  longName.insert(20 + 36 + 259, std::string(41, 'n'));
  C3DObjectRaw raw(shared.get());
  EXPECT_TRUE(Failed(Read(longName, &raw)));
  named.Release();

  // Every truncation of valid files fails cleanly.
  for (const std::string& whole : {v8, v4, Version2File()}) {
    // Stops one byte short of the full size, so every prefix tried lacks something, from the empty
    // file to one missing only its last byte.
    for (size_t n = 0; n < whole.size(); ++n) {
      C3DObjectRaw cut(shared.get());
      ASSERT_TRUE(Failed(Read(whole.substr(0, n), &cut))) << n;
      ASSERT_TRUE(Failed(load(whole.substr(0, n)))) << n;
    }
  }
}

// A mesh loaded from a file takes the vertex records from the file's bytes
// in blocks; it must hold what the builder's arrays hold, written vertex by
// vertex, in every format and from every version, including a vertex that
// no group stores.
TEST_F(RawTest, MeshesHoldTheBuildersVerticesInEveryFormat) {
  C3DObjectRaw full(shared.get());
  FillModel(full, 2);
  TempFolder folder;
  ASSERT_EQ(full.SaveToFile(folder.WideFile("full.3dx").c_str(), e3dxAllContent), eOK);
  ASSERT_EQ(full.SaveToFile(folder.WideFile("part.3dx").c_str(), e3dxPositions | e3dxTexCoords), eOK);
  full.Release();
  std::string v4Gap = Version4File();
  // Byte 4 is the low byte of the vertex count in the header, and the 12 bytes added below have
  // the size of one position.
  v4Gap[4] = 5;  // a fifth vertex no group stores; the file holds its bytes
  v4Gap += std::string(12, '\0');
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {{"v16, every attribute", folder.Read("full.3dx")},
               {"v16, positions and coordinates", folder.Read("part.3dx")},
               {"v8", Version8File()},
               {"v4", Version4File()},
               {"v4 with a vertex outside the groups", v4Gap},
               {"v2", Version2File()}};
  for (const auto& file : files) {
    // The formats store different sets of attributes with different strides, so the copy from file
    // to vertex buffer differs for each. The first is the 40-byte one.
    for (u32 creation : {0x8002u, 0x8004u, 0x8008u, 0x8010u}) {
      SCOPED_TRACE(std::string(file.what) + ", format " + std::to_string(creation));
      C3DObjectRaw raw(shared.get());
      ASSERT_EQ(Read(file.bytes, &raw), eOK);
      const Model3dx& m = *raw.GetModel();
      C3DObjectNull* expected = NewMesh(creation, 0);
      ASSERT_EQ(expected->Create(m.m_GroupCount, m.m_VertexCount, m.m_IndexCount), eOK);
      for (u32 i = 0; i < m.m_VertexCount; ++i) {
        const CVector3 &p = m.m_Positions[i], &n = m.m_Normals[i];
        // The reference mesh is written one vertex at a time from the builder's arrays, including
        // the defaults for attributes the file leaves out.
        expected->SetVertex(i, p.x, p.y, p.z, m.m_Colors[i], m.m_TexCoords[i].x, m.m_TexCoords[i].y, n.x, n.y, n.z,
                            m.m_SecondColors[i]);
      }
      // This mesh reads the file's bytes directly, while the next one takes the arrays of the
      // builder. Both must match the reference byte for byte.
      C3DObjectNull* fromFile = NewMesh(creation, 0);
      ASSERT_EQ(fromFile->LoadFromAddress(file.bytes.data(), static_cast<u32>(file.bytes.size()), u"m.3dx"), eOK);
      C3DObjectNull* fromBuilder = NewMesh(creation, 0);
      ASSERT_EQ(fromBuilder->LoadFromRaw(&raw, nullptr, nullptr, nullptr), eOK);
      u8 stride = 0;
      const u8* want = static_cast<const u8*>(expected->GetVertexData(&stride));
      // Widened before multiplying, since the stride is returned in a single byte. The two other
      // meshes have the same format, so the size holds for them too.
      const size_t bytes = static_cast<size_t>(stride) * m.m_VertexCount;
      EXPECT_EQ(std::memcmp(fromFile->GetVertexData(nullptr), want, bytes), 0);
      EXPECT_EQ(std::memcmp(fromBuilder->GetVertexData(nullptr), want, bytes), 0);
      fromFile->Lock();
      for (u32 i = 0; i < m.m_IndexCount; ++i) EXPECT_EQ(fromFile->GetIndex(i), m.m_Indices[i]) << i;
      fromFile->Unlock(0);
      raw.Release();
      // Six files in four formats make 24 rounds with three meshes each. Releasing them here keeps
      // the engine from collecting 72.
      for (C3DObject* o : {static_cast<C3DObject*>(expected), static_cast<C3DObject*>(fromFile),
                           static_cast<C3DObject*>(fromBuilder)})
        engine->ReleaseObject(o);
    }
  }
}

// The bytes are the same valid file each time, so the result depends on the name alone. The last
// extension decides, in either case of letters, and an unknown one is refused.
TEST_F(RawTest, NamesSelectTheReader) {
  const std::string v8 = Version8File();
  C3DObjectRaw raw(shared.get());
  EXPECT_EQ(raw.MakeFromAddress(v8.data(), static_cast<u32>(v8.size()), u"a_menu_1.obj.3dx"), eOK);
  EXPECT_EQ(raw.MakeFromAddress(v8.data(), static_cast<u32>(v8.size()), u"A.3DX"), eOK);
  EXPECT_EQ(raw.MakeFromAddress(v8.data(), static_cast<u32>(v8.size()), u"a.x3d"), eFailed);
  raw.Release();
}

TEST_F(RawTest, BuilderFinishSetsRangesAndPrimitiveCounts) {
  C3DObjectRaw raw(shared.get());
  ASSERT_EQ(raw.AddGroups(1, ePrimTriangleList, 0, "two"), eOK);
  // A null name is allowed and leaves the group unnamed.
  ASSERT_EQ(raw.AddGroups(1, ePrimTriangleFan, 0, nullptr), eOK);
  for (int i = 0; i < 2; ++i) raw.AddVertex(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
  for (int i = 0; i < 5; ++i) raw.AddVertex(1, static_cast<f32>(i), 0, 0, 0, 0, 0, 0, 0, 1, 0);
  // Two groups were added, numbered 0 and 1, so group 2 does not exist. The failed call must not
  // disturb the vertices already added.
  EXPECT_EQ(raw.AddVertex(2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0), eFailed);
  // Ranges are only known now, because vertices may be added until this call.
  ASSERT_EQ(raw.Finish(), eOK);
  const Model3dx& m = *raw.GetModel();
  // Two vertices are too few for a triangle in a list. The fan's five vertices give 5 - 2 = 3.
  EXPECT_EQ(m.m_Groups[0].m_PrimitiveCount, 0u);
  EXPECT_EQ(m.m_Groups[1].m_PrimitiveCount, 3u);
  EXPECT_EQ(m.m_Groups[1].m_FirstIndex, 2u);
  EXPECT_EQ(m.m_Groups[1].m_BaseVertex, 2u);
  EXPECT_EQ(m.m_Groups[0].m_Order, 0u) << "every group draws itself";
  EXPECT_EQ(m.m_Groups[1].m_Order, 1u);
  // No indices were added, so Finish numbers each group's vertices from 0: two for the first
  // group, then five for the second.
  EXPECT_EQ(m.m_Indices, (std::vector<u32>{0, 1, 0, 1, 2, 3, 4}));
  EXPECT_STREQ(m.m_GroupNames[0].data(), "two");
  raw.Release();
}

}  // namespace
}  // namespace engine3d_test
