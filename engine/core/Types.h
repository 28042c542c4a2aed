// Fixed-size value types used by every layer of the engine and the game.
// Text is 16-bit throughout (char16_t); 8-bit text appears only in data files.
#pragma once

#include <cstddef>
#include <cstdint>

using u8 = std::uint8_t;
using i8 = std::int8_t;
using u16 = std::uint16_t;
using i16 = std::int16_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;
using u64 = std::uint64_t;
using i64 = std::int64_t;
using f32 = float;
using f64 = double;

// Size of every fixed path and name buffer (file names, error text, log path).
inline constexpr int kMaxPath = 260;
