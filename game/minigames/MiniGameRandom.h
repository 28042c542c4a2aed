// The random numbers of the mini-game boards come through this small
// interface, so a board can be played with the game's generator or with a
// scripted sequence in a test. The game's generator is the shared MT19937
// of the engine (CSharedRandom); the board that holds the interface does
// not own it.
#pragma once

#include "engine/core/Types.h"

struct SharedInfos;

class CMiniGameRandom {
 public:
  virtual ~CMiniGameRandom() = default;
  virtual u32 Next() = 0;     // a fresh 32-bit value
  virtual void Reseed() = 0;  // starts a fresh sequence (the match board deals with one)
};

// The engine's generator over the shared block; Reseed takes a seed from
// the clock.
class CSharedRandom : public CMiniGameRandom {
 public:
  explicit CSharedRandom(SharedInfos* shared) : m_pShared(shared) {}
  u32 Next() override;
  void Reseed() override;

 private:
  SharedInfos* m_pShared;  // not owned
};

// floor(r x n / 2^32) for a fresh value r: an index below n (0 when n is 0).
u32 RandomBelow(CMiniGameRandom* random, u32 n);
