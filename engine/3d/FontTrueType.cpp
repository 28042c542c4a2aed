#include "engine/3d/FontTrueType.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/3d/IsolatedAnswer.h"
#include "platform/os/Files.h"
#include "platform/os/Isolated.h"

namespace {

constexpr u32 kRowWidth = kAtlasWidth - kAtlasMargin;  // room of an empty row
constexpr u32 kMaxAtlasHeight = 32768;                 // the largest power of two a texture side holds
constexpr int kMaxFitSteps = 4096;

// Sets the largest pixel size whose scaled bounding box is at most charSize
// pixels high, starting from the estimate units-per-EM x size / box height.
bool FitPixelSize(FT_Face face, u8 charSize) {
  const FT_Long box = static_cast<FT_Long>(face->bbox.yMax) - face->bbox.yMin;
  if (box <= 0) return false;  // no height to fit
  FT_Long s = static_cast<FT_Long>(face->units_per_EM) * charSize / box;
  if (s < 1) s = 1;
  const FT_Long target = static_cast<FT_Long>(charSize) * 64;
  auto height = [face, box](FT_Long size, FT_Long* h) {
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(size), static_cast<FT_UInt>(size)) != 0) return false;
    *h = FT_MulFix(box, face->size->metrics.y_scale);
    return true;
  };
  FT_Long h = 0;
  if (!height(s, &h)) return false;
  for (int i = 0; i < kMaxFitSteps && h < target; ++i) {
    if (!height(++s, &h)) return false;
  }
  for (int i = 0; i < kMaxFitSteps && h > target && s > 1; ++i) {
    if (!height(--s, &h)) return false;
  }
  return true;
}

