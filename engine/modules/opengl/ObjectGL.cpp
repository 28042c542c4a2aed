/*
 * Keeps a mesh's vertices interleaved in client memory and draws its subsets from display lists
 * where they exist, else from client arrays. Create allocates the array, callers fill it through
 * GetVertexData, and Unlock with rebuild compiles one list per subset unless the mesh is dynamic.
 * Render and RenderSubset set up matrix, culling and textures before DrawGeometry, while the two
 * Geometry variants add only the matrix. BeginSubset, RenderRange and EndSubset split one draw
 * into steps and belong together, since the first pushes the matrix that the last pops.
 */
#include "engine/modules/opengl/ObjectGL.h"

#include <cstring>
#include <new>

#include "engine/3d/Texture.h"
#include "engine/3d/View.h"
#include "engine/core/SharedInfos.h"
#include "engine/modules/opengl/EngineGL.h"
#include "engine/modules/opengl/GLStateCache.h"
#include "engine/modules/opengl/ObjectIndexGL.h"
#include "engine/modules/opengl/TextureGL.h"

namespace {

// Scales a colour byte to GL's range of 0 to 1: 255 gives 1 and 128 about 0.502.
constexpr f32 k255 = 1.0f / 255.0f;

}  // namespace

C3DObjectGL::~C3DObjectGL() { delete[] m_pVertexData; }

C3DObjectIndexGL* C3DObjectGL::IndexGL() const {
  // Every table a GL mesh holds comes from C3DEngineGL::CreateObjectIndex.
  return static_cast<C3DObjectIndexGL*>(m_pIndex);
}

GLDeviceInfos* C3DObjectGL::Device() const { return GLDevice(m_pSharedInfos); }

CGLStateCache& C3DObjectGL::States() const {
  // Without a device there is no context either; the stand-in only keeps
  // the calls well defined.
  static CGLStateCache noDevice;
  GLDeviceInfos* d = Device();
  return d ? d->m_States : noDevice;
}

void C3DObjectGL::FreeVertices() {
  delete[] m_pVertexData;
  // Cleared so that a second free, such as Release followed by the destructor, does nothing, and
  // so that the draws can tell there is no array.
  m_pVertexData = nullptr;
}

Result C3DObjectGL::Release() {
  FreeVertices();
  return C3DObjectPrivate::Release();
}

Result C3DObjectGL::Create(u32 subsetCount, u32 vertexCount, u32 indexCount) {
  // The old array goes first: the base sets the new vertex count before it
  // can fail, and a failed Create leaves the mesh with no array.
  FreeVertices();
  if (Failed(C3DObjectPrivate::Create(subsetCount, vertexCount, indexCount))) return eFailed;
  // A mesh without vertices is valid; its array stays null, which the drawing methods test for.
  if (vertexCount == 0) return eOK;
  // The trailing parentheses zero the bytes, so a mesh drawn before it is filled reads zeros and
  // not stray memory.
  m_pVertexData = new (std::nothrow) u8[static_cast<size_t>(vertexCount) * m_Layout.stride]();
  if (!m_pVertexData) {
    // A zero count keeps the later bounds tests from admitting vertices that were never allocated.
    m_VertexCount = 0;
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  return eOK;
}

void* C3DObjectGL::GetVertexData(u8* stride) {
  if (stride) *stride = static_cast<u8>(m_Layout.stride);
  return m_pVertexData;
}

// ------------------------------------------------------------------ arrays

void C3DObjectGL::SetVertexArray(u32 first) {
  States().ClientArray(GL_VERTEX_ARRAY, true);
  glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(m_Layout.stride), Field(first, m_Layout.position));
}

void C3DObjectGL::SetColorArray(u32 first) {
  States().ClientArray(GL_COLOR_ARRAY, true);
  glColorPointer(4, GL_UNSIGNED_BYTE, static_cast<GLsizei>(m_Layout.stride), Field(first, m_Layout.color));
}

void C3DObjectGL::SetNormalArray(u32 first) {
  // A negative offset means the layout has no normals. The array is then switched off, or GL would
  // go on reading through the pointer of an earlier mesh.
  States().ClientArray(GL_NORMAL_ARRAY, m_Layout.normal >= 0);
  if (m_Layout.normal < 0) return;
  glNormalPointer(GL_FLOAT, static_cast<GLsizei>(m_Layout.stride), Field(first, m_Layout.normal));
}

