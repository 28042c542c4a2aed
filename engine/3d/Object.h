// C3DObject: the mesh through which every visible thing is drawn. It holds a
// vertex array in one of four formats, an index table with its subsets, two
// texture stages and a material per subset, a colour, a point size and a
// world matrix. Abstract: C3DObjectPrivate adds the renderer-independent
// work and each renderer the vertex buffer and the drawing. Made only by
// C3DEngine::CreateObject and given back with C3DEngine::ReleaseObject.
#pragma once

#include "engine/3d/ObjectTypes.h"
#include "engine/3d/Transform.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Packer.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class C3DEngine;
class C3DObjectIndex;
class C3DObjectRaw;
class C3DTexture;
struct VertexSource;

class C3DObject : public C3DTransform {
 public:
  C3DObject(SharedInfos* shared, C3DEngine* engine, u32 creationFlags, u32 renderFlags);
  ~C3DObject() override;  // frees the texture table, the material table and the name

  virtual Result Init();
  virtual Result Release();
  virtual void Render() {}
  virtual void RenderSubset(u32) {}
  virtual u32 SetTexture(C3DTexture* texture, u32 stage);
  virtual void SetSubsetTexture(C3DTexture*, u32, u32) {}
  virtual ColorARGB SetAlpha(u32 alpha);
  virtual void SetColor(ColorARGB color);
  virtual void ApplyTransform();
  virtual void RenderGeometry() {}
  virtual void RenderSubsetGeometry(u32) {}
  virtual void BeginSubset(u32) {}
  virtual void RenderRange(u32, u32, u32, i32, i32) {}
  virtual void EndSubset(u32) {}
  virtual void* GetIndexData(u8* elementSize);
  virtual void* GetVertexData(u8* stride);
  virtual Result Create(u32 subsetCount, u32 vertexCount, u32 indexCount);
  virtual void Lock();
  virtual void SetIndex(u32 position, u32 value);
  virtual u32 GetIndex(u32 position);
  virtual void SetVertex(u32, f32, f32, f32, ColorARGB, f32, f32, f32, f32, f32, ColorARGB) {}
  virtual void SetVertexPosition(u32, const CVector3*) {}
  virtual void SetVertexUV0(u32, const CVector2*) {}
  virtual void SetVertexUV1(u32, const CVector2*) {}
  virtual void SetVertexNormal(u32, const CVector3*) {}
  virtual void SetVertexColor(u32, ColorARGB) {}
  virtual void SetVertexSpecular(u32, ColorARGB) {}
  // Writes count vertices from first on from a run in the data model's
  // form (VertexLayout.h), each as SetVertex writes a whole vertex; those
  // past the array are ignored. The base writes them one by one through
  // SetVertex; the renderers' vertex layer copies them in blocks.
  virtual void SetVertices(u32 first, u32 count, const VertexSource& from);
  virtual void GetVertex(u32, CVector3*, ColorARGB*, CVector2*, CVector3*, ColorARGB*) {}
  virtual CVector3* GetVertexPosition(CVector3* out, u32 i);
  virtual CVector2* GetVertexUV0(CVector2* out, u32 i);
  virtual CVector2* GetVertexUV1(CVector2* out, u32 i);
  virtual CVector3* GetVertexNormal(CVector3* out, u32 i);
  virtual ColorARGB GetVertexColor(u32) { return 0; }
  virtual ColorARGB GetVertexSpecular(u32) { return 0; }
  virtual void GetSubset(u32 subset, SubsetRecord* out);
  virtual void GetSubsetFields(u32 subset, u32* baseVertex, u32* vertexCount, u32* firstIndex,
                               u32* indexCount, u32* primitiveCount, u32* primitiveType,
                               u32* cullMode, u32* order);
  virtual Result Unlock(u8 rebuild);
  virtual u32 SetPrimitiveType(u32 type);
  virtual void SetSubsetPrimitiveType(u32 subset, u32 type);
  virtual u32 GetSubsetPrimitiveType(u32 subset);
  virtual u32 SetCullMode(u32 mode);
  virtual void SetSubsetCullMode(u32 subset, u32 mode);
  virtual u32 GetSubsetCullMode(u32 subset);
  virtual void ComputeFaceNormals() {}
  virtual void ComputeSmoothNormals() {}
  virtual void SetPointSize(f32 scale);
  virtual Result MakeTextureFromAddress(u32, u32, const void*, u32, u32, const char16_t*);
  virtual Result MakeOneTextureFromAddress(u32, u32, const void*, u32, u32, u32, const char16_t*);
  virtual Result LoadTextureFromPacker(u32, u32, const PackerEntry*, u32);
  virtual Result LoadOneTextureFromPacker(u32, u32, const PackerEntry*, u32, u32);
  virtual Result LoadTextureFromFile(u32, u32, const char16_t*, u32);
  virtual Result LoadOneTextureFromFile(u32, u32, const char16_t*, u32, u32);
  virtual Result SaveTextureToFile(const char16_t*) { return eFailed; }
  virtual C3DTexture* GetSubsetTexture(u32, u32) { return nullptr; }
  virtual Result ReleaseTextures(u32) { return eOK; }
  virtual Result ReleaseSubsetTexture(u32, u32) { return eOK; }
  virtual Result LoadFromAddress(const void* data, u32 size, const char16_t* name);
  virtual Result LoadFromAddressEx(const void* data, u32 size, const char16_t* name,
                                   PackerLookup archive);
  virtual Result LoadFromPacker(PackerEntry* entry);
  virtual Result LoadFromPackerEx(PackerEntry* entry, StaticLookup builtIn);
  virtual Result LoadFromFile(const char16_t* path, const char16_t* textureFolder);
  virtual Result LoadFromFileEx(const char16_t* path, const char16_t* textureFolder,
                                StaticLookup builtIn, PackerLookup archive);
  virtual Result SaveToFile(const char16_t* path, u32 fileFlags);
  virtual Result LoadFromRaw(C3DObjectRaw* raw, StaticLookup builtIn, PackerLookup archive,
                             const char16_t* textureFolder);
  virtual Result SaveToRaw(C3DObjectRaw* raw, u32 fileFlags);
  // Replaces the geometry by built-in shape type (EPrimitiveShape) from its
  // parameter block (Primitives.h), which some shapes write back to.
  virtual Result CreatePrimitive(u32, void*) { return eFailed; }
  virtual Result Merge(C3DObject**, u32, const char16_t*) { return eFailed; }
  virtual Result CreateNormalsLines(C3DObject**, u32, f32, ColorARGB) { return eFailed; }
  virtual Result BuildRenderStates() { return eFailed; }
  virtual void ApplyRenderStates() {}
  virtual Result GetBoundingBox(CVector3* min, CVector3* max, u8 transformed);
  virtual Result GetSubsetBoundingBox(u32 subset, CVector3* min, CVector3* max, u8 transformed);
  virtual Result GetUV0Bounds(CVector2* min, CVector2* max);
  virtual Result GetSubsetUV0Bounds(u32 subset, CVector2* min, CVector2* max);
  virtual Result GetUV1Bounds(CVector2* min, CVector2* max);
  virtual Result GetSubsetUV1Bounds(u32 subset, CVector2* min, CVector2* max);
  virtual f32 Pick(const CVector3* p0, const CVector3* p1, u32 cachedTriangle[3]);
  virtual Result OnDeviceReset() { return eOK; }
  virtual Result OnDeviceLost() { return eOK; }

