// Loading of the world's main font, the one every text of the game is drawn
// with: a TrueType font rasterised at start-up, a pre-built glyph font or a
// charset font with its page textures, as the [MAIN_FONT] keys of the main
// parameter text choose. The managed world calls it from its LoadFont and
// owns the font it gets back.
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
struct PackerEntry;
class CVellFont;

// forceCharset: always a charset font (LOAD_FONT_TYPE is not read).
// appFlags: bits 0 to 3 the texture source, 12 to 15 the data-file source.
// externalPacker: the external archive (closed: m_File null), or null.
// The font is stored in *font as soon as it exists, also when loading then
// fails, so that the world releases it; *fontType gets 0 TrueType, 1 glyph
// or 2 charset. Any failure gives eFailed.
Result LoadMainFont(SharedInfos* shared, u8 forceCharset, u32 appFlags, PackerEntry* externalPacker,
                    CVellFont** font, i32* fontType);

// The name of page texture page from a MAIN_FONT_CHARSET_TEXTURE_PATH
// pattern, which must hold exactly one "%d" and no other '%'; false (and
// nothing usable in out) for any other pattern or a name that does not fit.
bool FormatPageTextureName(const char16_t* pattern, u32 page, char16_t* out, u32 capacity);
