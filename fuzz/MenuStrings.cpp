// The strings files of the more-games and more-bonus pages: the input is
// read into a page's string table, and every entry it gives, and one past
// them, is fetched and walked to its end.
#include <cstddef>
#include <cstdint>

#include "engine/core/DataStream.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "game/interface/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SharedInfos* shared = new SharedInfos();
  if (size > 0xFFFFFFFFu) return 0;
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open())) return 0;
  CStringTable table(shared);
  if (Succeeded(table.Load(&stream))) {
    size_t total = 0;
    for (u32 i = 0; i <= table.GetCount(); ++i) total += WStrLen(table.Get(i));
    (void)total;
  }
  stream.Close();
  return 0;
}
