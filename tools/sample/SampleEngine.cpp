// The sample's engine start-up data: the main font, as a glyph font and as
// a one-page charset font made from it, and the blank texture.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/3d/Font.h"
#include "engine/3d/FontFiles.h"
#include "engine/3d/MainFont.h"
#include "engine/core/DataStream.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "platform/os/Utf.h"
#include "tools/ByteAppend.h"
#include "tools/PackWriter.h"
#include "tools/sample/SampleContext.h"

namespace {

constexpr const char* kFontSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The glyph font the built-in text loads by default: the TrueType file's
// atlas and table, made at the size and spacing the text gives and stored
// under the names it gives them. The TrueType file itself stays out of the
// archive: its name begins theirs, and a lookup by a name finds every
// entry that begins with it.
// The files written, under their work paths: [0] the atlas, [1] the table.
Result AddGlyphFont(SampleContext& ctx, std::filesystem::path written[2]) {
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
  const char16_t* const keys[2] = {u"MAIN_FONT_GLYPH_TEXTURE_PATH", u"MAIN_FONT_GLYPH_FILE_PATH"};
  for (u32 k = 0; k < 2; ++k) {
    char16_t name[kMaxPath];
    text.ReadString(u"MAIN_FONT", keys[k], u"", name, kMaxPath);
    const std::string wanted = Utf16ToUtf8(name);
    const std::string extension = std::filesystem::path(wanted).extension().string();
    r = eFailed;
    for (const auto& entry : std::filesystem::directory_iterator(ctx.m_Work)) {
      const std::string file = entry.path().filename().string();
      if (file.rfind("EFFLB.TTF.", 0) != 0 || entry.path().extension().string() != extension) continue;
      r = ctx.m_pPack->AddFile(wanted.c_str(), Utf8ToUtf16(entry.path().string().c_str()).c_str());
      written[k] = entry.path();
      break;
    }
    if (Failed(r)) return r;
  }
  return r;
}

// The charset font the program asks for when no developer file says
// otherwise: one page, the glyph font's table at its codes and its atlas as
// the page picture, under the names the built-in text gives.
Result AddCharsetFont(SampleContext& ctx, const std::filesystem::path written[2]) {
  const CParamStatic text(BuiltinMainText, BuiltinMainTextSize);
  CFileStream table(eStreamRead, Utf8ToUtf16(written[1].string().c_str()).c_str());
  GlyphRect rects[kGlyphsPerPage] = {};
  GlyphHeader header{};
  u8 version[2];
  const bool read = Succeeded(table.Open()) && table.Read(version, 1, 2) &&
                    Succeeded(ReadGlyphRecords(&table, rects, &header));
  table.Close();
  if (!read) return eFailed;
  std::string file;
  AppendLe16(&file, kCharsetFileVersion);
  AppendLe32(&file, 1);  // pages
  AppendLe32(&file, 1);  // page textures
  for (int i = 0; i < 3; ++i) AppendLe32(&file, 0);  // the page's two words, no remap table
  for (const GlyphRect& g : rects)
    for (f32 v : {g.u0, g.v0, g.u1, g.v1}) AppendF32(&file, v);
  file.push_back(static_cast<char>(header.m_CharSize));
  file.append(3, '\0');
  AppendF32(&file, header.m_TextureWidth);
  AppendF32(&file, header.m_TextureHeight);
  char16_t name[kMaxPath], pattern[kMaxPath];
  text.ReadString(u"MAIN_FONT", u"MAIN_FONT_CHARSET_FILE_PATH", u"", name, kMaxPath);
  Result r = AddSampleBytes(ctx, Utf16ToUtf8(name).c_str(), file);
  text.ReadString(u"MAIN_FONT", u"MAIN_FONT_CHARSET_TEXTURE_PATH", u"", pattern, kMaxPath);
  if (Succeeded(r)) r = FormatPageTextureName(pattern, 0, name, kMaxPath) ? eOK : eFailed;
  if (Succeeded(r))
    r = ctx.m_pPack->AddFile(Utf16ToUtf8(name).c_str(), Utf8ToUtf16(written[0].string().c_str()).c_str());
  return r;
}

}  // namespace

Result WriteSampleEngine(SampleContext& ctx) {
  std::filesystem::path written[2];
  Result r = AddGlyphFont(ctx, written);
  if (Succeeded(r)) r = AddCharsetFont(ctx, written);
  // A white picture, as the blank texture the sprites use.
  const u16 size = 16;
  if (Succeeded(r)) r = AddSamplePicture(ctx, "textures/blank.png", size, size, std::vector<u8>(size * size * 4, 0xFF));
  return r;
}
