/*
 * Shared helpers that put sample content into the archive held by the context. Pictures pass
 * through a PNG in the work folder, while other bytes go straight to the pack writer; raw headers
 * take their name from the built-in main text.
 */
#include "tools/sample/SampleContext.h"

#include <cstring>

#include "engine/3d/TextureRaw.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/RawHeader.h"
#include "engine/core/Utility.h"
#include "platform/os/Utf.h"
#include "tools/ByteAppend.h"
#include "tools/PackWriter.h"

Result AddSamplePicture(SampleContext& ctx, const char* name, u16 width, u16 height, const std::vector<u8>& pixels) {
  if (pixels.size() != static_cast<size_t>(width) * height * 4 || !IsPowerOfTwo(width) || !IsPowerOfTwo(height))
    return eFailed;
  std::string file = name;
  // Separators would point into subfolders of the work folder, so "textures/blank.png" is saved
  // there as "textures_blank.png"; the archive entry keeps the original name.
  for (char& c : file)
    if (c == '/' || c == '\\') c = '_';
  const std::string path = (ctx.m_Work / file).string();
  C3DTextureRaw picture(ctx.m_pSharedInfos);
  Result r = picture.CreateCopy(width, height, 32, pixels.data());
  if (Succeeded(r)) r = picture.SaveToPng(Utf8ToUtf16(path.c_str()).c_str());
  picture.Release();
  if (Succeeded(r)) r = ctx.m_pPack->AddFile(name, Utf8ToUtf16(path.c_str()).c_str());
  return r;
}

Result AddSampleBytes(SampleContext& ctx, const char* name, const std::string& bytes) {
  return ctx.m_pPack->Add(name, bytes.data(), static_cast<u32>(bytes.size()));
}

std::string SampleAppName() {
  const CParamStatic text(BuiltinMainText, BuiltinMainTextSize);
  char16_t name[32];
  text.ReadString(u"PATH", u"APP_NAME", u"", name, 32);
  char narrow[32];
  WideToNarrow(name, narrow);
  return narrow;
}

Result CSampleCanvas::Store(SampleContext& ctx, const char* name) const {
  return AddSamplePicture(ctx, name, m_Width, m_Height, m_Pixels);
}

std::string SampleRawHeader() {
  const std::string name = SampleAppName();
  std::string bytes;
  // Two bytes of version, four of name length, then the name without a terminator: a six-letter
  // name gives 12 bytes.
  AppendLe16(&bytes, kRawFileVersion);
  AppendLe32(&bytes, static_cast<u32>(name.size()));
  return bytes + name;
}
