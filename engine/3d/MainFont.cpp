/*
 * Chooses a font type, creates the matching object and fills it by one of three routes. TrueType
 * and glyph fonts take a single AutoLoad call each. A charset font takes two steps in a fixed
 * order: its description, which supplies the page count, then one texture per page, handed to the
 * font together once the last has loaded. For archives, lookup and load communicate through the
 * packer entry, so each load must follow the lookup of its own name.
 */
#include "engine/3d/MainFont.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/CharsetFont.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Texture.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr char16_t kSection[] = u"MAIN_FONT";
constexpr u32 kFontTextureFlags = 1;
constexpr u32 kFontSamplerFlags = 82;
constexpr u32 kMainFontCharacters = 1024;

bool FindIn(SharedInfos* shared, PackerEntry* packer, const char16_t* name) {
  // An absent or closed archive counts as "not found", which lets callers fall through to the main
  // packer without checking first.
  if (!packer || !packer->m_File) return false;
  const PackerLookup lookup = shared->pfGetResPacker ? shared->pfGetResPacker : FindPackerEntry;
  return Succeeded(lookup(name, packer));
}

// Reads the charset file from the chosen source. With the packer source the external archive has
// priority, and a file found there that fails to load ends the attempt: the main packer is tried
// only when the external archive lacks the name.
Result LoadCharsetDescription(SharedInfos* shared, const CParam* param, u32 dataSource, PackerEntry* external,
                              CCharsetFont* font) {
  if (dataSource != eResPacker) {
    return Failed(AutoLoadFontCharsetFromParam(dataSource, font, param, kSection, u"MAIN_FONT_CHARSET_FILE_PATH", u"",
                                               shared))
               ? eFailed
               : eOK;
  }
  char16_t* name = shared->m_NameBuffer;
  // Without parameters nothing else writes the shared buffer, so this keeps a name left by earlier
  // work from being looked up.
  name[0] = 0;
  if (param) param->ReadString(kSection, u"MAIN_FONT_CHARSET_FILE_PATH", u"", name, kMaxPath);
  if (FindIn(shared, external, name)) {
    if (Succeeded(font->LoadFontCharsetFromPacker(external))) return eOK;
    WriteLog(shared->m_LogPath, 1, u"# CManagedWorld::LoadFont LoadFontCharsetFromPacker external failed! (\"%s\")\n",
             name);
    return eFailed;
  }
  if (FindIn(shared, &shared->m_Packer, name) && Succeeded(font->LoadFontCharsetFromPacker(&shared->m_Packer))) {
    return eOK;
  }
  WriteLog(shared->m_LogPath, 1, u"# CManagedWorld::LoadFont LoadFontCharsetFromPacker failed! (\"%s\")\n", name);
  return eFailed;
}

// Loads the pages in index order and stops at the first failure, before SetPageTextures, so the
// font never receives a partial set. The description must be loaded first because GetPageCount
// sizes the loop.
Result LoadPageTextures(SharedInfos* shared, const CParam* param, u32 textureSource, PackerEntry* external,
                        CCharsetFont* font) {
  char16_t pattern[kMaxPath] = {};
  if (param) {
    param->ReadString(kSection, u"MAIN_FONT_CHARSET_TEXTURE_PATH", u"charset.%d.png", pattern, kMaxPath);
  } else {
    Format(pattern, kMaxPath, u"%s", u"charset.%d.png");
  }
  C3DEngine* engine = Get3DEngine(shared);
  if (!engine) return eFailed;
  const u32 pages = font->GetPageCount();
  std::vector<C3DTexture*> textures(pages, nullptr);
  bool fromExternal = false;
  char16_t name[kMaxPath];
  for (u32 i = 0; i < pages; ++i) {
    // Pages that fail stay registered with the engine and go with it.
    C3DTexture* texture = engine->CreateTexture(kFontTextureFlags, kFontSamplerFlags);
    // With the default pattern, page 3 is looked up as "charset.3.png".
    if (!texture || !FormatPageTextureName(pattern, i, name, kMaxPath)) return eFailed;
    if (textureSource == eResPacker) {
      // Page 0 decides: found in the external archive, every page must come from there.
      if (i == 0) fromExternal = FindIn(shared, external, name);
      PackerEntry* entry = nullptr;
      if (fromExternal) {
        if (i > 0 && !FindIn(shared, external, name)) {
          WriteLog(shared->m_LogPath, 0, u"# CManagedWorld::LoadFont failed! Can't retrieve external packer file \"%s\"\n",
                   name);
          return eFailed;
        }
        entry = external;
      } else {
        // Reached for page 0 when the external archive lacks it, and from then on for the later
        // pages too, even if the external archive holds some of them.
        if (!FindIn(shared, &shared->m_Packer, name)) {
          WriteLog(shared->m_LogPath, 0, u"# CManagedWorld::LoadFont failed! Can't retrieve packer file \"%s\"\n", name);
          return eFailed;
        }
        entry = &shared->m_Packer;
      }
      if (Failed(texture->LoadTextureFromPacker(entry))) return eFailed;
    } else if (Failed(AutoLoadTexture(textureSource, texture, name, shared))) {
      return eFailed;
    }
    textures[i] = texture;
  }
  return Failed(font->SetPageTextures(textures.data(), pages)) ? eFailed : eOK;
}

}  // namespace