  // Index filling through the current index table.
  u32 FillIndicesIdentity();
  u32 SetIndexRun(u32 start, u32 count);
  void SetSubset(u32 subset, u32 baseVertex, u32 vertexCount, u32 firstIndex, u32 indexCount,
                 u32 primitiveCount, u32 primitiveType, u32 cullMode, u32 order);

  ColorARGB GetColor() const { return m_Color; }
  u32 GetVertexCount() const { return m_VertexCount; }
  u32 GetSubsetCount() const { return m_SubsetCount; }
  const char16_t* GetName() const { return m_pName; }
  u32 GetCreationFlags() const { return m_CreationFlags; }
  u32 GetRenderFlags() const { return m_RenderFlags; }
  void SetRenderFlags(u32 flags) { m_RenderFlags = flags; }
  EVertexFormat GetFormat() const { return VertexFormatOf(m_CreationFlags); }
  C3DObjectIndex* GetIndexTable() const { return m_pIndex; }
  SubsetMaterial* GetMaterial(u32 subset);  // null outside the table
  f32 GetPointSize() const { return m_PointSize; }
  C3DEngine* GetEngine() const { return m_pEngine; }
  // The record drawn for subset i (through its order field); null when
  // either number is outside the table.
  const SubsetRecord* GetOrderedSubset(u32 subset);

 protected:
  // Replaces the stored name by a copy (null clears it); false when out of memory.
  bool StoreName(const char16_t* name);
  // Gives back the texture of every filled slot and clears the slots.
  void ReleaseSlotTextures();

  C3DEngine* m_pEngine;              // the engine that made this mesh
  ColorARGB m_Color = 0xFFFFFFFFu;   // constant colour and texture factor
  u32 m_VertexCount = 0;
  u32 m_SubsetCount = 0;
  char16_t* m_pName = nullptr;       // model file the mesh came from; owned
  u32 m_CreationFlags;               // ObjectCreationFlags
  u32 m_RenderFlags;                 // ObjectRenderFlags
  C3DObjectIndex* m_pOwnIndex = nullptr;  // the table this mesh created and releases
  C3DObjectIndex* m_pIndex = nullptr;     // the table every index operation uses
  C3DTexture** m_ppTextures = nullptr;    // 2 x subset count; slot subset x 2 + stage
  SubsetMaterial* m_pMaterials = nullptr; // subset count
  f32 m_PointSize = 0.0f;
};
