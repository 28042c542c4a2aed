// What the four mini-game harnesses share. An input is one byte for the
// number of params, then the kind's level file part, then a saved state
// for the board of the first param. A part the reader takes must write
// back to the same bytes, every param of it must be accepted by the board,
// a state the board takes must save and load back to the same bytes, and
// play on any of it must neither crash nor hang.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/3d/ByteWriter.h"
#include "engine/core/DataStream.h"
#include "game/minigames/MiniGameModel.h"
#include "game/minigames/MiniGameRandom.h"

namespace minigame_fuzz {

// A fixed generator, so a finding replays.
class FuzzRandom : public CMiniGameRandom {
 public:
  u32 Next() override {
    m_State = m_State * 1664525u + 1013904223u;
    return m_State ^ (m_State >> 15);
  }
  void Reseed() override {}
  u32 m_State = 12345;
};

inline void Check(bool ok) {
  if (!ok) std::abort();
}

// The part read from stream, written back and read again to the same bytes.
template <typename Part, typename Read, typename Write>
bool ReadPart(CDataStream* stream, u32 params, Part* part, Read read, Write write) {
  if (Failed(read(stream, params, part))) return false;
  CByteWriter first(false), second(false);
  write(&first, *part);
  Part again;
  CMemoryStream copy(eStreamRead, first.GetBytes().data(), static_cast<u32>(first.GetBytes().size()));
  Check(Succeeded(copy.Open()) && Succeeded(read(&copy, params, &again)));
  write(&second, again);
  Check(first.GetBytes() == second.GetBytes());
  return true;
}

// A state taken by board saves to bytes that other takes and saves to the
// same bytes.
template <typename Board>
void CheckStateRoundTrip(const Board& board, Board& other) {
  CByteWriter first(false), second(false);
  Check(Succeeded(board.SaveState(&first)));
  CMemoryStream copy(eStreamRead, first.GetBytes().data(), static_cast<u32>(first.GetBytes().size()));
  Check(Succeeded(copy.Open()) && Succeeded(other.LoadState(&copy)));
  Check(Succeeded(other.SaveState(&second)));
  Check(first.GetBytes() == second.GetBytes());
}

// The whole harness: the part from the input, each of its params given to
// the board (setup (board, part, param index, param count)), started
// (start (board, params)) and played; then the state after the part loaded
// into the board of the first param, saved and loaded back, and played.
template <typename Board, typename Part, typename Read, typename Write, typename Setup, typename Start, typename Play>
int RunHarness(const uint8_t* data, size_t size, Read read, Write write, Setup setup, Start start, Play play) {
  if (size < 1 || size > 0xFFFFFFFFu) return 0;
  CMemoryStream stream(eStreamRead, data + 1, static_cast<u32>(size - 1));
  if (Failed(stream.Open())) return 0;
  const u32 params = 1 + data[0] % 3;
  Part part;
  if (!ReadPart(&stream, params, &part, read, write)) return 0;
  FuzzRandom random;
  f32 charges[4] = {};
  Board board(&random), other(&random);
  board.SetCharges({&charges[0], &charges[1], 50, 90});
  other.SetCharges({&charges[2], &charges[3], 50, 90});
  for (u32 i = 0; i < params; ++i) {
    setup(board, part, i, params);
    start(board, part.m_Params[i]);
    play(board, random);
  }
  setup(board, part, 0, params);
  if (Failed(board.LoadState(&stream))) return 0;
  setup(other, part, 0, params);
  CheckStateRoundTrip(board, other);
  play(board, random);
  return 0;
}

// Points over the board and a little beyond, from the generator.
inline f32 Coordinate(FuzzRandom& r, f32 extent) {
  return static_cast<f32>(r.Next() % 1000) / 1000.0f * (extent + 20.0f) - 10.0f;
}

}  // namespace minigame_fuzz
