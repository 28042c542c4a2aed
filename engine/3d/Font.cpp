/*
 * Draws text as textured quads through one dynamic mesh, the batch, with a subset for each glyph
 * page. Create or CreateCopy must succeed first, as they size the batch and the glyph tables.
 * DrawText measures and aligns the text, then alternates between DrawTextLine, which fills the
 * batch with as many characters as fit, and Flush, which renders it. m_pRemainingText carries the
 * unfinished part from one round to the next. Measuring, wrapping and layout are done by shared
 * helpers that read the glyph tables through Glyphs.
 */
#include "engine/3d/Font.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/3d/Engine3D.h"
#include "engine/3d/FontFiles.h"
#include "engine/3d/FontGrid.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/3d/VertexLayout.h"
#include "engine/core/DataStream.h"
#include "engine/core/Log.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "engine/core/WorldModules.h"

namespace {

constexpr u32 kBatchCreationScreen = 0x28010;  // dynamic, 16-bit indices, position + colour + uv
constexpr u32 kBatchCreationScene = 0x28002;   // dynamic, 16-bit indices, with normals
constexpr u32 kBatchRender = 0x20C29;          // lights, alpha, textures, constant colour
constexpr u32 kFontTextureFlags = 1;           // shared
constexpr u32 kFontSamplerFlags = 82;          // linear filtering, alpha
// Two triangles without shared vertices, so a quad takes as many indices as vertices.
constexpr u32 kVerticesPerQuad = 6;

void ApplyTransformFlags(C3DObject* batch, u32 flags, const void* extra) {
  // What extra points to depends on the flags: one f32 angle for eTextRotateZ, otherwise the
  // matrix values for eTextMatrix. The rotation wins if both are set. Copying the bytes puts no
  // alignment demand on the caller's pointer. DrawLine passes the same pointer on as margins under
  // eTextGlyphMargins.
  if (!extra) return;
  if (flags & eTextRotateZ) {
    f32 angle;
    std::memcpy(&angle, extra, sizeof angle);
    batch->RotateZ(angle);
  } else if (flags & eTextMatrix) {
    CMatrix m;
    std::memcpy(m.m, extra, sizeof m.m);
    batch->SetMatrix(&m);
  }
}

}  // namespace

C3DEngine* Get3DEngine(const SharedInfos* shared) {
  return shared && shared->m_pWorld ? shared->m_pWorld->m_p3DEngine : nullptr;
}

C3DEngine* CVellFont::Engine() const { return Get3DEngine(m_pSharedInfos); }

GlyphTableView CVellFont::Glyphs() const {
  // The view borrows the vectors' storage and is valid until they are next assigned or cleared, so
  // it is built anew for each use.
  return {m_Rects.empty() ? nullptr : m_Rects.data(), m_Headers.empty() ? nullptr : m_Headers.data(),
          static_cast<u32>(m_Headers.size())};
}

// --- Creation -------------------------------------------------------------------

Result CVellFont::CreateBatch(u32 creationFlags) {
  C3DEngine* engine = Engine();
  C3DObject* batch = nullptr;
  // Screen wins when both kinds are requested. A missing engine, neither flag, or a mesh that
  // could not be created all end in eBadFlags.
  if (engine && (creationFlags & eFontScreen)) {
    batch = engine->CreateObject(kBatchCreationScreen, kBatchRender);
  } else if (engine && (creationFlags & eFontScene)) {
    batch = engine->CreateObject(kBatchCreationScene, kBatchRender);
  }
  if (!batch) {
    if (m_pSharedInfos) m_pSharedInfos->m_LastError = eBadFlags;
    return eBadFlags;
  }
  m_pBatch = batch;
  m_bSceneText = !(creationFlags & eFontScreen);
  // The first cull flag found in the order 0, 2, 1 decides; with none of them m_CullMode keeps its
  // value.
  if (creationFlags & eFontCull0) {
    m_CullMode = 0;
  } else if (creationFlags & eFontCull2) {
    m_CullMode = 2;
  } else if (creationFlags & eFontCull1) {
    m_CullMode = 1;
  }
  return eOK;
}

