/*
 * Turns a resource name, given directly or read from a parameter file, into a load call on a
 * texture, 3D object or font. Most loaders pass a lambda to Run: ReadName fetches the name,
 * RunNamed has Lookup fill a Found for the chosen source, and the lambda picks the target's method
 * by the fields that are set. The existence test and the glyph font, which needs two names, call
 * ReadName and do the rest themselves. Lookups through Run share shared->m_StaticResource and
 * shared->m_Packer, so a result must be used before the next lookup.
 */
#include "engine/3d/AutoLoad.h"

#include "engine/3d/CharsetFont.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "platform/os/Files.h"

namespace {

// Step names of one member, one per source kind.
struct Steps {
  // Labels for the log only: StepOf picks one by source, and nothing is called through them.
  const char16_t* m_Static;
  const char16_t* m_Packer;
  const char16_t* m_File;
};

// Where a named resource was found.
struct Found {
  // Borrowed from the caller, often the local array in Run, so a Found must not outlive that call.
  const char16_t* m_pName = nullptr;  // the name, or for eResFile the full path
  const void* m_pData = nullptr;      // eResStatic
  u32 m_Size = 0;
  // Null for the other sources, which is why the loaders test this first, then m_bFile, and take
  // what is left as built-in data.
  PackerEntry* m_pEntry = nullptr;    // eResPacker: positioned at the entry's data
  bool m_bFile = false;               // eResFile: m_pName is the path
};

// Lookup and StepOf treat every value that is neither eResStatic nor eResPacker as a file, so a
// source has to pass this test before it reaches them.
bool IsSource(u32 source) { return source == eResStatic || source == eResPacker || source == eResFile; }

// logged goes to the log and named to the error text. They differ for AutoLoadTexture with
// eResFile: with data path "data/" and name "a.png" the log shows data/a.png and the text a.png.
void LogFailure(SharedInfos* shared, const char16_t* member, const char16_t* step, const char16_t* logged,
                const char16_t* named) {
  WriteLog(shared->m_LogPath, 1, u"# %s::%s failed! (\"%s\")\n", member, step, logged);
  Format(shared->m_ErrorText, kMaxPath, u"Missing file: %s", named);
}

// Looks name up in the source; false when it is not there. A SharedInfos
// without a lookup counts as a failed lookup.
bool Lookup(u32 source, const char16_t* name, SharedInfos* shared, PackerEntry* entry, Found* found) {
  found->m_pName = name;
  if (source == eResStatic) {
    if (!shared->pfGetResStatic || Failed(shared->pfGetResStatic(name, &shared->m_StaticResource))) return false;
    found->m_pData = shared->m_StaticResource.m_pData;
    found->m_Size = shared->m_StaticResource.m_Size;
    return true;
  }
  if (source == eResPacker) {
    if (!shared->pfGetResPacker || Failed(shared->pfGetResPacker(name, entry))) return false;
    found->m_pEntry = entry;
    return true;
  }
  // There is no check here that the file exists: that comes out when the load, or
  // AutoExistingFromParam, opens it. The name must already be the full path.
  found->m_bFile = true;
  return true;
}

const char16_t* StepOf(u32 source, const Steps& steps) {
  return source == eResStatic ? steps.m_Static : source == eResPacker ? steps.m_Packer : steps.m_File;
}

// The name (lookup name or full path) is given; errorName goes into the
// error text.
template <typename Load>
Result RunNamed(u32 source, const char16_t* member, const Steps& steps, const char16_t* name,
                const char16_t* errorName, SharedInfos* shared, Load&& load) {
  Found found;
  // load runs only after a successful lookup. It also returns false for a null target, so that
  // case is reported in the same words as a missing resource.
  if (Lookup(source, name, shared, &shared->m_Packer, &found) && load(found)) return eOK;
  LogFailure(shared, member, StepOf(source, steps), name, errorName);
  return eFailed;
}

// Reads the name from the parameter file (eResFile: the full path under the
// data folder).
void ReadName(u32 source, const CParam* param, const char16_t* section, const char16_t* key, const char16_t* def,
              SharedInfos* shared, char16_t* name) {
  name[0] = 0;
  if (!param) {  // no parameter file: every key is missing
    // With def "a.png" and data path "data/", eResFile gives data/a.png and the other sources
    // a.png. Without def the name stays empty and is still looked up.
    if (def) Format(name, kMaxPath, u"%s%s", source == eResFile ? shared->m_DataPath : u"", def);
    return;
  }
  if (source == eResFile) {
    param->ReadPath(section, key, def, name, kMaxPath, shared->m_DataPath);
  } else {
    param->ReadString(section, key, def, name, kMaxPath);
  }
}

// ReadName, then RunNamed.
template <typename Load>
Result Run(u32 source, const char16_t* member, const Steps& steps, const char16_t* section, const char16_t* key,
           const char16_t* def, const CParam* param, SharedInfos* shared, Load&& load) {
  if (!IsSource(source)) return eFailed;  // nothing was loaded: no success to report
  if (!shared) return eFailed;
  char16_t name[kMaxPath];
  ReadName(source, param, section, key, def, shared, name);
  // One name serves both the log and the error text, so for eResFile the text shows the full path
  // here.
  return RunNamed(source, member, steps, name, name, shared, load);
}

constexpr Steps kTextureSteps{u"MakeTextureFromAddress", u"LoadTextureFromPacker", u"LoadTextureFromFile"};

bool LoadTexture(C3DTexture* texture, const Found& f) {
  if (!texture) return false;
  if (f.m_pEntry) return Succeeded(texture->LoadTextureFromPacker(f.m_pEntry));
  if (f.m_bFile) return Succeeded(texture->LoadTextureFromFile(f.m_pName));
  return Succeeded(texture->MakeTextureFromAddress(static_cast<const u8*>(f.m_pData), f.m_Size, f.m_pName));
}

}  // namespace

