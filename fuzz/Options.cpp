// options.sav: ReadOptions over the bytes. Whatever it takes must come out
// clamped (language 0 to 11 or the default 12, slot at most 3, volumes 0
// to 1, names and account terminated) and must write back a file that
// reads to the same values and writes the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/DataStream.h"
#include "engine/core/WideString.h"
#include "fuzz/WorldFuzz.h"
#include "game/world/BufferStream.h"
#include "game/world/Options.h"

namespace {

bool InRange(const OptionValues& v, const GameData& d) {
  if (!(v.m_Language >= 0 && v.m_Language <= kSystemLanguage) || d.m_ProfileSlot > kNoProfileSlot) return false;
  if (!(v.m_MusicVolume >= 0.0f && v.m_MusicVolume <= 1.0f && v.m_SoundVolume >= 0.0f && v.m_SoundVolume <= 1.0f))
    return false;
  for (const auto& name : d.m_ProfileNames)
    if (WStrLen(name) >= kProfileNameUnits) return false;
  return WStrLen(d.m_WebLogin) <= kWebLoginUnits && WStrLen(d.m_WebEmail) <= kWebEmailUnits;
}

std::vector<u8> Write(const OptionValues& v, const GameData& d) {
  CBufferStream out;
  if (Failed(WriteOptions(&out, v, d)) || out.Bytes().size() != kOptionsFileSize) std::abort();
  return out.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  GameData* game = NewGameData();
  OptionValues values = DefaultOptionValues(1);
  char16_t oldPassword[kWebLoginUnits + 1];
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Succeeded(stream.Open())) {
    const Result read = ReadOptions(&stream, &values, game, oldPassword);
    if (!InRange(values, *game) || WStrLen(oldPassword) > kWebLoginUnits) std::abort();
    if (Succeeded(read)) {
      const std::vector<u8> first = Write(values, *game);
      GameData* again = NewGameData();
      OptionValues back = DefaultOptionValues(1);
      CMemoryStream in(eStreamRead, first.data(), static_cast<u32>(first.size()));
      if (Failed(in.Open()) || Failed(ReadOptions(&in, &back, again, oldPassword)) || oldPassword[0] != 0 ||
          Write(back, *again) != first) {
        std::abort();
      }
      DeleteGameData(again);
    }
  }
  DeleteGameData(game);
  return 0;
}
