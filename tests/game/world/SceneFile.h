// Writes the level file of a hidden-object scene for the tests: the
// element description with the scene's objects, the common part of every
// param (LevelFile.h), the scene part of each param and the level's tail
// (picture sizes, sweep, click masks).
#pragma once

#include <string>
#include <vector>

#include "tests/game/world/LevelFile.h"

namespace world_test {

struct SceneObject {
  u32 kind = 1;
  u32 key = 0;                      // object id: the toolbar key
  u32 flags = eItemVisible | eItemActive;
  f32 centre[3] = {0, 0, 0};
  f32 sparkle[3] = {0, 0, 0};       // class words 1 to 3
  u16 link = 0;                     // 1 + zone tooltip index
  u8 mask = 0;                      // class byte 2
};

struct BlockContent {
  u8 burst = 0, sparkle = 0;
  i32 intro = -1, leave = -1;
  u8 randomSubset = 0;
  i32 extraSeconds = 0;
  u8 flashlight = 0, kept = 0, ghosts = 0;
  i32 otherParam = -1, nextLevel = -1, nextMode = eModeArrows;
  std::vector<u8> disableTooltips, enableTooltips;
  std::vector<u32> objects;
};

struct BranchContent {
  i32 text = -1;
  std::vector<u32> notify;    // {tooltip << 16 | object}
  std::vector<u16> showItems; // item references
  std::vector<u16> setParam;  // {level << 8 | param}
  i32 otherParam = -1, nextLevel = -1;
  u16 sound = 0xFFFF;
};

struct AnswerContent {
  i32 text = -1;
  u8 right = 0;
  BranchContent rightBranch, wrongBranch;
};

struct SceneParamContent {
  u32 toolbarLimit = 8, subsetSize = 0;
  i32 startMode = eModeHidden;
  std::vector<u16> clickable, noDraw;  // {level << 8 | item}
  i32 followUpParam = -1, followUpLevel = -1, followUpMode = eModeStart, followUpText = -1;
  BlockContent blocks[4];
  std::vector<u8> noBurst, sparkling;  // per object; missing ones 0
  std::vector<u8> unlisted;
  std::vector<std::vector<u32>> aliases, reveals;
  u16 ghostSound = 0xFFFF;
  u8 ghostSparkle = 0, ghostBurst = 0;
  i32 question = -1;
  u32 layout = 1;
  AnswerContent answers[4];
  u16 found[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, complete[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};

struct SceneContent {
  std::vector<SceneObject> objects;
  LevelContent level;                    // its item kinds are replaced by the objects
  std::vector<SceneParamContent> params; // one per param of level (the last repeated)
  std::vector<CVector2> sizes;           // per object; missing ones {0, 0}
  u8 sweep = 0, played = 0;
  std::vector<std::vector<u32>> masks;
};

std::string SceneFile(const SceneContent& content);
// The bytes before the tail (picture sizes, sweep, masks).
size_t SceneTailOffset(const SceneContent& content);

}  // namespace world_test
