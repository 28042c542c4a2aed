// The parameter-named loaders: free functions that read a resource's name
// from a parameter file, find the resource in the chosen source (built-in
// table, resource archive or data folder) and call the target's matching
// load. A failure logs the step that failed and leaves "Missing file: %s" in
// the error text the start-up error box shows. They own nothing.
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class C3DObject;
class C3DTexture;
class CCharsetFont;
class CParam;
class CVellFont;

// source: eResStatic, eResPacker or eResFile (EResourceSource); any other
// value loads nothing and succeeds (the Ex form gives null).
Result AutoLoadTextureFromParam(u32 source, C3DTexture* texture, const char16_t* section, const char16_t* key,
                                const char16_t* def, const CParam* param, SharedInfos* shared);
C3DTexture* AutoLoadTextureFromParamEx(u32 source, u32 textureFlags, u32 samplerFlags, const char16_t* section,
                                       const char16_t* key, const char16_t* def, const CParam* param,
                                       SharedInfos* shared);
Result AutoLoad3DObjectTextureFromParam(u32 source, C3DObject* object, u32 textureFlags, u32 samplerFlags, u32 stage,
                                        const char16_t* section, const char16_t* key, const char16_t* def,
                                        const CParam* param, SharedInfos* shared);
Result AutoLoad3DObjectOneTextureFromParam(u32 source, C3DObject* object, u32 textureFlags, u32 samplerFlags,
                                           u32 subset, u32 stage, const char16_t* section, const char16_t* key,
                                           const char16_t* def, const CParam* param, SharedInfos* shared);
// The name is given; eResFile looks under the data folder.
Result AutoLoadTexture(u32 source, C3DTexture* texture, const char16_t* name, SharedInfos* shared);
// 0 when the named resource exists; loads nothing, leaves the error text.
Result AutoExistingFromParam(u32 source, const char16_t* section, const char16_t* key, const char16_t* def,
                             const CParam* param, SharedInfos* shared);
Result AutoLoadFontTTFFromParam(u32 source, CVellFont* font, u8 charSize, u8 spacing, const CParam* param,
                                const char16_t* section, const char16_t* key, const char16_t* def,
                                SharedInfos* shared);
// The atlas is found and loaded before the glyph table is looked up: each
// archive lookup moves the archive's file.
Result AutoLoadFontGlyphFromParam(u32 source, CVellFont* font, const CParam* param, const char16_t* textureSection,
                                  const char16_t* textureKey, const char16_t* textureDef,
                                  const char16_t* glyphSection, const char16_t* glyphKey, const char16_t* glyphDef,
                                  SharedInfos* shared);
Result AutoLoadFontCharsetFromParam(u32 source, CCharsetFont* font, const CParam* param, const char16_t* section,
                                    const char16_t* key, const char16_t* def, SharedInfos* shared);