// The target is not tested up front: with a null texture the name is still read and looked up,
// then LoadTexture returns false and the failure is logged.
Result AutoLoadTextureFromParam(u32 source, C3DTexture* texture, const char16_t* section, const char16_t* key,
                                const char16_t* def, const CParam* param, SharedInfos* shared) {
  return Run(source, u"AutoLoadTextureFromParam", kTextureSteps, section, key, def, param, shared,
             [texture](const Found& f) { return LoadTexture(texture, f); });
}

Result AutoLoadTexture(u32 source, C3DTexture* texture, const char16_t* name, SharedInfos* shared) {
  if (!IsSource(source)) return eFailed;  // nothing was loaded: no success to report
  if (!shared || !name) return eFailed;
  char16_t path[kMaxPath];
  const char16_t* lookup = name;
  if (source == eResFile) {
    Format(path, kMaxPath, u"%s%s", shared->m_DataPath, name);
    lookup = path;
  }
  return RunNamed(source, u"AutoLoadTexture", kTextureSteps, lookup, name, shared,
                  [texture](const Found& f) { return LoadTexture(texture, f); });
}

C3DTexture* AutoLoadTextureFromParamEx(u32 source, u32 textureFlags, u32 samplerFlags, const char16_t* section,
                                       const char16_t* key, const char16_t* def, const CParam* param,
                                       SharedInfos* shared) {
  static constexpr Steps steps{u"eMakeTextureFromAddress", u"eLoadTextureFromPacker", u"eLoadTextureFromFile"};
  if (!IsSource(source)) return nullptr;
  C3DTexture* texture = nullptr;
  // Run's result can be dropped: texture is non-null exactly when the lambda succeeds, so null
  // already stands for failure, a null shared included. The lambda captures by reference because
  // it has to set texture.
  Run(source, u"AutoLoadTextureFromParamEx", steps, section, key, def, param, shared, [&](const Found& f) {
    C3DEngine* engine = Get3DEngine(shared);
    if (!engine) return false;
    if (f.m_pEntry) {
      texture = engine->GetTextureFromPacker(textureFlags, samplerFlags, f.m_pEntry);
    } else if (f.m_bFile) {
      texture = engine->GetTextureFromFile(textureFlags, samplerFlags, f.m_pName);
    } else {
      texture = engine->GetTextureFromAddress(textureFlags, samplerFlags, static_cast<const u8*>(f.m_pData), f.m_Size,
                                              f.m_pName);
    }
    return texture != nullptr;
  });
  return texture;
}

