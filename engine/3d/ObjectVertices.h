// C3DObjectVertices: the layer of a mesh that reads and writes its vertices
// in the one layout of its format (VertexLayout.h): the whole vertex, a run
// of vertices in a block, each of the six fields, and the vertex read back.
// Shared by the null renderer and the renderer modules; the codec gives the
// memory form of the colour and the texture coordinates. The renderer layer derived from it owns the
// array (or lends a locked buffer) and points m_pVertexData at it, null when
// there is none. Fields a format lacks, vertices past the array and a mesh
// without an array are ignored by the setters and read as zero.
#pragma once

#include <cstring>

#include "engine/3d/ObjectPrivate.h"
#include "engine/3d/VertexLayout.h"

template <class Codec>
class C3DObjectVertices : public C3DObjectPrivate {
 public:
  C3DObjectVertices(SharedInfos* shared, C3DEngine* engine, u32 creationFlags, u32 renderFlags)
      : C3DObjectPrivate(shared, engine, creationFlags, renderFlags), m_Layout(VertexLayoutOf(GetFormat())) {}

  // Writes every field of vertex i that the format has; the 48-byte format
  // gets (u, v) in both texture-coordinate sets.
  void SetVertex(u32 i, f32 x, f32 y, f32 z, ColorARGB color, f32 u, f32 v, f32 nx, f32 ny, f32 nz,
                 ColorARGB specular) override {
    u8* vertex = Field(i, 0);
    if (!vertex) return;
    const f32 p[3] = {x, y, z}, n[3] = {nx, ny, nz};
    const CVector2 uv = {u, v};
    std::memcpy(vertex + m_Layout.position, p, 12);
    Codec::StoreColor(vertex + m_Layout.color, color);
    if (m_Layout.normal >= 0) std::memcpy(vertex + m_Layout.normal, n, 12);
    if (m_Layout.specular >= 0) std::memcpy(vertex + m_Layout.specular, &specular, 4);
    if (m_Layout.uv0 >= 0) Codec::StoreUV(vertex + m_Layout.uv0, uv);
    if (m_Layout.uv1 >= 0) Codec::StoreUV(vertex + m_Layout.uv1, uv);
  }
  void SetVertexPosition(u32 i, const CVector3* p) override {
    if (u8* f = Field(i, m_Layout.position)) std::memcpy(f, &p->x, 12);
  }
  void SetVertexNormal(u32 i, const CVector3* n) override {
    if (u8* f = Field(i, m_Layout.normal)) std::memcpy(f, &n->x, 12);
  }
  void SetVertexUV0(u32 i, const CVector2* uv) override {
    if (u8* f = Field(i, m_Layout.uv0)) Codec::StoreUV(f, *uv);
  }
  void SetVertexUV1(u32 i, const CVector2* uv) override {
    if (u8* f = Field(i, m_Layout.uv1)) Codec::StoreUV(f, *uv);
  }
  void SetVertexColor(u32 i, ColorARGB color) override {
    if (u8* f = Field(i, m_Layout.color)) Codec::StoreColor(f, color);
  }
  void SetVertexSpecular(u32 i, ColorARGB specular) override {
    if (u8* f = Field(i, m_Layout.specular)) std::memcpy(f, &specular, 4);
  }

  // The run is copied into the array in the data model's form, then each
  // vertex's colour and texture coordinates are turned into the codec's
  // form in place.
  void SetVertices(u32 first, u32 count, const VertexSource& from) override {
    u8* to = Field(first, 0);
    if (!to) return;
    if (count > m_VertexCount - first) count = m_VertexCount - first;
    CopyVertexFields(to, m_Layout, from, count);
    if constexpr (!Codec::kDataModelForm) {
      for (u32 i = 0; i < count; ++i, to += m_Layout.stride) {
        Codec::StoreColor(to + m_Layout.color, VertexCodecARGB::LoadColor(to + m_Layout.color));
        if (m_Layout.uv0 >= 0) Codec::StoreUV(to + m_Layout.uv0, VertexCodecARGB::LoadUV(to + m_Layout.uv0));
        if (m_Layout.uv1 >= 0) Codec::StoreUV(to + m_Layout.uv1, VertexCodecARGB::LoadUV(to + m_Layout.uv1));
      }
    }
  }

  // Null outputs are skipped.
  void GetVertex(u32 i, CVector3* position, ColorARGB* color, CVector2* uv0, CVector3* normal,
                 ColorARGB* specular) override {
    if (position) GetVertexPosition(position, i);
    if (color) *color = GetVertexColor(i);
    if (uv0) GetVertexUV0(uv0, i);
    if (normal) GetVertexNormal(normal, i);
    if (specular) *specular = GetVertexSpecular(i);
  }
  CVector3* GetVertexPosition(CVector3* out, u32 i) override {
    return LoadVector(out, Field(i, m_Layout.position));
  }
  CVector3* GetVertexNormal(CVector3* out, u32 i) override {
    return LoadVector(out, Field(i, m_Layout.normal));
  }
  CVector2* GetVertexUV0(CVector2* out, u32 i) override {
    const u8* f = Field(i, m_Layout.uv0);
    *out = f ? Codec::LoadUV(f) : CVector2{0, 0};
    return out;
  }
  CVector2* GetVertexUV1(CVector2* out, u32 i) override {
    const u8* f = Field(i, m_Layout.uv1);
    *out = f ? Codec::LoadUV(f) : CVector2{0, 0};
    return out;
  }
  ColorARGB GetVertexColor(u32 i) override {
    const u8* f = Field(i, m_Layout.color);
    return f ? Codec::LoadColor(f) : 0;
  }
  ColorARGB GetVertexSpecular(u32 i) override {
    ColorARGB c = 0;
    if (const u8* f = Field(i, m_Layout.specular)) std::memcpy(&c, f, 4);
    return c;
  }

 protected:
  // Address of a field of vertex i; null when the format lacks the field
  // (offset < 0), the mesh has no array, or i is past it.
  u8* Field(u32 i, i32 offset) const {
    if (offset < 0 || !m_pVertexData || i >= m_VertexCount) return nullptr;
    return m_pVertexData + static_cast<size_t>(i) * m_Layout.stride + static_cast<size_t>(offset);
  }

  const VertexLayout m_Layout;  // of the mesh's format, fixed at construction
  u8* m_pVertexData = nullptr;  // vertex count x stride bytes, given by the renderer layer

 private:
  static CVector3* LoadVector(CVector3* out, const u8* field) {
    if (field) {
      std::memcpy(&out->x, field, 12);
    } else {
      out->Set(0, 0, 0);
    }
    return out;
  }
};