void C3DObjectGL::SetTexCoordArray(u32 first) {
  States().ClientArray(GL_TEXTURE_COORD_ARRAY, m_Layout.uv0 >= 0);
  if (m_Layout.uv0 < 0) return;
  glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(m_Layout.stride), Field(first, m_Layout.uv0));
}

// ----------------------------------------------------------------- drawing

void C3DObjectGL::ApplyTransform() {
  C3DView* view = m_pEngine->GetView();
  if (GetFormat() == eFormatColorTex) {
    if (view) view->ApplyOrtho();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(m_pMatrix->m);
    return;
  }
  if (view) view->ApplyPerspective();
  // Setting a projection through the state cache leaves GL_PROJECTION as the matrix mode, and the
  // push must go to the modelview stack.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glMultMatrixf(m_pMatrix->m);
}

void C3DObjectGL::PopMatrix() {
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// Puts back the depth and light model states only; blending, fog and the other states stay as the
// mesh set them. The depth mask matters beyond drawing, because glClear leaves the depth buffer
// alone while the mask is off.
void C3DObjectGL::RestoreDefaultStates() {
  CGLStateCache& states = States();
  states.Enable(GL_DEPTH_TEST, true);
  states.DepthFunc(GL_LESS);
  states.DepthMask(GL_TRUE);
  states.LightModelColorControl(GL_SINGLE_COLOR);
}

void C3DObjectGL::ApplyCullMode(const SubsetRecord& r) const {
  CGLStateCache& states = States();
  // Mode 0 draws both faces. Otherwise the back face is culled and the mode picks the winding: 2
  // makes counter-clockwise the front, other values clockwise.
  states.Enable(GL_CULL_FACE, r.m_CullMode != 0);
  states.FrontFace(r.m_CullMode == 2 ? GL_CCW : GL_CW);
  states.CullFace(GL_BACK);
}

// Returns one bit per stage that will be textured: 1 for stage 0, 2 for stage 1. With
// eRenderTexture1 and both textures usable the result is 3; with only the second usable it is 2.
// TexturingOff takes this mask to spare those units a switch off and on again.
u32 C3DObjectGL::TexturedStages(u32 subset) {
  if (m_RenderFlags & eRenderWireframe) return 0;
  // eRenderTexture1 covers both stages, whether or not eRenderTexture0 is set too.
  const u32 stages = (m_RenderFlags & eRenderTexture1) ? 2 : (m_RenderFlags & eRenderTexture0) ? 1 : 0;
  const GLDeviceInfos* d = Device();
  u32 textured = 0;
  for (u32 stage = 0; stage < stages; ++stage) {
    if (GetSubsetTexture(subset, stage) && TextureStageAvailable(d, stage)) textured |= 1u << stage;
  }
  return textured;
}

void C3DObjectGL::TexturingOff(u32 keep) const {
  CGLStateCache& states = States();
  const GLDeviceInfos* d = Device();
  if (d && d->m_Context.m_bMultitexture) {
    // Unit 1 is handled first so that the method ends on unit 0, which the last line and later
    // code work on.
    if (!(keep & 2)) {
      states.ActiveTexture(1);
      states.Enable(GL_TEXTURE_2D, false);
    }
    states.ActiveTexture(0);
  }
  if (!(keep & 1)) states.Enable(GL_TEXTURE_2D, false);
}

void C3DObjectGL::ApplyTextures(u32 subset) {
  if (m_RenderFlags & eRenderWireframe) return;
  if (m_RenderFlags & eRenderTexture1) {
    for (u32 stage = 0; stage < 2; ++stage) {
      // A stage without a texture is skipped and stays as TexturingOff left it.
      if (C3DTexture* t = GetSubsetTexture(subset, stage)) t->Apply(m_RenderFlags, stage);
    }
    // Whatever draws next (shadows, bare states) sets up unit 0 only.
    States().ActiveTexture(0);
  } else if (m_RenderFlags & eRenderTexture0) {
    if (C3DTexture* t = GetSubsetTexture(subset, 0)) t->Apply(m_RenderFlags, 0);
  }
}

void C3DObjectGL::DrawGeometry(u32 subset, const SubsetRecord& r) {
  C3DObjectIndexGL* table = IndexGL();
  if (!table) return;
  // Zero is never a valid list name, so it means that the subset has no list. A list already holds
  // its vertices and colours, so no array is set up for it.
  if (const GLuint list = table->GetList(subset)) {
    glCallList(list);
    return;
  }
  // Client arrays are read by GL without bounds: a record whose indices
  // name vertices past the array is not drawn.
  if (!m_pVertexData || !table->RecordFits(r, m_VertexCount)) return;
  SetVertexArray(r.m_BaseVertex);
  // A constant colour leaves the colour array off rather than switching it
  // on and off again.
  if (!(m_RenderFlags & eRenderConstantColor)) SetColorArray(r.m_BaseVertex);
  SetNormalArray(r.m_BaseVertex);
  SetTexCoordArray(r.m_BaseVertex);
  if (m_RenderFlags & eRenderConstantColor) {
    States().ClientArray(GL_COLOR_ARRAY, false);
    // The packed colour has alpha in its top byte, then red, green and blue: 0x80FF0000 gives red
    // 1, green and blue 0 and alpha about 0.5. It is sent for each subset because GL leaves the
    // current colour undefined after a draw with the colour array on.
    glColor4f((m_Color >> 16 & 0xFF) * k255, (m_Color >> 8 & 0xFF) * k255, (m_Color & 0xFF) * k255,
              (m_Color >> 24) * k255);
  }
  table->Bind(&r);
}

void C3DObjectGL::Render() {
  if (!m_pIndex) return;
  if (m_RenderFlags & eRenderStateBlock) ApplyRenderStates();
  ApplyTransform();
  // Texturing goes off once for the whole mesh; the first subset drawn
  // textures its units straight away.
  u32 keep = 0;
  // The test matches that of the draw loop below, so keep describes the first subset really drawn.
  // If there is none it stays 0 and texturing goes off on every unit handled.
  for (u32 i = 0; i < m_SubsetCount; ++i) {
    const SubsetRecord* own = m_pIndex->GetSubset(i);
    if (own && GetOrderedSubset(i)) {
      keep = TexturedStages(own->m_Order);
      break;
    }
  }
  TexturingOff(keep);
  for (u32 i = 0; i < m_SubsetCount; ++i) {
    // Two records take part: own, the entry at i, names through m_Order the subset whose textures
    // and list are used, while r supplies the cull mode and the range. A change to the ordering
    // must keep the two in step.
    const SubsetRecord* own = m_pIndex->GetSubset(i);
    const SubsetRecord* r = GetOrderedSubset(i);
    if (!own || !r) continue;
    ApplyCullMode(*r);
    ApplyTextures(own->m_Order);
    DrawGeometry(own->m_Order, *r);
  }
  if (m_RenderFlags & eRenderStateBlock) RestoreDefaultStates();
  PopMatrix();
}

void C3DObjectGL::RenderSubset(u32 subset) {
  const SubsetRecord* own = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  const SubsetRecord* r = GetOrderedSubset(subset);
  // Leaves before the matrix is pushed, so the stack stays balanced.
  if (!own || !r) return;
  if (m_RenderFlags & eRenderStateBlock) ApplyRenderStates();
  ApplyTransform();
  ApplyCullMode(*r);
  TexturingOff(TexturedStages(own->m_Order));
  ApplyTextures(own->m_Order);
  DrawGeometry(own->m_Order, *r);
  if (m_RenderFlags & eRenderStateBlock) RestoreDefaultStates();
  PopMatrix();
}

// Makes no culling, texturing or render state calls, so the mesh is drawn under whatever the
// caller has set. The client arrays still change when a subset has no list.
void C3DObjectGL::RenderGeometry() {
  if (!m_pIndex) return;
  ApplyTransform();
  for (u32 i = 0; i < m_SubsetCount; ++i) {
    const SubsetRecord* own = m_pIndex->GetSubset(i);
    const SubsetRecord* r = GetOrderedSubset(i);
    if (own && r) DrawGeometry(own->m_Order, *r);
  }
  PopMatrix();
}

void C3DObjectGL::RenderSubsetGeometry(u32 subset) {
  const SubsetRecord* own = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  const SubsetRecord* r = GetOrderedSubset(subset);
  if (!own || !r) return;
  ApplyTransform();
  DrawGeometry(own->m_Order, *r);
  PopMatrix();
}

void C3DObjectGL::BeginSubset(u32 subset) {
  // States and matrix come before the subset is looked up, so that EndSubset can undo both in
  // every case.
  if (m_RenderFlags & eRenderStateBlock) ApplyRenderStates();
  ApplyTransform();
  const SubsetRecord* own = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  const SubsetRecord* r = GetOrderedSubset(subset);
  if (!own || !r) return;  // the matrix stays pushed: EndSubset pops it
  ApplyCullMode(*r);
  // Only the base vertex is tested here, enough to keep the pointers inside the array; RenderRange
  // tests the indices with RecordFits.
  if (m_pVertexData && r->m_BaseVertex < m_VertexCount) {
    SetVertexArray(r->m_BaseVertex);
    SetNormalArray(r->m_BaseVertex);
    SetTexCoordArray(r->m_BaseVertex);
    if (m_RenderFlags & eRenderConstantColor) {
      // The constant colour itself is sent by RenderRange.
      States().ClientArray(GL_COLOR_ARRAY, false);
    } else {
      SetColorArray(r->m_BaseVertex);
    }
  }
  TexturingOff(TexturedStages(own->m_Order));
  ApplyTextures(own->m_Order);
}

// Relies on BeginSubset for the matrix, states, textures and array pointers, none of which it sets
// itself.
void C3DObjectGL::RenderRange(u32 subset, u32, u32, i32, i32) {
  const SubsetRecord* r = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  if (!r) return;
  C3DObjectIndexGL* table = IndexGL();
  if (const GLuint list = table->GetList(subset)) {
    glCallList(list);
    return;
  }
  if (!m_pVertexData || !table->RecordFits(*r, m_VertexCount)) return;
  if (m_RenderFlags & eRenderConstantColor) {
    glColor4f((m_Color >> 16 & 0xFF) * k255, (m_Color >> 8 & 0xFF) * k255, (m_Color & 0xFF) * k255,
              (m_Color >> 24) * k255);
  }
  table->Bind(r);
}

void C3DObjectGL::EndSubset(u32) {
  if (m_RenderFlags & eRenderStateBlock) RestoreDefaultStates();
  // The pop is unconditional, so a call without its BeginSubset would take a matrix that belongs
  // to someone else or underflow the stack.
  PopMatrix();
}

// ----------------------------------------------------------- display lists

void C3DObjectGL::DrawSubsetImmediate(const SubsetRecord* r) {
  C3DObjectIndexGL* table = IndexGL();
  GLenum mode;
  u32 drawn;
  if (!r || !table || !m_pVertexData || !PrimitiveDraw(r->m_PrimitiveType, r->m_PrimitiveCount, &mode, &drawn)) {
    return;
  }
  const GLDeviceInfos* d = Device();
  // Both units get coordinates only when the driver has the second unit.
  const bool twoUnits = (m_RenderFlags & eRenderTexture1) && d && d->m_Context.m_bMultitexture;
  const EVertexFormat format = GetFormat();
  glBegin(mode);
  for (u32 k = 0; k < r->m_IndexCount; ++k) {
    const u32 index = table->IndexAt(r->m_FirstIndex + k);
    // The sum is made in 64 bits so that it cannot wrap: index 0xFFFFFFF0 with base 0x20 would
    // become 0x10 in 32 bits and pass the test.
    if (index == 0xFFFFFFFFu || static_cast<u64>(index) + r->m_BaseVertex >= m_VertexCount) continue;
    const u32 v = index + r->m_BaseVertex;
    const u8* c = Field(v, m_Layout.color);
    // The bytes lie in memory as red, green, blue, alpha, the order SetColorArray declares to GL.
    // The specular colour below is a packed word instead, with alpha in its top byte.
    glColor4f(c[0] * k255, c[1] * k255, c[2] * k255, c[3] * k255);
    if (m_Layout.uv0 >= 0) {
      f32 uv0[2], uv1[2];
      // Fields are copied out because they lie in a byte array, where a float pointer could be
      // misaligned.
      std::memcpy(uv0, Field(v, m_Layout.uv0), 8);
      // A layout with a single coordinate set gives it to both units.
      std::memcpy(uv1, Field(v, m_Layout.uv1 >= 0 ? m_Layout.uv1 : m_Layout.uv0), 8);
      if (twoUnits) {
        d->m_Context.m_Entry.MultiTexCoord2fARB(GL_TEXTURE0_ARB, uv0[0], uv0[1]);
        d->m_Context.m_Entry.MultiTexCoord2fARB(GL_TEXTURE1_ARB, uv1[0], uv1[1]);
      } else {
        glTexCoord2f(uv0[0], uv0[1]);
      }
    }
    if (m_Layout.specular >= 0) {
      ColorARGB s;
      std::memcpy(&s, Field(v, m_Layout.specular), 4);
      const GLfloat specular[4] = {(s >> 16 & 0xFF) * k255, (s >> 8 & 0xFF) * k255, (s & 0xFF) * k255,
                                   (s >> 24) * k255};
      // Material changes are among the few calls GL permits between glBegin and glEnd.
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    }
    if (m_Layout.normal >= 0) {
      f32 n[3];
      std::memcpy(n, Field(v, m_Layout.normal), 12);
      glNormal3f(n[0], n[1], n[2]);
    } else if (format == eFormatColorTex) {
      // The current normal persists in GL, so zero is sent to keep an earlier mesh's normal from
      // carrying over.
      glNormal3f(0, 0, 0);
    }
    f32 p[3];
    std::memcpy(p, Field(v, m_Layout.position), 12);
    // glVertex emits the vertex with the colour, coordinates and normal current at that moment, so
    // it has to come last.
    glVertex3f(p[0], p[1], p[2]);
  }
  glEnd();
}

void C3DObjectGL::CompileLists() {
  C3DObjectIndexGL* table = IndexGL();
  if (!table || m_SubsetCount == 0) return;
  // The old lists are deleted while the table still holds their names, before SetList stores new
  // ones.
  table->DeleteLists();
  ApplyRenderStates();
  ApplyTransform();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLuint first = glGenLists(static_cast<GLsizei>(m_SubsetCount));
  // Without lists the subsets draw from the arrays, the same picture.
  if (first != 0 && glIsList(first)) {
    for (u32 n = 0; n < m_SubsetCount; ++n) {
      const SubsetRecord* r = m_pIndex->GetSubset(n);
      // glGenLists reserves consecutive names: if first is 7 and there are three subsets, they get
      // 7, 8 and 9.
      table->SetList(n, first + n);
      glNewList(first + n, GL_COMPILE);
      // A record that cannot be drawn leaves an empty list. Its name is still set, so DrawGeometry
      // calls it and draws nothing instead of turning to the arrays.
      DrawSubsetImmediate(r);
      glEndList();
    }
  } else if (first != 0) {
    glDeleteLists(first, static_cast<GLsizei>(m_SubsetCount));
  }
  PopMatrix();
}

Result C3DObjectGL::Unlock(u8 rebuild) {
  // The base computes requested normals and unlocks the table; the lists
  // read the entries straight from the table afterwards.
  const Result r = C3DObjectPrivate::Unlock(rebuild);
  // A dynamic mesh gets no lists and draws from its arrays, so edited vertices show without
  // compiling again.
  if (rebuild && !(m_CreationFlags & eCreateDynamic)) CompileLists();
  return r;
}

// ------------------------------------------------------------ render states

Result C3DObjectGL::BuildRenderStates() {
  const SharedInfos* s = m_pSharedInfos;
  const u32 rf = m_RenderFlags;
  CGLStateCache& states = States();
  // The mesh's flag and the shared fog setting must both be on; the second light and depth writes
  // follow the same rule.
  states.Enable(GL_FOG, (rf & eRenderFog) && s->m_Fog.m_bEnabled);
  const bool alpha = rf & eRenderAlpha;
  states.Enable(GL_ALPHA_TEST, alpha);
  states.Enable(GL_BLEND, alpha);
  // With blending off GL ignores the blend function, so it is left as it was.
  if (alpha) states.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  states.Enable(GL_POINT_SPRITE, GetFormat() == eFormatPoint);
  if (GetFormat() == eFormatPoint) states.PointSize(m_PointSize);
  states.Enable(GL_COLOR_MATERIAL, rf & eRenderMaterial);
  states.Enable(GL_LIGHT0, rf & eRenderLights);
  states.Enable(GL_LIGHT1, (rf & eRenderLights) && s->m_Lights[1].m_bEnabled);
  states.Enable(GL_LIGHTING, rf & eRenderLighting);
  const bool writes = (rf & eRenderDepthWrite) && s->m_bDepthWrite;
  if (rf & eRenderDepthTest) {
    states.Enable(GL_DEPTH_TEST, true);
    states.DepthFunc(GL_LESS);
    states.DepthMask(writes ? GL_TRUE : GL_FALSE);
  } else {
    // GL writes depth only while the depth test is on, so writing without testing needs the test
    // enabled with GL_ALWAYS. With writes off too the test is disabled, so GL_NEVER rejects
    // nothing and all pixels are drawn.
    states.Enable(GL_DEPTH_TEST, writes);
    states.DepthFunc(writes ? GL_ALWAYS : GL_NEVER);
    states.DepthMask(GL_TRUE);
  }
  // Either the mesh's own flag or the shared setting is enough for lines.
  states.PolygonMode((rf & eRenderWireframe) || s->m_bWireframe ? GL_LINE : GL_FILL);
  return eOK;
}