Result AutoLoad3DObjectTextureFromParam(u32 source, C3DObject* object, u32 textureFlags, u32 samplerFlags, u32 stage,
                                        const char16_t* section, const char16_t* key, const char16_t* def,
                                        const CParam* param, SharedInfos* shared) {
  return Run(source, u"AutoLoad3DObjectTextureFromParam", kTextureSteps, section, key, def, param, shared,
             [&](const Found& f) {
               if (!object) return false;
               if (f.m_pEntry) return Succeeded(object->LoadTextureFromPacker(textureFlags, samplerFlags, f.m_pEntry, stage));
               if (f.m_bFile) return Succeeded(object->LoadTextureFromFile(textureFlags, samplerFlags, f.m_pName, stage));
               return Succeeded(
                   object->MakeTextureFromAddress(textureFlags, samplerFlags, f.m_pData, f.m_Size, stage, f.m_pName));
             });
}

// Works as AutoLoad3DObjectTextureFromParam does, with subset passed before stage to each load,
// and with step names of its own for the log.
Result AutoLoad3DObjectOneTextureFromParam(u32 source, C3DObject* object, u32 textureFlags, u32 samplerFlags,
                                           u32 subset, u32 stage, const char16_t* section, const char16_t* key,
                                           const char16_t* def, const CParam* param, SharedInfos* shared) {
  static constexpr Steps steps{u"MakeOneTextureFromAddress", u"LoadOneTextureFromPacker", u"LoadOneTextureFromFile"};
  return Run(source, u"AutoLoad3DObjectOneTextureFromParam", steps, section, key, def, param, shared,
             [&](const Found& f) {
               if (!object) return false;
               if (f.m_pEntry) {
                 return Succeeded(object->LoadOneTextureFromPacker(textureFlags, samplerFlags, f.m_pEntry, subset, stage));
               }
               if (f.m_bFile) {
                 return Succeeded(object->LoadOneTextureFromFile(textureFlags, samplerFlags, f.m_pName, subset, stage));
               }
               return Succeeded(object->MakeOneTextureFromAddress(textureFlags, samplerFlags, f.m_pData, f.m_Size,
                                                                  subset, stage, f.m_pName));
             });
}

Result AutoExistingFromParam(u32 source, const char16_t* section, const char16_t* key, const char16_t* def,
                             const CParam* param, SharedInfos* shared) {
  static constexpr Steps steps{u"m_pSharedInfos->pfGetResStatic", u"m_pSharedInfos->pfGetResPacker", u"FileOpen"};
  if (!IsSource(source)) return eFailed;  // nothing was loaded: no success to report
  if (!shared) return eFailed;
  char16_t name[kMaxPath];
  ReadName(source, param, section, key, def, shared, name);
  Found found;
  // This is the same lookup the loads use, so an archive test hands over shared->m_Packer, and an
  // entry found there earlier must be done with by now.
  bool exists = Lookup(source, name, shared, &shared->m_Packer, &found);
  if (exists && found.m_bFile) {
    // Lookup accepts every file name, so the file is opened to find out. One that exists but
    // cannot be opened for reading counts as absent.
    std::FILE* file = OsFileOpen(name, "rb");
    exists = file != nullptr;
    if (file) std::fclose(file);
  }
  if (exists) return eOK;
  // LogFailure is not used because it would write m_ErrorText. The line gives section and key
  // instead of the name, a null one as an empty string.
  WriteLog(shared->m_LogPath, 1, u"# AutoExistingFromParam::%s failed! Section:\"%s\" Key:\"%s\"\n",
           StepOf(source, steps), section ? section : u"", key ? key : u"");
  return eFailed;
}

Result AutoLoadFontTTFFromParam(u32 source, CVellFont* font, u8 charSize, u8 spacing, const CParam* param,
                                const char16_t* section, const char16_t* key, const char16_t* def,
                                SharedInfos* shared) {
  static constexpr Steps steps{u"MakeFontTTFFromAddress", u"LoadFontTTFFromPacker", u"LoadFontTTFFromFile"};
  return Run(source, u"AutoLoadFontTTFFromParam", steps, section, key, def, param, shared, [&](const Found& f) {
    if (!font) return false;
    if (f.m_pEntry) return Succeeded(font->LoadFontTTFFromPacker(f.m_pEntry, charSize, spacing));
    if (f.m_bFile) return Succeeded(font->LoadFontTTFFromFile(f.m_pName, charSize, spacing));
    // This form takes the name first, then data and size; charSize and spacing go unchanged into
    // all three.
    return Succeeded(font->MakeFontTTFFromAddress(f.m_pName, f.m_pData, f.m_Size, charSize, spacing));
  });
}

