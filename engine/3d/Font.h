// CVellFont: the system's text renderer. A font holds a glyph table (one
// atlas rectangle per character code), the header giving the atlas's pixel
// size, and one batch mesh into which each draw writes a textured quad per
// visible character before drawing them in one call. It also measures,
// aligns, hover-tests and wraps text. The managed world owns the main font.
#pragma once

#include <vector>

#include "engine/3d/FontGlyphs.h"
#include "engine/3d/FontLayout.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectBase.h"
#include "engine/core/Packer.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class C3DEngine;
class C3DObject;
class C3DTexture;
class CDataStream;
class CParam;
struct TrueTypeAtlas;

// Creation flags of Create.
enum : u32 {
  eFontScreen = 0x1,  // screen-space quads (the usual case)
  eFontScene = 0x2,   // quads in the 3D scene
  eFontCull0 = 0x4,   // cull mode 0
  eFontCull1 = 0x8,   // cull mode 1 (unless 4 or 0x10)
  eFontCull2 = 0x10,  // cull mode 2 (unless 4)
};

class CVellFont : public CObjectBase {
 public:
  explicit CVellFont(SharedInfos* shared) : m_pSharedInfos(shared) {}
  ~CVellFont() override = default;

  virtual Result CreateCopy(CVellFont* other, u32 maxCharacters);
  virtual Result Create(u32 creationFlags, u32 maxCharacters);
  virtual Result Release();
  // Draws text in as many batches as it needs; returns (pen x, pen y, hover).
  virtual CVector3 DrawText(const char16_t* text, const CVector3& position, u32 flags, ColorARGB color, f32 sx,
                            f32 sy, const CVector2* pointer, const void* extra, u32 extraStride);
  // Writes at most max characters of text into the batch and keeps the rest
  // as the remaining text; returns the pen after them (one line lower when
  // the whole text fitted).
  virtual CVector3 DrawTextLine(const char16_t* text, f32 lineStartX, const CVector3& position, u32 flags,
                                ColorARGB color, f32 sx, f32 sy, const CVector2* pointer, const void* extra,
                                u32 extraStride);
  virtual Result Flush(u32 flags, const void* extra, u32 extraStride);
  // Bitmap-grid font: the atlas plus the [FONT] cells of param.
  virtual Result MakeTextureFromAddress(const CParam* param, const char16_t* name, const void* data, u32 size);
  virtual Result LoadTextureFromPacker(const CParam* param, const PackerEntry* entry);
  virtual Result LoadTextureFromFile(const CParam* param, const char16_t* path);
  // TrueType: rasterise an atlas 1,024 pixels wide at start-up.
  virtual Result MakeFontTTFFromAddress(const char16_t* name, const void* data, u32 size, u8 charSize, u8 spacing);
  virtual Result LoadFontTTFFromPacker(const PackerEntry* entry, u8 charSize, u8 spacing);
  virtual Result LoadFontTTFFromFile(const char16_t* path, u8 charSize, u8 spacing);
  // Writes the ".glyph" table and its ".png" atlas beside the TrueType file.
  virtual Result MakeGlyphFilesFromTTF(const char16_t* path, u8 charSize, u8 spacing);
  // Glyph font: a ".glyph" table and its atlas picture.
  virtual Result MakeFontGlyphFromAddress(const void* textureData, u32 textureSize, const void* glyphData,
                                          u32 glyphSize);
  virtual Result MakeGlyphTextureFromAddress(const void* data, u32 size);
  virtual Result MakeGlyphDataFromAddress(const void* data, u32 size);
  virtual Result LoadFontGlyphFromPacker(const PackerEntry* textureEntry, PackerEntry* glyphEntry);
  virtual Result LoadGlyphTextureFromPacker(const PackerEntry* entry);
  virtual Result LoadGlyphDataFromPacker(PackerEntry* entry);
  virtual Result LoadFontGlyphFromFile(const char16_t* texturePath, const char16_t* glyphPath);
  virtual Result LoadGlyphTextureFromFile(const char16_t* path);
  virtual Result LoadGlyphDataFromFile(const char16_t* path);
  virtual CVector3 MeasureText(const char16_t* text, f32 sx, f32 sy);
  virtual CVector3 AlignPosition(const CVector3& position, u32 flags, const CVector3& size);
  // Copies source into destination (capacity units), breaking lines wider
  // than maxWidth; see WordWrapGlyphText. The second value is not used.
  virtual u32 WordWrap(f32 sx, f32 unused, const char16_t* source, char16_t* destination, u32 capacity,
                       u16 maxWidth, u16 breakChar, const char16_t* noBreakAfter, const char16_t* noBreakBefore);
  virtual C3DTexture* GetPageTexture(u32 subset);
  // Version already read: 256 rects (codes 32 to 287), then the header.
  virtual Result ReadGlyphData(CDataStream* stream);

