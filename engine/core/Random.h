// The one pseudo-random generator of the system: MT19937 with its state in
// SharedInfos, so every object holding the shared block draws from the same
// sequence. Also the clock-based 15-bit seeds the game reseeds with.
#pragma once

#include "engine/core/Types.h"

struct SharedInfos;

// Seed 0 takes a seed from the clock (see RandomTickSeed).
void RandomSeed(SharedInfos* shared, u32 seed);
// Callers take the result modulo their range.
u32 RandomNext(SharedInfos* shared);
// 0 to 32767, from the millisecond tick count.
int RandomTickSeed();
// The first 15-bit draw of the classic C runtime generator after seeding it
// with seed; kept our own so that a seed gives the same value everywhere.
int FirstRand15(u32 seed);
