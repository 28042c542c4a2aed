// MORE_BONUS_INDEX_LIST, the order of the bonus page's levels: the input,
// taken as 16-bit units, is read as the list against a construction of
// seven levels of which four are mini-games, into an order of four.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/MenuFuzzHost.h"
#include "game/interface/MoreBonus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  menu_fuzz::Env& env = menu_fuzz::World();
  std::vector<char16_t> list(size / 2 + 1, 0);
  if (size >= 2) std::memcpy(list.data(), data, size / 2 * 2);
  CMoreBonus page(env.shared, &env.host);
  i32 order[4] = {0, 2, 4, 6};
  if (Succeeded(page.ReadParam_ItemIndex(list.data(), order, 4))) {
    for (i32 level : order)
      if (level < 0 || level >= 7 || !IsMiniGameKind(env.host.GetLevelKind(static_cast<u32>(level)))) __builtin_trap();
  }
  return 0;
}
