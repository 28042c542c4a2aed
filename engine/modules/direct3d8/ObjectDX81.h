// C3DObjectDX81: the Direct3D layer of a mesh. Vertices live in a vertex
// buffer in system memory in the one layout of their format
// (VertexLayout.h), which is the flexible vertex format's own; the shared
// vertex layer reads and writes them through the buffer while it is
// locked. The render states are recorded once in a state block (at the
// commit and after every device reset) and applied before a draw. Made by
// C3DEngineDX81::CreateObject, owned by the engine's mesh list.
#pragma once

#include "engine/3d/ObjectVertices.h"
#include "engine/modules/direct3d8/D3D8Local.h"

class C3DObjectIndexDX81;

class C3DObjectDX81 : public C3DObjectVertices<VertexCodecARGB> {
 public:
  C3DObjectDX81(SharedInfos* shared, C3DEngine* engine, u32 creationFlags, u32 renderFlags);
  ~C3DObjectDX81() override;

  Result Init() override;
  Result Release() override;
  void Render() override;
  void RenderSubset(u32 subset) override;
  void RenderGeometry() override;
  void RenderSubsetGeometry(u32 subset) override;
  void BeginSubset(u32 subset) override;
  // Arguments: (ignored, first vertex, primitive count, primitive type, cull mode).
  void RenderRange(u32 subset, u32 firstVertex, u32 primitiveCount, i32 primitiveType, i32 cullMode) override;
  void EndSubset(u32) override {}
  Result Create(u32 subsetCount, u32 vertexCount, u32 indexCount) override;
  void Lock() override;
  Result Unlock(u8 rebuild) override;
  Result BuildRenderStates() override;
  void ApplyRenderStates() override;
  Result OnDeviceReset() override { return BuildRenderStates(); }
  Result OnDeviceLost() override;

  u32 GetStateBlock() const { return m_StateBlock; }
  // The result of the last draw RenderSubset or RenderRange made.
  Result GetLastDrawResult() const { return m_LastDraw; }

 protected:
  IDirect3DDevice8* Device() const;
  C3DObjectIndexDX81* IndexDX81() const;
  // The states that follow the engine switches, set at every draw.
  void SetDrawStates(bool depthTest, bool pointSize);
  // The view's pass (the base ApplyTransform), world transform, stream,
  // vertex format, no pixel shader.
  void SetGeometry();
  // Textures and material of the subset whose slots draw record r.
  void SetSubsetStates(u32 slots);
  HRESULT DrawRecord(const SubsetRecord& r);
  void ReleaseBuffer();
  void DeleteStateBlock();

  IDirect3DVertexBuffer8* m_pBuffer = nullptr;  // D3DPOOL_SYSTEMMEM
  u32 m_Stride;
  u32 m_Fvf;
  u32 m_Usage = 0;
  u32 m_StateBlock = 0;
  Result m_LastDraw = eOK;
};

class C3DObjectDX81ColorTex : public C3DObjectDX81 {  // creation flag 0x10, 24 bytes, screen space
 public:
  using C3DObjectDX81::C3DObjectDX81;
};

class C3DObjectDX81Color : public C3DObjectDX81 {  // creation flag 8, 16 bytes, point sprites
 public:
  using C3DObjectDX81::C3DObjectDX81;
};

class C3DObjectDX81NormalTex2 : public C3DObjectDX81 {  // creation flag 4, 48 bytes
 public:
  using C3DObjectDX81::C3DObjectDX81;
};

class C3DObjectDX81NormalTex : public C3DObjectDX81 {  // creation flag 2, 40 bytes
 public:
  using C3DObjectDX81::C3DObjectDX81;
};

// The flexible vertex format of a mesh format; 0 for none.
u32 FvfOf(EVertexFormat format);
// The Direct3D primitive type of a subset's primitive type (0 .. 5).
D3DPRIMITIVETYPE PrimitiveOf(u32 primitiveType);
