// Writes level files ("%s_level_%d.raw" after its header) for the tests:
// the element description, the counts, the arrows and the common part of
// each param, every param alike.
#pragma once

#include <string>
#include <vector>

#include "game/world/LevelBase.h"

namespace world_test {

struct ParamContent {
  i32 zoomMode = 2;
  i32 entryText = 100;
  i32 startText = 101;
  u8 startRepeat = 1;
  std::string picture = "loading.jpg";  // up to 260 bytes
  std::vector<u16> showOnEntry;           // elements of the entry ShowItems action
  std::vector<u8> enableTooltipsOnLeave;
  std::vector<u16> setParamOnLeave;
  AmbientSound ambient[2] = {{10, 10, 3, 0, 0}, {5, 9, 4, 1, 0}};
  i16 arrowSound = 6;                     // every arrow's sound
  u8 ghosts = 1;
};

struct LevelContent {
  std::vector<u32> itemKinds = {1};
  u32 params = 1;
  u32 current = 0;
  std::vector<LevelArrow> arrows;
  ParamContent param;
};

std::string LevelFile(const LevelContent& content);
// Bytes of one param's common part.
size_t LevelParamBytes(const LevelContent& content, u32 param);

}  // namespace world_test