  bool HitTest(const char16_t* text, const CVector3& size, u32 flags, CVector3* position, const CVector2& pointer,
               f32 virtualHeight) const;
  // Codes of 256 and above do not fit the table and are ignored.
  void SetGlyphRect(u32 code, const GlyphRect& rect);

  const GlyphRect* GetGlyphRects() const { return m_Rects.empty() ? nullptr : m_Rects.data(); }
  const GlyphHeader* GetGlyphHeader() const { return m_Headers.empty() ? nullptr : m_Headers.data(); }
  const char16_t* GetRemainingText() const { return m_pRemainingText; }
  u32 GetCullMode() const { return m_CullMode; }
  u32 GetMaxCharacters() const { return m_MaxCharacters; }
  C3DObject* GetBatch() const { return m_pBatch; }

 protected:
  C3DEngine* Engine() const;
  GlyphTableView Glyphs() const;
  // The batch mesh of the creation flags, and the cull mode they ask for.
  Result CreateBatch(u32 creationFlags);
  // One mesh like another's (flags and cull mode), for CreateCopy.
  Result CreateBatchLike(const CVellFont& other);
  // Subset p of pageCount uses vertices and indices p x max x 6 onwards.
  Result BuildBatchSubsets(u32 pageCount);
  // Stage-0 textures of other's batch, each referenced once more.
  Result CopyPageTextures(const CVellFont& other);
  // DrawTextLine of both font kinds; charset fonts highlight whenever hovered.
  CVector3 DrawLine(const char16_t* text, f32 lineStartX, const CVector3& position, u32 flags, ColorARGB color,
                    f32 sx, f32 sy, const CVector2* pointer, const void* extra, u32 extraStride,
                    bool highlightAlways);
  void DrawPass(u32 flags, const void* extra, bool shadow);
  // The grid font's header, from the atlas's size.
  void SetGridHeader();
  // The rects and header of a TrueType atlas and its texture on the batch.
  Result InstallAtlas(const TrueTypeAtlas& atlas, u8 charSize);
  // A new unnamed (never shared) texture of the pixels as the batch's stage 0.
  Result AttachAtlasTexture(u16 width, u16 height, u8 bitsPerPixel, const u8* pixels);

  SharedInfos* m_pSharedInfos;
  std::vector<GlyphRect> m_Rects;      // pages x 256, code c at index c; empty before Create
  std::vector<GlyphHeader> m_Headers;  // one per page
  std::vector<u32> m_QuadCounters;     // vertices written per page by the last DrawTextLine
  const char16_t* m_pRemainingText = nullptr;  // where the last DrawTextLine stopped; null at the end
  u32 m_CullMode = 1;
  u32 m_MaxCharacters = 1024;          // characters per batch
  bool m_bSceneText = false;           // created with eFontScene: only the centring flags align
  f32 m_GridCellHeight = 1.0f / 16;    // grid fonts: cell height in texture coordinates
  C3DObject* m_pBatch = nullptr;
};

// The 3D engine of the world that shared belongs to, or null.
C3DEngine* Get3DEngine(const SharedInfos* shared);
