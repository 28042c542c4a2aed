// C3DObjectRaw: the model builder, the neutral in-memory form of a model.
// It reads ".3dx" files (versions 2, 4, 8 and 16), imports 3DS and Wavefront
// OBJ files, can be filled group by group and vertex by vertex, and writes
// ".3dx" version 16. Meshes load from it (C3DObject::LoadFromRaw) and save
// through it. The owner calls Release before deleting it.
#pragma once

#include <array>
#include <vector>

#include "engine/3d/ObjectTypes.h"
#include "engine/3d/VertexLayout.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectBase.h"
#include "engine/core/Packer.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class CDataStream;

// Content flags of a ".3dx" file: which attributes it stores.
enum : u32 {
  e3dxPositions = 0x10000,
  e3dxNormals = 0x20000,
  e3dxColors = 0x40000,
  e3dxSecondColors = 0x80000,
  e3dxTexCoords = 0x100000,
  e3dxMaterials = 0x400000,
  e3dxTextureNames = 0x800000,
  e3dxTextureFlags = 0x1000000,
  e3dxSamplerFlags = 0x2000000,
  e3dxAllContent = 0x3DF0000,
};

inline constexpr u32 kRawNameSize = 260;  // bytes of a group or texture name slot
using RawName = std::array<char, kRawNameSize>;

struct Model3dx {
  u32 m_IndexCount = 0;
  u32 m_VertexCount = 0;
  u32 m_GroupCount = 0;
  CMatrix m_Matrix = {};          // identity at Create; not read by the loaders
  u32 m_IndexSize = 0;            // 1: u16 indices in files; else u32
  std::vector<u32> m_Indices;     // relative to the group's base vertex
  std::vector<CVector3> m_Positions;
  std::vector<ColorARGB> m_Colors;
  std::vector<ColorARGB> m_SecondColors;  // the mesh's specular colours
  std::vector<CVector2> m_TexCoords;
  std::vector<CVector3> m_Normals;
  std::vector<SubsetRecord> m_Groups;
  std::vector<SubsetMaterial> m_Materials;
  std::vector<RawName> m_GroupNames;
  std::vector<RawName> m_TextureNames;   // stage-0 texture file names; empty = none
  std::vector<u32> m_TextureFlags;
  std::vector<u32> m_SamplerFlags;
};

// The vertices of a ".3dx" that a mesh takes straight from the file's bytes
// (C3DObject's loaders): the layout of the file's vertex records and one
// block of records per run of vertices. Filled by a read while the builder
// is given the table; the blocks point into the caller's memory block or
// into bytes, which then hold the file.
struct VertexTable3dx {
  struct Block {
    u32 m_First;        // vertex number of the first record
    u32 m_Count;        // records
    const u8* m_pData;  // the first record
  };
  bool m_bFilled = false;   // the last read left the vertices here
  VertexLayout m_Layout{};  // of the file's records, in the data model's form
  std::vector<Block> m_Blocks;
  std::vector<u8> m_Bytes;  // the file, when it came through a stream
};

class C3DObjectRaw : public CObjectBase {
 public:
  explicit C3DObjectRaw(SharedInfos* shared) : m_pSharedInfos(shared) {}
  ~C3DObjectRaw() override;

  virtual Result Create(u32 groupCount, u32 vertexCount, u32 indexCount);
  virtual Result Release();
  virtual Result MakeFromAddress(const void* data, u32 size, const char16_t* name);
  virtual Result LoadFromPacker(PackerEntry* entry);
  virtual Result LoadFromFile(const char16_t* path);
  virtual Result SaveToFile(const char16_t* path, u32 contentFlags);
  virtual Result AppendGroup(u32 group, const C3DObjectRaw* other);
  virtual Result AddGroups(u32 count, u32 primitiveType, u32 cullMode, const char* groupName);
  virtual Result AddVertex(u32 group, f32 x, f32 y, f32 z, ColorARGB color, f32 u, f32 v, f32 nx,
                           f32 ny, f32 nz, ColorARGB secondColor);
  virtual Result SetGroupTexture(u32 group, const char* textureName, u32 textureFlags,
                                 u32 samplerFlags);
  virtual Result Finish();

  // Reads a ".3dx" of at most available bytes from the stream's position.
  // The whole model is checked before it is accepted: counts against the
  // bytes, every group's ranges against the totals, every index value
  // against the vertices. A refused file leaves the builder empty.
  Result Read3dx(CDataStream* stream, u32 available);
  // The same from a block of memory (MakeFromAddress reads its block in
  // place); swap: the words are big-endian.
  Result Read3dxBlock(const u8* data, size_t size, bool swap);
  Result Write3dx(CDataStream* stream, u32 contentFlags);

  // Importers of authoring formats: one group per material, triangle
  // lists, de-duplicated vertices. A refused file leaves the builder as it
  // was.
  Result Import3ds(const char16_t* path);
  Result ImportObj(const char16_t* path);

  // Whether the record is safe to turn into a mesh: array sizes match the
  // counts (the vertex arrays are empty while a table holds the vertices,
  // whose blocks stay inside the count), group ranges and index values stay
  // inside the arrays.
  bool IsConsistent() const;

  // While a table is given, a ".3dx" read of little-endian words leaves the
  // builder's vertex arrays empty and the vertices in the table, for a mesh
  // to take in blocks; other reads fill the arrays and mark the table empty.
  // The table is not owned and must outlive the reads.
  void SetVertexTable(VertexTable3dx* table) { m_pVertexTable = table; }
  // The table holding the vertices of the last read; null when the arrays do.
  const VertexTable3dx* GetVertexTable() const {
    return m_pVertexTable && m_pVertexTable->m_bFilled ? m_pVertexTable : nullptr;
  }

  Model3dx* GetModel() const { return m_pModel; }

 private:
  SharedInfos* m_pSharedInfos;
  Model3dx* m_pModel = nullptr;  // null until Create
  VertexTable3dx* m_pVertexTable = nullptr;  // see SetVertexTable
};
