// CCommonLevel: a level of the common level protocol only (its params with
// their texts, actions and sounds, the arrows, the stars and the help
// walk), of any kind. The program runs the construction's scene kind as
// one until the hidden-object scene is part of the build.
#pragma once

#include "game/world/LevelBase.h"

class CCommonLevel : public CLevelWithParams<LevelParam> {
 public:
  CCommonLevel(SharedInfos* shared, u16 index, CElementHost* host, u32 kind = eLevelScene)
      : CLevelWithParams<LevelParam>(shared, index, host) {
    m_Kind = kind;
  }
};

// A LevelCreator of the level-kind table: a common level of the scene kind.
CLevelBase* CreateCommonLevel(SharedInfos* shared, u16 index, CElementHost* host);
