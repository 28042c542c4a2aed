/*
 * Draws come from a table of 624 words in the shared block. Seeding fills it and sets the index to
 * 624, so the first draw rebuilds the whole table; later draws scramble one word each until it is
 * used up. Seed first: a zero-filled table yields only zeros.
 */
#include "engine/core/Random.h"

#include "engine/core/SharedInfos.h"
#include "platform/os/Time.h"

namespace {

constexpr int kMiddle = 397;
constexpr u32 kMatrixA = 0x9908B0DFu;
constexpr u32 kUpperMask = 0x80000000u;
constexpr u32 kLowerMask = 0x7FFFFFFFu;

u32 Twist(u32 upper, u32 lower, u32 far) {
  const u32 y = (upper & kUpperMask) | (lower & kLowerMask);
  return far ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrixA : 0u);
}

void Regenerate(u32* mt) {
  int k = 0;
  for (; k < kRandomStateSize - kMiddle; ++k) mt[k] = Twist(mt[k], mt[k + 1], mt[k + kMiddle]);
  // From k = 227 the third word wraps round to mt[k - 227], already renewed by the loop above, so
  // the update must run in place and in ascending order.
  for (; k < kRandomStateSize - 1; ++k) mt[k] = Twist(mt[k], mt[k + 1], mt[k + kMiddle - kRandomStateSize]);
  mt[kRandomStateSize - 1] = Twist(mt[kRandomStateSize - 1], mt[0], mt[kMiddle - 1]);
}

}  // namespace

int FirstRand15(u32 seed) {
  // Wraps modulo 2^32. Seed 1 gives 2745024, whose upper half is 41.
  const u32 x = seed * 214013u + 2531011u;
  return static_cast<int>((x >> 16) & 0x7FFFu);
}

int RandomTickSeed() { return FirstRand15(OsTickCount()); }

void RandomSeed(SharedInfos* shared, u32 seed) {
  if (seed == 0) seed = static_cast<u32>(RandomTickSeed());
  u32* mt = shared->m_RandomState;
  mt[0] = seed;
  for (u32 i = 1; i < kRandomStateSize; ++i) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + i;
  shared->m_RandomIndex = kRandomStateSize;
}

u32 RandomNext(SharedInfos* shared) {
  // Any index past the table (a damaged block) regenerates rather than
  // reading beyond it.
  if (shared->m_RandomIndex >= kRandomStateSize) {
    Regenerate(shared->m_RandomState);
    shared->m_RandomIndex = 0;
  }
  u32 y = shared->m_RandomState[shared->m_RandomIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}