Result CVellFont::CreateBatchLike(const CVellFont& other) {
  C3DEngine* engine = Engine();
  if (!engine || !other.m_pBatch) return eFailed;
  // The copy starts with the render flags the other batch has at this moment. The bit that
  // DrawLine switches by colour may differ, but DrawLine sets it again for each line.
  m_pBatch = engine->CreateObject(other.m_pBatch->GetCreationFlags(), other.m_pBatch->GetRenderFlags());
  if (!m_pBatch) return eFailed;
  m_CullMode = other.m_CullMode;
  m_bSceneText = other.m_bSceneText;
  return eOK;
}

Result CVellFont::BuildBatchSubsets(u32 pageCount) {
  // Each page gets room for a full batch, since one line may take all its characters from a single
  // page. With 100 characters and 2 pages, perPage is 600, the mesh has 1200 vertices and indices,
  // and page 1 starts at 600. m_MaxCharacters must be set before this.
  const u32 perPage = m_MaxCharacters * kVerticesPerQuad;
  if (Failed(m_pBatch->Create(pageCount, pageCount * perPage, pageCount * perPage))) return eFailed;
  m_pBatch->Lock();
  for (u32 p = 0; p < pageCount; ++p) m_pBatch->SetIndexRun(p * perPage, perPage);
  m_pBatch->Unlock(0);
  m_QuadCounters.assign(pageCount, 0);
  return eOK;
}

Result CVellFont::CopyPageTextures(const CVellFont& other) {
  C3DEngine* engine = Engine();
  const u32 count = other.m_pBatch ? other.m_pBatch->GetSubsetCount() : 0;
  for (u32 i = 0; i < count; ++i) {
    C3DTexture* texture = other.m_pBatch->GetSubsetTexture(i, 0);
    if (!texture) continue;
    // Takes a reference for each slot copied. AddRefTexture returns null for a texture without the
    // shared flag, so such a font cannot be copied. The engine is not tested here because
    // CreateBatchLike has already succeeded with it.
    if (engine->AddRefTexture(texture) != texture) return eFailed;
    m_pBatch->SetSubsetTexture(texture, i, 0);
  }
  return eOK;
}

Result CVellFont::Create(u32 creationFlags, u32 maxCharacters) {
  // A batch of no characters would never finish a text.
  if (maxCharacters == 0) return eFailed;
  m_MaxCharacters = maxCharacters;
  const Result r = CreateBatch(creationFlags);
  if (Failed(r)) return r;
  // If this fails, the new batch stays in m_pBatch until Release gives it back.
  if (Failed(BuildBatchSubsets(1))) return eFailed;
  m_Rects.assign(kGlyphsPerPage, GlyphRect{});
  m_Headers.assign(1, GlyphHeader{});
  return eOK;
}

Result CVellFont::CreateCopy(CVellFont* other, u32 maxCharacters) {
  if (!other || maxCharacters == 0 || Failed(CreateBatchLike(*other))) return eFailed;
  m_MaxCharacters = maxCharacters;
  if (Failed(BuildBatchSubsets(1))) return eFailed;
  m_Rects.assign(other->m_Rects.begin(), other->m_Rects.end());
  // The copy has exactly one page: further rectangles of the source are cut off, and missing ones
  // are filled with default values.
  m_Rects.resize(kGlyphsPerPage);
  m_Headers.assign(1, other->m_Headers.empty() ? GlyphHeader{} : other->m_Headers[0]);
  return CopyPageTextures(*other);
}

Result CVellFont::Release() {
  // The pointer refers to the caller's string, so it is dropped and not freed. The tests and
  // clears below make a second Release harmless.
  m_pRemainingText = nullptr;
  if (m_pBatch) {
    if (C3DEngine* engine = Engine()) engine->ReleaseObject(m_pBatch);
    m_pBatch = nullptr;
  }
  m_Rects.clear();
  m_Headers.clear();
  m_QuadCounters.clear();
  return eOK;
}

