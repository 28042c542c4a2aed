// The null renderer: a complete C3DEngine without a device. Meshes keep
// their vertices in the packed layout of their format and their indices in
// plain arrays, so meshes, containers and elements run headless (tests,
// tools), and a real renderer can use the same storage. Draws are counted,
// not drawn.
#pragma once

#include <vector>

#include "engine/3d/Engine3D.h"
#include "engine/3d/ObjectIndex.h"
#include "engine/3d/ObjectVertices.h"
#include "engine/3d/Shader.h"
#include "engine/3d/StencilShadow.h"
#include "engine/3d/Texture.h"

class C3DObjectIndexNull : public C3DObjectIndex {
 public:
  using C3DObjectIndex::C3DObjectIndex;

  Result Release() override;
  void* GetData(u8* elementSize) override;
  Result Create(u32 subsetCount, u32 indexCount) override;
  void SetIndex(u32 position, u32 value) override;  // positions past the table are ignored
  u32 GetIndex(u32 position) override;              // 0xFFFFFFFF past the table

 private:
  std::vector<u16> m_Indices16;
  std::vector<u32> m_Indices32;
};

// Vertices in the data model's own form (colour as the u32 ARGB, texture
// coordinates as given), the form a Direct3D vertex buffer holds as well.
class C3DObjectNull : public C3DObjectVertices<VertexCodecARGB> {
 public:
  using C3DObjectVertices::C3DObjectVertices;

  Result Release() override;
  void Render() override;
  void RenderSubset(u32 subset) override;
  void* GetVertexData(u8* stride) override;
  Result Create(u32 subsetCount, u32 vertexCount, u32 indexCount) override;
  void Lock() override;
  Result Unlock(u8 rebuild) override;
  Result BuildRenderStates() override { return eOK; }

  bool IsLocked() const { return m_bLocked; }
  u32 GetDrawCount() const { return m_DrawCount; }
  // Stage-0 texture of the subset at the last draw.
  C3DTexture* GetLastDrawnTexture() const { return m_pLastDrawnTexture; }

 private:
  std::vector<u8> m_Vertices;  // vertex count x stride, packed in the format's layout
  u32 m_Stride = 0;            // of the array made by Create; 0 before it and after Release
  bool m_bLocked = false;
  u32 m_DrawCount = 0;
  C3DTexture* m_pLastDrawnTexture = nullptr;
};

class C3DTextureNull : public C3DTexture {
 public:
  using C3DTexture::C3DTexture;
};

class C3DShaderNull : public C3DShader {
 public:
  using C3DShader::C3DShader;
};

class C3DStencilShadowNull : public C3DStencilShadow {
 public:
  using C3DStencilShadow::C3DStencilShadow;
};

class C3DEngineNull : public C3DEngine {
 public:
  explicit C3DEngineNull(SharedInfos* shared) : C3DEngine(shared) {}

  Result Load(HWND window) override;  // makes the view
  Result LightInit(u32 light) override;
  C3DObject* CreateObject(u32 creationFlags, u32 renderFlags) override;
  C3DObjectIndex* CreateObjectIndex(u32 indexCount, u32 kind) override;
  C3DTexture* CreateTexture(u32 textureFlags, u32 samplerFlags) override;
  C3DShader* CreateShader(u32 shaderFlags, u32 unused) override;
  C3DStencilShadow* CreateStencilShadow(u32 casterCount, ColorARGB shadowColor) override;

  u32 GetLightInitMask() const { return m_LightInitMask; }  // bit n: LightInit(n) ran

 private:
  u32 m_LightInitMask = 0;
};
