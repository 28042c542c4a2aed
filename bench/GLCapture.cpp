/*
 * Takes an engine frame down as vertices and draws, then replays it with plain GL calls.
 * CaptureFrame points a global at the caller's capture while the draw callback runs, and the
 * meshes made by the capture engine test that global as they draw. Each mesh notes its depth
 * states in ApplyTransform and appends its subsets in PopMatrix, so a draw has to pass through
 * both in that order. DrawCaptured needs no engine object, only the stored arrays and texture
 * names.
 */
#include "bench/GLCapture.h"

#include <cstring>
#include <new>

#include "engine/modules/opengl/EngineGL.h"
#include "engine/modules/opengl/ObjectGL.h"
#include "engine/modules/opengl/ObjectIndexGL.h"
#include "engine/modules/opengl/TextureGL.h"

namespace {

GLCapture* g_pCapture = nullptr;  // set while an engine frame is captured

// A GL screen mesh that, while a capture runs, records what each of its
// draws hands to GL: the depth states once they are applied, everything
// else just before the matrix is popped.
class CCaptureObjectGL : public C3DObjectGL {
 public:
  using C3DObjectGL::C3DObjectGL;
  // m_Drawn is set before the base class draws, because PopMatrix reads it to know which subsets
  // to record and then resets it.
  void Render() override {
    m_Drawn = kAllSubsets;
    C3DObjectGL::Render();
  }
  void RenderSubset(u32 subset) override {
    m_Drawn = subset;
    C3DObjectGL::RenderSubset(subset);
  }
  void ApplyTransform() override {
    C3DObjectGL::ApplyTransform();
    if (!g_pCapture) return;
    m_Depth.depthTest = glIsEnabled(GL_DEPTH_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &m_Depth.depthMask);
    glGetIntegerv(GL_DEPTH_FUNC, &m_Depth.depthFunc);
  }
  void PopMatrix() override {
    // A pop without a preceding Render or RenderSubset records nothing. The base pop comes last,
    // so that Record still reads this mesh's modelview matrix.
    if (g_pCapture && m_Drawn != kNone) Record();
    m_Drawn = kNone;
    C3DObjectGL::PopMatrix();
  }

 private:
  static constexpr u32 kAllSubsets = 0xFFFFFFFEu, kNone = 0xFFFFFFFFu;

  void Record() {
    BareDraw d{};
    glGetFloatv(GL_PROJECTION_MATRIX, d.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, d.modelview);
    BareState& st = d.state;
    // The whole struct is copied, so this comes before the other fields are read or it would wipe
    // them. The cull fields are filled per subset.
    st = m_Depth;
    st.blend = glIsEnabled(GL_BLEND);
    st.alphaTest = glIsEnabled(GL_ALPHA_TEST);
    st.fog = glIsEnabled(GL_FOG);
    st.lighting = glIsEnabled(GL_LIGHTING);
    glGetIntegerv(GL_BLEND_SRC_RGB, &st.blendSrc);
    glGetIntegerv(GL_BLEND_DST_RGB, &st.blendDst);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &st.alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &st.alphaRef);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &st.texEnv);
    // A half-open range: subset 3 alone gives 3 to 4, a whole mesh of five subsets 0 to 5.
    const u32 first = m_Drawn == kAllSubsets ? 0 : m_Drawn;
    const u32 last = m_Drawn == kAllSubsets ? m_SubsetCount : m_Drawn + 1;
    for (u32 i = first; i < last; ++i) RecordSubset(i, d);
  }

  // The draw is taken by value, so what one subset fills in does not reach the next.
  void RecordSubset(u32 subset, BareDraw d) {
    // The order number of own selects the texture and the compiled list, while r gives the
    // primitives, index range and cull mode.
    const SubsetRecord* own = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
    const SubsetRecord* r = GetOrderedSubset(subset);
    C3DObjectIndexGL* table = IndexGL();
    u32 count = 0;
    if (!own || !r || !table || !m_pVertexData || !PrimitiveDraw(r->m_PrimitiveType, r->m_PrimitiveCount, &d.mode, &count))
      return;
    d.state.cull = r->m_CullMode != 0;
    d.state.frontFace = r->m_CullMode == 2 ? GL_CCW : GL_CW;
    const C3DTexture* t = (m_RenderFlags & eRenderTexture0) ? GetSubsetTexture(own->m_Order, 0) : nullptr;
    d.texture = t ? static_cast<const C3DTextureGL*>(t)->GetTextureName() : 0;
    // A compiled list holds the vertex colours; arrays take the constant one.
    const bool constant = (m_RenderFlags & eRenderConstantColor) && !table->GetList(own->m_Order);
    // Reorders 0xAARRGGBB into RGBA bytes: 0x80FF4020 becomes FF, 40, 20, 80.
    const u8 colour[4] = {u8(m_Color >> 16), u8(m_Color >> 8), u8(m_Color), u8(m_Color >> 24)};
    d.first = static_cast<GLint>(g_pCapture->vertices.size());
    for (u32 k = 0; k < count; ++k) {
      // Indices are resolved here, so the replay needs no index buffer and shared vertices are
      // stored repeatedly. With first index 6, base vertex 100 and k 2, entry 8 is read; if it
      // holds 5, vertex 105 is copied.
      const u32 v = table->IndexAt(r->m_FirstIndex + k) + r->m_BaseVertex;
      BareVertex out{};
      std::memcpy(&out.x, Field(v, m_Layout.position), 12);
      std::memcpy(out.rgba, constant ? colour : Field(v, m_Layout.color), 4);
      std::memcpy(&out.u, Field(v, m_Layout.uv0), 8);
      g_pCapture->vertices.push_back(out);
    }
    d.count = static_cast<GLsizei>(count);
    g_pCapture->draws.push_back(d);
  }

  u32 m_Drawn = kNone;  // the subset being drawn, kAllSubsets for the whole mesh
  BareState m_Depth{};
};

