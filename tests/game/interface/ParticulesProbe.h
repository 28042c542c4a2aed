// The game's particle manager with its particles in view, for the tests
// that look at the sparks an effect made.
#pragma once

#include <cmath>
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

// The sparks that lie where keep says and that no other spark comes within
// 20 units of: their centres show their own colour alone.
template <typename Keep>
std::vector<const CParticuleSpark*> LoneSparks(const std::vector<CParticuleSpark*>& sparks, Keep keep) {
  std::vector<const CParticuleSpark*> out;
  for (const CParticuleSpark* a : sparks) {
    bool alone = a && keep(a->m_Position.x, a->m_Position.y);
    for (const CParticuleSpark* b : sparks)
      if (alone && b && a != b &&
          std::hypot(a->m_Position.x - b->m_Position.x, a->m_Position.y - b->m_Position.y) < 20)
        alone = false;
    if (alone) out.push_back(a);
  }
  return out;
}

// Each channel of under plus add scaled by alpha, held to 255: how an
// additive sprite lands on the frame.
inline u32 Additive(u32 under, u32 add, u32 alpha) {
  u32 out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const u32 c = (under >> shift & 0xFF) + (add >> shift & 0xFF) * alpha / 255;
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}