// Loads and renders one glyph, unless its outline is larger than a glyph
// of any char size can be: a cell is at most an atlas row wide, and a
// char size of 255 makes a sound glyph about that high. A damaged outline
// of millions of pixels would otherwise be rendered (and a pixel size
// fitted to a damaged bounding box makes every glyph such an outline).
bool LoadGlyph(FT_Face face, FT_UInt index) {
  constexpr FT_Pos kMaxGlyphSide = static_cast<FT_Pos>(kAtlasWidth) * 64;  // 26.6 pixels
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
  const FT_Glyph_Metrics& m = face->glyph->metrics;
  if (m.width > kMaxGlyphSide || m.height > kMaxGlyphSide || m.horiAdvance > kMaxGlyphSide) return false;
  return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

Result Build(FT_Face face, u8 charSize, u8 spacing, TrueTypeAtlas* out) {
  if ((face->face_flags & FT_FACE_FLAG_SCALABLE) == 0 || (face->face_flags & FT_FACE_FLAG_HORIZONTAL) == 0) {
    return eFailed;
  }
  if (charSize == 0 || !FitPixelSize(face, charSize)) return eFailed;

  // First pass: cell widths, row count, ascent and descent. The cells are
  // kept so that the second pass lays out exactly what was measured.
  u32 cells[kAtlasCodes];
  u32 rowCount = 1;
  i64 freeWidth = kRowWidth;
  i64 ascent = 0, descent = 0;
  u32 loaded = 0;
  for (u32 i = 0; i < kAtlasCodes; ++i) {
    const FT_UInt index = FT_Get_Char_Index(face, kAtlasFirstCode + i);
    cells[i] = kAtlasMargin;
    if (!LoadGlyph(face, index)) continue;
    ++loaded;
    const FT_GlyphSlot slot = face->glyph;
    const i64 advance = slot->advance.x >> 6;
    cells[i] = static_cast<u32>((advance > 0 ? advance : 0) + kAtlasMargin);
    if (cells[i] > freeWidth) {
      ++rowCount;
      freeWidth = kRowWidth;
    }
    freeWidth -= cells[i];
    const i64 top = slot->bitmap_top;
    const i64 below = static_cast<i64>(slot->bitmap.rows) - top;
    if (top > ascent) ascent = top;
    if (below > descent) descent = below;
  }

  if (loaded == 0) return eFailed;  // a font of no glyph at all, or of damaged ones only
  const i64 glyphHeight = ascent + descent;
  const i64 rowHeight = glyphHeight + kAtlasMargin;
  const i64 needed = static_cast<i64>(rowCount) * rowHeight + kAtlasMargin;
  if (needed > kMaxAtlasHeight) return eFailed;
  u32 height = 16;
  while (height < needed) height <<= 1;

  u8* coverage = static_cast<u8*>(std::calloc(static_cast<size_t>(kAtlasWidth) * height, 1));
  if (!coverage) return eOutOfMemory;

  // Second pass: rasterise into the cells. Rows of the buffer count from
  // the bottom; pixels that fall outside the atlas are dropped.
  i64 x = kAtlasMargin;
  i64 baseline = ascent + kAtlasMargin;
  for (u32 i = 0; i < kAtlasCodes; ++i) {
    const i64 cell = cells[i];
    if (cell > static_cast<i64>(kAtlasWidth) - x) {
      baseline += rowHeight;
      x = kAtlasMargin;
    }
    GlyphRect& r = out->m_Rects[i];
    r.u0 = static_cast<f32>(x) / kAtlasWidth;
    r.v0 = static_cast<f32>(baseline - ascent) / static_cast<f32>(height);
    r.u1 = static_cast<f32>(x + cell - kAtlasMargin + spacing) / kAtlasWidth;
    r.v1 = r.v0 + static_cast<f32>(glyphHeight) / static_cast<f32>(height);

    const FT_UInt index = FT_Get_Char_Index(face, kAtlasFirstCode + i);
    if (LoadGlyph(face, index) && face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      const i64 top = face->glyph->bitmap_top;
      const i64 left = face->glyph->bitmap_left;
      const i64 pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
      for (i64 row = 0; row < static_cast<i64>(bm.rows); ++row) {
        const i64 target = static_cast<i64>(height) - (baseline - top + row);
        if (target < 0 || target >= static_cast<i64>(height)) continue;
        const i64 sourceRow = bm.pitch < 0 ? static_cast<i64>(bm.rows) - 1 - row : row;
        const u8* src = bm.buffer + sourceRow * pitch;
        u8* dst = coverage + target * kAtlasWidth;
        for (i64 col = 0; col < static_cast<i64>(bm.width); ++col) {
          const i64 column = x + left + col;
          if (column >= 0 && column < static_cast<i64>(kAtlasWidth)) dst[column] = src[col];
        }
      }
    }
    x += cell;
  }
  out->m_pCoverage = coverage;
  out->m_Height = height;
  return eOK;
}

// ---- The build in a child process ----
//
// FreeType takes a damaged font further than a start-up step may go: it
// renders glyphs of any size and runs a font's hinting programs for
// seconds. So the atlas is built in a child process that hands back the
// finished atlas; a child that crashes, stalls past the time allowed or
// sends anything malformed means a refused font, and the caller's atlas is
// only filled once the whole answer has been checked.

// A sound font builds in a tenth of a second, even under the sanitizers.
constexpr i64 kBuildAllowedMs = 3000;
constexpr int kChildFailed = 1;
constexpr int kChildOutOfMemory = 2;
constexpr u64 kAnswerHeader = 4 + sizeof(TrueTypeAtlas::m_Rects);

using FaceOpener = FT_Error (*)(FT_Library library, const void* context, FT_Face* face);

struct BuildJob {
  FaceOpener open;
  const void* context;
  u8 charSize;
  u8 spacing;
};

// The child's side: opens the face, builds, and sends the height, the rects
// and the coverage rows.
int BuildInChild(void* context, int output) {
  const auto* job = static_cast<const BuildJob*>(context);
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return kChildFailed;
  FT_Face face = nullptr;
  int code = kChildFailed;
  if (job->open(library, job->context, &face) == 0) {
    TrueTypeAtlas atlas;
    const Result r = Build(face, job->charSize, job->spacing, &atlas);
    if (r == eOutOfMemory) code = kChildOutOfMemory;
    if (Succeeded(r)) {
      u8 height[4];
      for (int i = 0; i < 4; ++i) height[i] = static_cast<u8>(atlas.m_Height >> (8 * i));
      if (OsWriteAll(output, height, sizeof height) && OsWriteAll(output, atlas.m_Rects, sizeof atlas.m_Rects) &&
          OsWriteAll(output, atlas.m_pCoverage, static_cast<size_t>(kAtlasWidth) * atlas.m_Height)) {
        code = 0;
      }
    }
    // The process ends here: nothing the child made needs freeing.
  }
  return code;
}

// Fills out from the child's answer; eFailed when it is not a whole atlas.
Result TakeAnswer(const std::vector<u8>& answer, TrueTypeAtlas* out) {
  if (answer.size() < kAnswerHeader) return eFailed;
  const u32 height = answer[0] | answer[1] << 8 | answer[2] << 16 | static_cast<u32>(answer[3]) << 24;
  if (height < 16 || height > kMaxAtlasHeight || (height & (height - 1)) != 0 ||
      answer.size() != kAnswerHeader + static_cast<u64>(kAtlasWidth) * height) {
    return eFailed;
  }
  u8* coverage = static_cast<u8*>(std::malloc(static_cast<size_t>(kAtlasWidth) * height));
  if (!coverage) return eOutOfMemory;
  std::memcpy(out->m_Rects, answer.data() + 4, sizeof out->m_Rects);
  std::memcpy(coverage, answer.data() + kAnswerHeader, static_cast<size_t>(kAtlasWidth) * height);
  out->m_pCoverage = coverage;
  out->m_Height = height;
  return eOK;
}

Result BuildIsolated(FaceOpener open, const void* context, u8 charSize, u8 spacing, TrueTypeAtlas* out) {
  BuildJob job{open, context, charSize, spacing};
  std::vector<u8> answer;
  const u64 limit = kAnswerHeader + static_cast<u64>(kAtlasWidth) * kMaxAtlasHeight;
  const OsIsolatedResult r =
      OsRunIsolated(BuildInChild, &job, limit, kBuildAllowedMs, KeepIsolatedAnswer, &answer);
  if (r.status == eIsolatedRefused) return eOutOfMemory;
  if (r.status != eIsolatedDone) return eFailed;
  if (r.exitCode == kChildOutOfMemory) return eOutOfMemory;
  if (r.exitCode != 0) return eFailed;
  return TakeAnswer(answer, out);
}

struct MemoryFont {
  const void* data;
  u32 size;
};

FT_Error OpenMemoryFace(FT_Library library, const void* context, FT_Face* face) {
  const auto* font = static_cast<const MemoryFont*>(context);
  return FT_New_Memory_Face(library, static_cast<const FT_Byte*>(font->data), static_cast<FT_Long>(font->size), 0,
                            face);
}

FT_Error OpenFileFace(FT_Library library, const void* context, FT_Face* face) {
  return FT_New_Face(library, static_cast<const std::string*>(context)->c_str(), 0, face);
}

void PutU32(u8* p, u32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

void PutF32(u8* p, f32 v) {
  u32 bits;
  std::memcpy(&bits, &v, 4);
  PutU32(p, bits);
}

}  // namespace

Result BuildTrueTypeAtlasFromMemory(const void* data, u32 size, u8 charSize, u8 spacing, TrueTypeAtlas* out) {
  if (!data || size == 0) return eFailed;
  const MemoryFont font{data, size};
  return BuildIsolated(OpenMemoryFace, &font, charSize, spacing, out);
}

Result BuildTrueTypeAtlasFromFile(const char16_t* path, u8 charSize, u8 spacing, TrueTypeAtlas* out) {
  if (!path) return eFailed;
  const std::string native = OsNativePath(path);
  return BuildIsolated(OpenFileFace, &native, charSize, spacing, out);
}

void FreeTrueTypeAtlas(TrueTypeAtlas* atlas) {
  std::free(atlas->m_pCoverage);
  atlas->m_pCoverage = nullptr;
  atlas->m_Height = 0;
}

Result WriteGlyphFile(const char16_t* path, const GlyphRect* rects, const GlyphHeader& header) {
  u8 bytes[kGlyphFileSize] = {};
  bytes[0] = static_cast<u8>(kGlyphFileVersion & 0xFF);
  bytes[1] = static_cast<u8>(kGlyphFileVersion >> 8);
  u8* p = bytes + 2;
  for (u32 i = 0; i < kGlyphsPerPage; ++i, p += kGlyphRectBytes) {
    PutF32(p, rects[i].u0);
    PutF32(p + 4, rects[i].v0);
    PutF32(p + 8, rects[i].u1);
    PutF32(p + 12, rects[i].v1);
  }
  p[0] = header.m_CharSize;  // then three bytes of padding, left zero
  PutF32(p + 4, header.m_TextureWidth);
  PutF32(p + 8, header.m_TextureHeight);

  std::FILE* file = OsFileOpen(path, "wb");
  if (!file) return eFailed;
  const bool written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
  const bool closed = std::fclose(file) == 0;
  return written && closed ? eOK : eFailed;
}

u8* MakeGlyphPicture(const TrueTypeAtlas& atlas) {
  const u32 h = atlas.m_Height;
  u8* rgba = static_cast<u8*>(std::malloc(static_cast<size_t>(kAtlasWidth) * h * 4));
  if (!rgba || !atlas.m_pCoverage) {
    std::free(rgba);
    return nullptr;
  }
  // Picture row k shows buffer row h - k; row 0 would be buffer row h, one
  // past the buffer, and lies in the blank top margin: fully transparent.
  for (u32 k = 0; k < h; ++k) {
    u8* dst = rgba + static_cast<size_t>(k) * kAtlasWidth * 4;
    const u8* src = k == 0 ? nullptr : atlas.m_pCoverage + static_cast<size_t>(h - k) * kAtlasWidth;
    for (u32 col = 0; col < kAtlasWidth; ++col) {
      dst[col * 4 + 0] = 255;
      dst[col * 4 + 1] = 255;
      dst[col * 4 + 2] = 255;
      dst[col * 4 + 3] = src ? src[col] : 0;
    }
  }
  return rgba;
}
