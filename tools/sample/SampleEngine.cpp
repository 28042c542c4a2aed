// The sample's engine start-up data: the main font and the blank texture.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/3d/Font.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "platform/os/Utf.h"
#include "tools/PackWriter.h"
#include "tools/sample/SampleContext.h"

namespace {

constexpr const char* kFontSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The glyph font the built-in text loads by default: the TrueType file's
// atlas and table, made at the size and spacing the text gives and stored
// under the names it gives them. The TrueType file itself stays out of the
// archive: its name begins theirs, and a lookup by a name finds every
// entry that begins with it.
Result AddGlyphFont(SampleContext& ctx) {
  const CParamStatic text(BuiltinMainText, BuiltinMainTextSize);
  const auto charSize = static_cast<u8>(text.ReadInt(u"MAIN_FONT", u"MAIN_FONT_TTF_CHAR_SIZE_REF", 30));
  const auto spacing = static_cast<u8>(text.ReadInt(u"MAIN_FONT", u"MAIN_FONT_TTF_SPACE_SIZE_REF", 3));
  const std::filesystem::path ttf = ctx.m_Work / "EFFLB.TTF";
  std::error_code ec;
  std::filesystem::copy_file(kFontSource, ttf, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return eCannotWrite;
  CVellFont writer(ctx.m_pSharedInfos);
  const std::u16string ttfName = Utf8ToUtf16(ttf.string().c_str());
  if (Failed(writer.MakeGlyphFilesFromTTF(ttfName.c_str(), charSize, spacing))) return eFailed;
  // The atlas's height is in the written names: take them as they came.
  Result r = eFailed;
  for (const char16_t* key : {u"MAIN_FONT_GLYPH_TEXTURE_PATH", u"MAIN_FONT_GLYPH_FILE_PATH"}) {
    char16_t name[kMaxPath];
    text.ReadString(u"MAIN_FONT", key, u"", name, kMaxPath);
    const std::string wanted = Utf16ToUtf8(name);
    const std::string extension = std::filesystem::path(wanted).extension().string();
    r = eFailed;
    for (const auto& entry : std::filesystem::directory_iterator(ctx.m_Work)) {
      const std::string file = entry.path().filename().string();
      if (file.rfind("EFFLB.TTF.", 0) != 0 || entry.path().extension().string() != extension) continue;
      r = ctx.m_pPack->AddFile(wanted.c_str(), Utf8ToUtf16(entry.path().string().c_str()).c_str());
      break;
    }
    if (Failed(r)) return r;
  }
  return r;
}

}  // namespace

Result WriteSampleEngine(SampleContext& ctx) {
  Result r = AddGlyphFont(ctx);
  // A white picture, as the blank texture the sprites use.
  const u16 size = 16;
  if (Succeeded(r)) r = AddSamplePicture(ctx, "textures/blank.png", size, size, std::vector<u8>(size * size * 4, 0xFF));
  return r;
}
