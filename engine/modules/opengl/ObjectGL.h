// C3DObjectGL: the OpenGL layer of a mesh. Vertices live in ordinary memory
// in the layout of one of four formats (VertexLayout.h), in the form GL reads
// (GLVertexCodec); a static mesh draws one display list per subset,
// compiled at each commit, a dynamic one draws from client arrays. Made by
// C3DEngineGL::CreateObject, owned by the engine's mesh list.
#pragma once

#include <cstring>

#include "engine/modules/opengl/GLLocal.h"

#include "engine/3d/ObjectVertices.h"

class C3DObjectIndexGL;
class CGLStateCache;
struct GLDeviceInfos;

// The memory form of the colour and the texture coordinates in a GL mesh:
// colours as the bytes R, G, B, A, which GL reads as four unsigned bytes;
// every v stored as 1 - v, since texture rows are uploaded in the order the
// image holds them.
struct GLVertexCodec {
  static constexpr bool kDataModelForm = false;
  static void StoreColor(u8* field, ColorARGB c) {
    field[0] = static_cast<u8>(c >> 16);
    field[1] = static_cast<u8>(c >> 8);
    field[2] = static_cast<u8>(c);
    field[3] = static_cast<u8>(c >> 24);
  }
  static ColorARGB LoadColor(const u8* field) {
    return (static_cast<u32>(field[3]) << 24) | (static_cast<u32>(field[0]) << 16) |
           (static_cast<u32>(field[1]) << 8) | field[2];
  }
  static void StoreUV(u8* field, const CVector2& uv) {
    const f32 v[2] = {uv.x, 1.0f - uv.y};
    std::memcpy(field, v, 8);
  }
  static CVector2 LoadUV(const u8* field) {
    f32 v[2];
    std::memcpy(v, field, 8);
    return {v[0], 1.0f - v[1]};
  }
};

class C3DObjectGL : public C3DObjectVertices<GLVertexCodec> {
 public:
  using C3DObjectVertices::C3DObjectVertices;
  ~C3DObjectGL() override;

  Result Release() override;
  void Render() override;
  void RenderSubset(u32 subset) override;
  void ApplyTransform() override;
  void RenderGeometry() override;
  void RenderSubsetGeometry(u32 subset) override;
  void BeginSubset(u32 subset) override;
  void RenderRange(u32 subset, u32, u32, i32, i32) override;
  void EndSubset(u32 subset) override;
  void* GetVertexData(u8* stride) override;
  Result Create(u32 subsetCount, u32 vertexCount, u32 indexCount) override;
  Result Unlock(u8 rebuild) override;
  Result BuildRenderStates() override;
  void ApplyRenderStates() override { BuildRenderStates(); }

  // Operations of the GL layer.
  virtual void PopMatrix();
  virtual void RestoreDefaultStates();
  virtual void DrawSubsetImmediate(const SubsetRecord* record);
  virtual void SetVertexArray(u32 first);
  virtual void SetTexCoordArray(u32 first);
  virtual void SetNormalArray(u32 first);
  virtual void SetColorArray(u32 first);

 protected:
  C3DObjectIndexGL* IndexGL() const;
  GLDeviceInfos* Device() const;
  // The device's state cache, through which every render state is set.
  CGLStateCache& States() const;
  void ApplyCullMode(const SubsetRecord& r) const;
  // The stages ApplyTextures gives a texture for this subset: bit 0, bit 1.
  u32 TexturedStages(u32 subset);
  // Texturing off on units 0 and 1, except the units in keep, which the
  // textures of the draw take next: the unit ends textured as it would
  // after switching it off and applying the texture, without the switch.
  void TexturingOff(u32 keep) const;
  void ApplyTextures(u32 subset);
  // Step 4 of a draw: the subset's list, or the arrays and its indices.
  void DrawGeometry(u32 subset, const SubsetRecord& r);
  void CompileLists();
  // Frees the array m_pVertexData points at: a GL mesh owns its vertices.
  void FreeVertices();
};

class C3DObjectGLColorTex : public C3DObjectGL {  // creation flag 0x10, 24 bytes
 public:
  using C3DObjectGL::C3DObjectGL;
};

class C3DObjectGLColor : public C3DObjectGL {  // creation flag 8, 16 bytes, point sprites
 public:
  using C3DObjectGL::C3DObjectGL;
};

class C3DObjectGLNormalTex2 : public C3DObjectGL {  // creation flag 4, 48 bytes
 public:
  using C3DObjectGL::C3DObjectGL;
};

class C3DObjectGLNormalTex : public C3DObjectGL {  // creation flag 2, 40 bytes
 public:
  using C3DObjectGL::C3DObjectGL;
};
