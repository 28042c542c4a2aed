// What the mini-game board tests share: a generator that gives scripted
// values first and then a fixed pseudo-random sequence, and the reading of
// a saved state from a byte block.
#pragma once

#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "engine/3d/ByteWriter.h"
#include "engine/core/DataStream.h"
#include "game/minigames/MiniGameModel.h"
#include "game/minigames/MiniGameRandom.h"

namespace minigame_test {

class ScriptedRandom : public CMiniGameRandom {
 public:
  explicit ScriptedRandom(u32 seed = 1) : m_Fallback(seed) {}
  u32 Next() override {
    ++m_Draws;
    if (m_Script.empty()) return static_cast<u32>(m_Fallback());
    const u32 v = m_Script.front();
    m_Script.pop_front();
    return v;
  }
  void Reseed() override { ++m_Reseeds; }

  // The value that RandomBelow (n) turns into index.
  static u32 For(u32 index, u32 n) { return static_cast<u32>(((u64{index} * 2 + 1) << 31) / n); }
  void Push(u32 index, u32 n) { m_Script.push_back(For(index, n)); }
  void PushRaw(u32 value) { m_Script.push_back(value); }

  std::deque<u32> m_Script;
  std::mt19937 m_Fallback;
  u32 m_Draws = 0;
  u32 m_Reseeds = 0;
};

// Loads through a memory stream over bytes.
template <typename Board>
Result LoadFrom(Board& board, const std::vector<u8>& bytes) {
  CMemoryStream stream(eStreamRead, bytes.data(), static_cast<u32>(bytes.size()));
  if (bytes.empty() || Failed(stream.Open())) return board.LoadState(nullptr);
  return board.LoadState(&stream);
}

template <typename Board>
std::vector<u8> Saved(const Board& board) {
  CByteWriter out(false);
  board.SaveState(&out);
  return out.GetBytes();
}

// The kinds of the events raised since the last clear, in order.
inline std::vector<u32> EventKinds(CMiniGameEvents& events) {
  std::vector<u32> kinds;
  for (u32 i = 0; i < events.Count(); ++i) kinds.push_back(events.At(i).m_Kind);
  return kinds;
}

inline u32 CountEvents(CMiniGameEvents& events, u32 kind) {
  u32 n = 0;
  for (u32 i = 0; i < events.Count(); ++i) n += events.At(i).m_Kind == kind ? 1 : 0;
  return n;
}

}  // namespace minigame_test

namespace minigame_test {

// Bytes with a little-endian value written over them at offset.
inline std::vector<u8> Patched(std::vector<u8> bytes, size_t offset, u32 value, u32 size) {
  for (u32 i = 0; i < size && offset + i < bytes.size(); ++i) bytes[offset + i] = static_cast<u8>(value >> (8 * i));
  return bytes;
}

inline u32 FloatBits(f32 f) {
  u32 bits = 0;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// Every shorter copy of a saved state is refused and leaves the board's
// own next save as it was.
template <typename Board>
void ExpectEveryTruncationRefused(Board& board, const std::vector<u8>& bytes) {
  const std::vector<u8> before = Saved(board);
  for (size_t size = 0; size < bytes.size(); ++size) {
    const std::vector<u8> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    ASSERT_EQ(LoadFrom(board, cut), eFailed) << "cut at " << size;
  }
  EXPECT_EQ(Saved(board), before);
}

}  // namespace minigame_test