// Works in two passes: the first validates the pattern and remembers where its "%d" stands, the
// second copies the text and puts the page number in that place.
bool FormatPageTextureName(const char16_t* pattern, u32 page, char16_t* out, u32 capacity) {
  if (!pattern || !out || capacity == 0) return false;
  const char16_t* slot = nullptr;
  for (const char16_t* p = pattern; *p; ++p) {
    if (*p != u'%') continue;
    // Refuses "%%", "%02d", a second "%d" and a '%' at the very end, where p[1] is the terminator.
    if (p[1] != u'd' || slot) return false;
    slot = p++;
  }
  if (!slot) return false;
  // The pattern is copied, never used as a format: only the number is formatted.
  char16_t number[16];
  Format(number, u"%u", page);
  u32 n = 0;
  auto put = [&](char16_t c) {
    // One place stays free for the terminator: "charset.3.png" has 13 characters and needs a
    // capacity of 14.
    if (n + 1 >= capacity) return false;
    out[n++] = c;
    return true;
  };
  for (const char16_t* p = pattern; *p; ++p) {
    if (p == slot) {
      for (const char16_t* d = number; *d; ++d) {
        if (!put(*d)) return false;
      }
      // Steps onto the 'd'; the loop's own increment then passes it.
      ++p;
    } else if (!put(*p)) {
      return false;
    }
  }
  out[n] = 0;
  return true;
}

Result LoadMainFont(SharedInfos* shared, u8 forceCharset, u32 appFlags, PackerEntry* externalPacker,
                    CVellFont** font, i32* fontType) {
  if (!shared || !font) return eFailed;
  const CParam* param = shared->m_pMainParam;
  // Without parameters the type is 0, TrueType, unless a charset font is forced.
  const i32 type = forceCharset ? 2 : (param ? param->ReadInt(kSection, u"LOAD_FONT_TYPE", 0) : 0);
  if (fontType) *fontType = type;

  // For type 2 both pointers name one object; charset keeps the derived type that the two charset
  // loaders need. Other numbers, even unknown ones, get a plain CVellFont here and are sorted out
  // further down.
  CCharsetFont* charset = type == 2 ? new (std::nothrow) CCharsetFont(shared) : nullptr;
  CVellFont* created = type == 2 ? charset : new (std::nothrow) CVellFont(shared);
  *font = created;
  if (!created || Failed(created->Create(eFontScreen, kMainFontCharacters))) {
    WriteLog(shared->m_LogPath, 0, u"# CManagedWorld::LoadFont failed! CVellFont error\n");
    return eFailed;
  }

  // With appFlags 0x3001 the data source is 3 and the texture source 1, so a charset font can take
  // its description and its pages from different places.
  const u32 dataSource = (appFlags >> 12) & 0xF;
  if (type == 0) {
    const u8 charSize = static_cast<u8>(param ? param->ReadInt(kSection, u"MAIN_FONT_TTF_CHAR_SIZE_REF", 30) : 30);
    const u8 spacing = static_cast<u8>(param ? param->ReadInt(kSection, u"MAIN_FONT_TTF_SPACE_SIZE_REF", 3) : 3);
    return Failed(AutoLoadFontTTFFromParam(dataSource, created, charSize, spacing, param, kSection,
                                           u"MAIN_FONT_TTF_FILE_PATH", u"MAIN_FONT_TTF_FILE_PATH", shared))
               ? eFailed
               : eOK;
  }
  if (type == 1) {
    return Failed(AutoLoadFontGlyphFromParam(dataSource, created, param, kSection, u"MAIN_FONT_GLYPH_TEXTURE_PATH",
                                             u"MAIN_FONT_GLYPH_TEXTURE_PATH", kSection, u"MAIN_FONT_GLYPH_FILE_PATH",
                                             u"MAIN_FONT_GLYPH_FILE_PATH", shared))
               ? eFailed
               : eOK;
  }
  if (type != 2) return eFailed;  // no font of that kind
  if (Failed(LoadCharsetDescription(shared, param, dataSource, externalPacker, charset))) return eFailed;
  return LoadPageTextures(shared, param, appFlags & 0xF, externalPacker, charset);
}
