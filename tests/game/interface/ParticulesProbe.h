// The game's particle manager with its particles in view, for the tests
// that look at the sparks an effect made.
#pragma once

#include <vector>

#include "game/interface/Particules.h"

class ProbeParticules : public CParticules {
 public:
  using CParticules::CParticules;
  // In list order; null for a particle of another kind.
  std::vector<CParticuleSpark*> Sparks() {
    std::vector<CParticuleSpark*> out;
    for (uintptr_t v = m_listParticules.First(); v; v = m_listParticules.Next())
      out.push_back(dynamic_cast<CParticuleSpark*>(reinterpret_cast<CParticule*>(v)));
    return out;
  }
};
