/*
 * Feeds mini-game draws from the engine's shared generator and scales a draw down to a range.
 */
#include "game/minigames/MiniGameRandom.h"

#include "engine/core/Random.h"

u32 CSharedRandom::Next() { return RandomNext(m_pShared); }

void CSharedRandom::Reseed() { RandomSeed(m_pShared, static_cast<u32>(RandomTickSeed())); }

u32 RandomBelow(CMiniGameRandom* random, u32 n) {
  // The product needs 64 bits: a draw of 0x80000000 with n = 6 gives 3.
  return static_cast<u32>((u64{random->Next()} * n) >> 32);
}