// The GL renderer whose screen meshes can be captured.
class CCaptureEngineGL : public C3DEngineGL {
 public:
  using C3DEngineGL::C3DEngineGL;
  // Meshes of other vertex formats come from the base renderer and leave nothing in a capture.
  C3DObject* CreateObject(u32 creationFlags, u32 renderFlags) override {
    if (VertexFormatOf(creationFlags) != eFormatColorTex) return C3DEngineGL::CreateObject(creationFlags, renderFlags);
    return RegisterObject(
        new (std::nothrow) CCaptureObjectGL(m_pSharedInfos, this, creationFlags, renderFlags));
  }
};

// Sets a capability to the state a draw needs.
void Set(GLenum cap, GLboolean on) {
  if (on) glEnable(cap);
  else glDisable(cap);
}

// Sets every field of BareState, which is why DrawCaptured may compare a draw with just the one
// before it.
void ApplyState(const BareState& st) {
  Set(GL_BLEND, st.blend);
  Set(GL_ALPHA_TEST, st.alphaTest);
  Set(GL_DEPTH_TEST, st.depthTest);
  Set(GL_CULL_FACE, st.cull);
  Set(GL_FOG, st.fog);
  Set(GL_LIGHTING, st.lighting);
  glDepthMask(st.depthMask);
  glDepthFunc(static_cast<GLenum>(st.depthFunc));
  glFrontFace(static_cast<GLenum>(st.frontFace));
  glBlendFunc(static_cast<GLenum>(st.blendSrc), static_cast<GLenum>(st.blendDst));
  glAlphaFunc(static_cast<GLenum>(st.alphaFunc), st.alphaRef);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, st.texEnv);
}

}  // namespace

CPlatformModule* CreateCaptureEngine(SharedInfos* shared) { return new (std::nothrow) CCaptureEngineGL(shared); }

void CaptureFrame(GLCapture* capture, const std::function<void()>& draw) {
  g_pCapture = capture;
  draw();
  g_pCapture = nullptr;
}

void DrawCaptured(const GLCapture& capture, ColorARGB clear) {
  glClearColor((clear >> 16 & 0xFF) / 255.0f, (clear >> 8 & 0xFF) / 255.0f, (clear & 0xFF) / 255.0f, 1.0f);
  // glClear obeys the depth mask, so a mask left off by an earlier draw would keep the old depth
  // values.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // The captured vertices have no normals; an array left enabled would make GL read through an old
  // pointer.
  glDisableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  const BareVertex* v = capture.vertices.data();
  glVertexPointer(3, GL_FLOAT, sizeof(BareVertex), &v->x);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(BareVertex), v->rgba);
  glTexCoordPointer(2, GL_FLOAT, sizeof(BareVertex), &v->u);
  // Null for the first draw, which therefore sets everything whatever state GL was left in.
  const BareDraw* last = nullptr;
  for (const BareDraw& d : capture.draws) {
    if (!last || !(d.state == last->state)) ApplyState(d.state);
    if (!last || std::memcmp(d.projection, last->projection, sizeof d.projection) != 0) {
      glMatrixMode(GL_PROJECTION);
      glLoadMatrixf(d.projection);
      // Back to the modelview stack, which the load below relies on for every draw.
      glMatrixMode(GL_MODELVIEW);
    }
    glLoadMatrixf(d.modelview);
    if (!last || d.texture != last->texture) {
      Set(GL_TEXTURE_2D, d.texture != 0);
      if (d.texture) glBindTexture(GL_TEXTURE_2D, d.texture);
    }
    glDrawArrays(d.mode, d.first, d.count);
    last = &d;
  }
}