Result AutoLoadFontCharsetFromParam(u32 source, CCharsetFont* font, const CParam* param, const char16_t* section,
                                    const char16_t* key, const char16_t* def, SharedInfos* shared) {
  static constexpr Steps steps{u"MakeFontCharsetFromAddress", u"LoadFontCharsetFromPacker",
                               u"LoadFontCharsetFromFile"};
  return Run(source, u"AutoLoadFontCharsetFromParam", steps, section, key, def, param, shared, [&](const Found& f) {
    if (!font) return false;
    if (f.m_pEntry) return Succeeded(font->LoadFontCharsetFromPacker(f.m_pEntry));
    if (f.m_bFile) return Succeeded(font->LoadFontCharsetFromFile(f.m_pName));
    return Succeeded(font->MakeFontCharsetFromAddress(f.m_pData, f.m_Size));
  });
}

// Run handles one name and one load, so the pair is handled here source by source. The glyph name
// is read only after the atlas was found, except with eResFile, where one call takes both paths.
Result AutoLoadFontGlyphFromParam(u32 source, CVellFont* font, const CParam* param, const char16_t* textureSection,
                                  const char16_t* textureKey, const char16_t* textureDef,
                                  const char16_t* glyphSection, const char16_t* glyphKey, const char16_t* glyphDef,
                                  SharedInfos* shared) {
  static constexpr const char16_t* kMember = u"AutoLoadFontGlyphFromParam";
  if (!IsSource(source)) return eFailed;  // nothing was loaded: no success to report
  if (!shared) return eFailed;
  char16_t textureName[kMaxPath], glyphName[kMaxPath];
  ReadName(source, param, textureSection, textureKey, textureDef, shared, textureName);

  if (source == eResFile) {
    ReadName(source, param, glyphSection, glyphKey, glyphDef, shared, glyphName);
    if (font && Succeeded(font->LoadFontGlyphFromFile(textureName, glyphName))) return eOK;
    // The single call does not tell which of the two files failed; the glyph path stands for both
    // in the log and the text.
    LogFailure(shared, kMember, u"LoadFontGlyphFromFile", glyphName, glyphName);
    return eFailed;
  }

  if (source == eResStatic) {
    // Two local results instead of shared->m_StaticResource, because both must be intact when
    // MakeFontGlyphFromAddress gets them together.
    StaticResource texture{}, glyph{};
    const bool haveTexture = shared->pfGetResStatic && Succeeded(shared->pfGetResStatic(textureName, &texture));
    if (!haveTexture) {
      LogFailure(shared, kMember, u"MakeFontGlyphFromAddress", textureName, textureName);
      return eFailed;
    }
    ReadName(source, param, glyphSection, glyphKey, glyphDef, shared, glyphName);
    // The callback needs no second null test: haveTexture is true only if it is set. A null font
    // is reported under the glyph's name.
    if (Succeeded(shared->pfGetResStatic(glyphName, &glyph)) && font &&
        Succeeded(font->MakeFontGlyphFromAddress(texture.m_pData, texture.m_Size, glyph.m_pData, glyph.m_Size))) {
      return eOK;
    }
    LogFailure(shared, kMember, u"MakeFontGlyphFromAddress", glyphName, glyphName);
    return eFailed;
  }

  // Archive: the atlas entry is found and loaded before the table's lookup
  // moves the archive's file. Each lookup has an entry of its own.
  PackerEntry entry = shared->m_Packer;
  // With the second argument null this call brings the atlas only; the table follows in a second
  // call with the first argument null.
  if (!shared->pfGetResPacker || Failed(shared->pfGetResPacker(textureName, &entry)) || !font ||
      Failed(font->LoadFontGlyphFromPacker(&entry, nullptr))) {
    LogFailure(shared, kMember, u"LoadFontGlyphFromPacker", textureName, textureName);
    return eFailed;
  }
  ReadName(source, param, glyphSection, glyphKey, glyphDef, shared, glyphName);
  PackerEntry glyphEntry = shared->m_Packer;
  // Callback and font are known to be set, since the condition above returns when either is null.
  // A failure here returns with the atlas load already done.
  if (Failed(shared->pfGetResPacker(glyphName, &glyphEntry)) || Failed(font->LoadFontGlyphFromPacker(nullptr, &glyphEntry))) {
    LogFailure(shared, kMember, u"LoadFontGlyphFromPacker", glyphName, glyphName);
    return eFailed;
  }
  return eOK;
}
