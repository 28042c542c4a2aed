// C3DObjectGL: the OpenGL layer of a mesh. Vertices live in ordinary memory
// in the layout of one of four formats (colours as the bytes R, G, B, A,
// every v stored as 1 - v); a static mesh draws one display list per subset,
// compiled at each commit, a dynamic one draws from client arrays. Made by
// C3DEngineGL::CreateObject, owned by the engine's mesh list.
#pragma once

#include "engine/modules/opengl/GLLocal.h"

#include "engine/3d/ObjectPrivate.h"

class C3DObjectIndexGL;
struct GLDeviceInfos;

// Byte offsets of the fields of one vertex format; -1 where it has none.
struct GLVertexLayout {
  u32 stride;
  i32 position, normal, color, specular, uv0, uv1;
};
GLVertexLayout GLLayoutOf(EVertexFormat format);

class C3DObjectGL : public C3DObjectPrivate {
 public:
  C3DObjectGL(SharedInfos* shared, C3DEngine* engine, u32 creationFlags, u32 renderFlags);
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
  void SetVertex(u32 i, f32 x, f32 y, f32 z, ColorARGB color, f32 u, f32 v, f32 nx, f32 ny, f32 nz,
                 ColorARGB specular) override;
  void SetVertexPosition(u32 i, const CVector3* p) override;
  void SetVertexUV0(u32 i, const CVector2* uv) override;
  void SetVertexUV1(u32 i, const CVector2* uv) override;
  void SetVertexNormal(u32 i, const CVector3* n) override;
  void SetVertexColor(u32 i, ColorARGB color) override;
  void SetVertexSpecular(u32 i, ColorARGB specular) override;
  void GetVertex(u32 i, CVector3* position, ColorARGB* color, CVector2* uv0, CVector3* normal,
                 ColorARGB* specular) override;
  CVector3* GetVertexPosition(CVector3* out, u32 i) override;
  CVector2* GetVertexUV0(CVector2* out, u32 i) override;
  CVector2* GetVertexUV1(CVector2* out, u32 i) override;
  CVector3* GetVertexNormal(CVector3* out, u32 i) override;
  ColorARGB GetVertexColor(u32 i) override;
  ColorARGB GetVertexSpecular(u32 i) override;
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
  u8* Field(u32 i, i32 offset) const;  // null when absent or past the array
  void ApplyCullMode(const SubsetRecord& r) const;
  void TexturingOff() const;
  void ApplyTextures(u32 subset);
  // Step 4 of a draw: the subset's list, or the arrays and its indices.
  void DrawGeometry(u32 subset, const SubsetRecord& r);
  void CompileLists();

  GLVertexLayout m_Layout;
  u8* m_pVertices = nullptr;  // vertex count x stride bytes, owned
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
