// CTooltipHost: what the tooltips ask of the game world beyond its game
// host: whether a particle effect is still alive (the close button waits for
// it) and the hint pointer at a zone. The game world implements it beside
// CGameHost; a world without one answers "no particles" and shows nothing.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

struct SharedInfos;

class CTooltipHost {
 public:
  virtual ~CTooltipHost() = default;

  virtual bool AreParticlesEmpty() = 0;
  // CHint::ShowPointer of the world's hint.
  virtual void ShowHintPointer(const CVector3& position, f32 parallaxX, f32 parallaxY, bool onTop) = 0;
};

// The world's tooltip host, or null when the world has none.
CTooltipHost* TooltipHostOf(const SharedInfos* shared);