void CVellFont::SetGlyphRect(u32 code, const GlyphRect& rect) {
  // Reaches the first page alone; other codes are ignored, as are calls before Create, when the
  // table is empty.
  if (code < kGlyphsPerPage && code < m_Rects.size()) m_Rects[code] = rect;
}

C3DTexture* CVellFont::GetPageTexture(u32 subset) { return m_pBatch ? m_pBatch->GetSubsetTexture(subset, 0) : nullptr; }

// --- Measuring and layout -----------------------------------------------------------

CVector3 CVellFont::MeasureText(const char16_t* text, f32 sx, f32 sy) { return MeasureGlyphText(Glyphs(), text, sx, sy); }

CVector3 CVellFont::AlignPosition(const CVector3& position, u32 flags, const CVector3& size) {
  // Without the shared block the virtual screen counts as 0 by 0.
  const f32 w = m_pSharedInfos ? m_pSharedInfos->m_VirtualWidth : 0;
  const f32 h = m_pSharedInfos ? m_pSharedInfos->m_VirtualHeight : 0;
  return AlignTextPosition(position, flags, size, m_bSceneText, w, h);
}

bool CVellFont::HitTest(const char16_t*, const CVector3& size, u32 flags, CVector3* position, const CVector2& pointer,
                        f32 virtualHeight) const {
  // The text itself is not examined: size must have been measured from it with the scales used for
  // drawing.
  return HitTestText(size, flags, position, pointer, virtualHeight);
}

u32 CVellFont::WordWrap(f32 sx, f32, const char16_t* source, char16_t* destination, u32 capacity, u16 maxWidth,
                        u16 breakChar, const char16_t* noBreakAfter, const char16_t* noBreakBefore) {
  return WordWrapGlyphText(Glyphs(), sx, source, destination, capacity, maxWidth, breakChar, noBreakAfter,
                           noBreakBefore);
}

// --- Drawing ------------------------------------------------------------------------

CVector3 CVellFont::DrawText(const char16_t* text, const CVector3& position, u32 flags, ColorARGB color, f32 sx, f32 sy,
                             const CVector2* pointer, const void* extra, u32 extraStride) {
  // The incoming z is dropped, because z of the result reports hovering: 1 when the pointer hits
  // the text, otherwise 0.
  CVector3 pos{position.x, position.y, 0.0f};
  if (!text || !m_pBatch) return pos;
  const f32 virtualHeight = m_pSharedInfos ? m_pSharedInfos->m_VirtualHeight : 0;
  f32 hover = 0;
  // The size matters to the alignment and hover flags, the half turn and
  // the hover test; a text drawn with none of them is not measured.
  constexpr u32 kSizedFlags = eTextCenterX | eTextCenterY | eTextScreenCenterX | eTextScreenCenterY |
                              eTextScreenRight | eTextHalfTurn;
  if ((flags & kSizedFlags) || ((flags & kTextAlignMask) && pointer)) {
    const CVector3 size = MeasureText(text, sx, sy);
    pos = AlignPosition(pos, flags, size);
    if (pointer && HitTest(text, size, flags, &pos, *pointer, virtualHeight)) {
      hover = 1.0f;
      if (flags & eTextHoverHighlight) color = HighlightColor(color);
    }
    if (flags & eTextHalfTurn) {
      // A half turn starts at the opposite corner and runs backwards: a text of 100 by 20 at (50,
      // 30) starts at (150, 50) with both scales negated. This comes after measuring and hit
      // testing, which need the unturned box.
      pos.x += size.x;
      pos.y += size.y;
      sx = -sx;
      sy = -sy;
    }
  } else if (pointer) {
    const CVector3 size = MeasureText(text, sx, sy);
    if (HitTest(text, size, 0, &pos, *pointer, virtualHeight)) hover = 1.0f;
  }
  // An x of 10.7 becomes 10.5; y keeps its fraction.
  pos.x = std::floor(pos.x) + 0.5f;  // pixel centring; also where every line starts
  const f32 lineStartX = pos.x;
  pos.z = 0;
  m_pRemainingText = text;
  m_pBatch->SetColor(color);
  while (m_pRemainingText) {
    // The vertices are white and the real colour sits on the batch, so Flush can recolour the same
    // quads for the shadow. Each round overwrites the batch, hence the Flush inside the loop. With
    // room for 100 characters, a text of 250 takes three rounds: 100, 100 and 50. No pointer is
    // passed, as hovering is already settled.
    pos = DrawTextLine(m_pRemainingText, lineStartX, pos, flags, 0xFFFFFFFFu, sx, sy, nullptr, extra, extraStride);
    Flush(flags, extra, extraStride);
  }
  return {pos.x, pos.y, hover};
}

