// CSearchModeBlocks: what the start-up's time-attack settings reach in a
// level with search modes (the hidden-object scene): each param's start
// mode, and for the block of each search mode (0 to 3) its next-mode link
// and its extra seconds. A level class that has search modes implements
// it beside CLevelBase; the world finds it by the level's kind.
#pragma once

#include "engine/core/Types.h"

class CSearchModeBlocks {
 public:
  virtual ~CSearchModeBlocks() = default;

  virtual i32 GetStartMode(u32 param) = 0;
  // The mode entered when the block of mode (0 to 3) is done.
  virtual i32 GetNextMode(u32 param, i32 mode) = 0;
  virtual void SetExtraSeconds(u32 param, i32 mode, i32 seconds) = 0;
};

// The search modes a param goes through from its start mode, following each
// block's next-mode link while the mode is a search mode; each mode once,
// so a chain that comes back to a mode ends there. At most 4 modes into
// out; returns how many.
u32 SearchModeChain(CSearchModeBlocks* blocks, u32 param, i32 out[4]);
