// Parameter texts, in memory and as a disk file: every typed reader over
// keys of the built-in texts and the dialect's corner cases, as the game
// asks for them.
#include <cstdint>

#include "engine/core/Param.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Key {
  const char16_t* section;
  const char16_t* key;
};

constexpr Key kKeys[] = {
    {u"WORLD", u"WIDTH"},        {u"WORLD", u"SLEEP_TIMER"}, {u"LIGHT", u"LIGHT_1_TYPE"},
    {u"FOG", u"FOGSTART"},       {u"PATH", u"APP_NAME"},     {u"MAIN_FONT", u"LOAD_FONT_TYPE"},
    {u"A", u"B"},                {u"", u""},                 {u"WORLD", u"ASK_ME_ON_START"},
};

void ReadAll(const CParam& param) {
  char16_t out[260];
  for (const Key& k : kKeys) {
    param.ReadBool(k.section, k.key, false);
    param.ReadUChar(k.section, k.key, 1);
    param.ReadUShort(k.section, k.key, 2);
    param.ReadInt(k.section, k.key, 3);
    param.ReadFloat(k.section, k.key, 4.0f);
    param.ReadDouble(k.section, k.key, 5.0);
    param.ReadString(k.section, k.key, u"default", out, 260);
    param.ReadString(k.section, k.key, u"default", out, 4);
    param.ReadPath(k.section, k.key, u"default", out, 260, u"Data_full_Win32\\");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  ReadAll(CParamStatic(data, static_cast<u32>(size)));
  const std::u16string path = FuzzScratchFile("text.ini", data, size);
  ReadAll(CParamFile(path.c_str()));
  return 0;
}
