#include <vector>

#include "platform/os/Utf.h"
#include "tools/PackWriter.h"
#include "tools/sample/SampleContext.h"

namespace {

constexpr const char* kFontSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

Result WriteSampleEngine(SampleContext& ctx) {
  Result r = ctx.m_pPack->AddFile("fonts/EFFLB.TTF", Utf8ToUtf16(kFontSource).c_str());
  // A white picture, as the blank texture the sprites use.
  const u16 size = 16;
  if (Succeeded(r)) r = AddSamplePicture(ctx, "textures/blank.png", size, size, std::vector<u8>(size * size * 4, 0xFF));
  return r;
}