CVector3 CVellFont::DrawTextLine(const char16_t* text, f32 lineStartX, const CVector3& position, u32 flags,
                                 ColorARGB color, f32 sx, f32 sy, const CVector2* pointer, const void* extra,
                                 u32 extraStride) {
  // Fills the batch without rendering it; the caller must Flush before the next line replaces the
  // vertices.
  return DrawLine(text, lineStartX, position, flags, color, sx, sy, pointer, extra, extraStride, false);
}

CVector3 CVellFont::DrawLine(const char16_t* text, f32 lineStartX, const CVector3& position, u32 flags,
                             ColorARGB color, f32 sx, f32 sy, const CVector2* pointer, const void* extra,
                             u32 extraStride, bool highlightAlways) {
  // Cleared before the early return, so that a loop waiting for it to become null ends even when
  // nothing can be drawn.
  m_pRemainingText = nullptr;
  if (!text || !m_pBatch) return position;
  // Alpha blending and test only for a colour that has alpha.
  const u32 renderFlags = m_pBatch->GetRenderFlags();
  m_pBatch->SetRenderFlags((color >> 24) ? (renderFlags | 0x8u) : (renderFlags & ~0x8u));
  u32 n = static_cast<u32>(WStrLen(text));
  f32 trailing = sy;
  const f32 virtualHeight = m_pSharedInfos ? m_pSharedInfos->m_VirtualHeight : 0;
  if (pointer && (highlightAlways || (flags & eTextHoverHighlight))) {
    // The hit test works on a copy, so it cannot shift where the line is drawn.
    CVector3 at = position;
    if (HitTest(text, MeasureText(text, sx, sy), flags, &at, *pointer, virtualHeight)) color = HighlightColor(color);
  }
  if (n > m_MaxCharacters) {
    n = m_MaxCharacters;
    trailing = 0;  // the rest follows on the same line in the next batch
  }

  const u32 pages = static_cast<u32>(m_QuadCounters.size());
  const u32 perPage = m_MaxCharacters * kVerticesPerQuad;
  // Despite their name the counters hold vertices, growing by 6 with each quad.
  for (u32& c : m_QuadCounters) c = 0;
  const LineStyle style{lineStartX,  sx, sy, (flags & eTextGlyphMargins) ? extra : nullptr, extraStride,
                        (flags & eTextQuarterTurn) != 0, virtualHeight};
  f32 x = position.x, y = position.y;
  m_pBatch->Lock();
  // Where the mesh lends its vertex array, the quads are written as whole
  // records (VertexLayout.h): corners 3 and 4 repeat corners 2 and 1, and a
  // code met before in this line is a copy of its first quad with the
  // positions of its own. The first quad of a code is written through
  // SetVertex, in the renderer's own form.
  u8 stride = 0;
  u8* vertices = static_cast<u8*>(m_pBatch->GetVertexData(&stride));
  const u32 vertexCount = m_pBatch->GetVertexCount();
  struct FirstQuad {
    u32 code = 0xFFFFFFFFu;
    u32 vertex = 0;
  } firstQuads[kGlyphsPerPage];
  LayoutTextLine(Glyphs(), text, n, style, &x, &y, [&](char16_t code, const GlyphVertex* q) {
    const u32 page = code / kGlyphsPerPage;
    // Codes of a page the batch has no subset for add no quad.
    if (page >= pages) return;
    // With room for 100 characters, the third quad on page 1 starts at 600 + 12 = 612.
    const u32 base = page * perPage + m_QuadCounters[page];
    m_QuadCounters[page] += kVerticesPerQuad;
    if (!vertices || stride < kVertexPositionBytes || base + kVerticesPerQuad > vertexCount) {
      for (u32 k = 0; k < kVerticesPerQuad; ++k) {
        m_pBatch->SetVertex(base + k, q[k].x, q[k].y, 0.0f, color, q[k].u, q[k].v, 0.0f, 0.0f, 0.0f, 0);
      }
      return;
    }
    u8* quad = vertices + static_cast<size_t>(base) * stride;
    // Codes from different pages can fall on the same slot, so the full code is compared. The
    // later one replaces the entry, which costs a repeated write but cannot give a wrong glyph.
    // The initial 0xFFFFFFFF matches no 16-bit code.
    FirstQuad& first = firstQuads[code % kGlyphsPerPage];
    if (first.code == code) {
      const u8* from = vertices + static_cast<size_t>(first.vertex) * stride;
      // Colour is the same for the whole line and the texture coordinates depend on the code, so
      // only positions need rewriting.
      CopyVertexRecords(quad, from, kVerticesPerQuad, stride);
      for (u32 k = 0; k < kVerticesPerQuad; ++k) WriteVertexPosition(quad + k * stride, q[k].x, q[k].y, 0.0f);
      return;
    }
    for (u32 k : {0u, 1u, 2u, 5u})
      m_pBatch->SetVertex(base + k, q[k].x, q[k].y, 0.0f, color, q[k].u, q[k].v, 0.0f, 0.0f, 0.0f, 0);
    // These copies read corners 2 and 1 and must follow the SetVertex calls that write them.
    CopyVertexRecords(quad + 3 * stride, quad + 2 * stride, 1, stride);
    CopyVertexRecords(quad + 4 * stride, quad + 1 * stride, 1, stride);
    first = {code, base};
  });
  for (u32 p = 0; p < pages; ++p) {
    const u32 v = m_QuadCounters[p];
    // Pages without quads are set too, which clears the counts left by the previous line. Four
    // quads give 24 vertices and 8 triangles.
    m_pBatch->SetSubset(p, p * perPage, v, p * perPage, v, v / 3, ePrimTriangleList, m_CullMode, kNoSubset);
  }
  m_pBatch->Unlock(1);

  // Points into the caller's string, which must outlive the drawing; null means that the
  // terminator was reached.
  m_pRemainingText = text[n] ? text + n : nullptr;
  return {x, y + trailing, 0.0f};
}

void CVellFont::DrawPass(u32 flags, const void* extra, bool shadow) {
  // Starting from identity keeps the shadow pass's offset out of the text pass that follows.
  m_pBatch->SetIdentity();
  ApplyTransformFlags(m_pBatch, flags, extra);
  if (shadow) {
    const CVector3 offset{2.0f, (flags & eTextQuarterTurn) ? -2.0f : 2.0f, 0.0f};
    m_pBatch->Translate(&offset);
  }
  m_pBatch->Render();
}

Result CVellFont::Flush(u32 flags, const void* extra, u32) {
  if (!m_pBatch) return eFailed;
  m_pBatch->UseOwnMatrix();
  // The shadow is rendered first so that the text lies over it. A colour of 0x80FF0000 gives a
  // shadow of 0x80000000, and the text's colour is put back before its own pass. Both passes use
  // the vertices already in the batch.
  if (flags & eTextShadow) {
    const ColorARGB color = m_pBatch->GetColor();
    m_pBatch->SetColor(color & 0xFF000000u);  // black with the text's alpha
    DrawPass(flags, extra, true);
    m_pBatch->SetColor(color);
  }
  DrawPass(flags, extra, false);
  return eOK;
}
