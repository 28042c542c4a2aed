/*
 * Hashes a byte stream in 64-byte blocks. MD5Update runs whole blocks through Transform and keeps
 * the remainder in m_Buffer, so how the input is split between calls does not change the digest.
 * The bit count in the context also tells how full that buffer is. MD5Final sends its padding and
 * length through MD5Update too, then writes out the state.
 */
#include "engine/core/Md5.h"

#include <cstring>

namespace {

// Per-step constants: the integer part of 2^32 x |sin(i + 1)|.
constexpr u32 kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation amounts, four per round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must be 1 to 31, since a shift by 32 is undefined; kShift stays within 4 to 23.
u32 RotateLeft(u32 x, int n) { return (x << n) | (x >> (32 - n)); }

u32 ReadLe32(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}

void WriteLe32(u8* p, u32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

void Transform(u32 state[4], const u8 block[64]) {
  u32 x[16];
  for (int i = 0; i < 16; ++i) x[i] = ReadLe32(block + 4 * i);
  u32 a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    u32 f;
    int g;
    switch (round) {
      case 0: f = (b & c) | (~b & d); g = i; break;
      // The multipliers 5, 3 and 7 are odd, so each round uses every word once; here i = 16, 17,
      // 18 picks words 1, 6, 11.
      case 1: f = (b & d) | (c & ~d); g = (5 * i + 1) % 16; break;
      case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
      default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
    }
    const u32 rotated = RotateLeft(a + f + kSine[i] + x[g], kShift[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  // Added rather than stored, which chains this block to those before it.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void MD5Init(MD5Context* context) {
  context->m_State[0] = 0x67452301;
  context->m_State[1] = 0xEFCDAB89;
  context->m_State[2] = 0x98BADCFE;
  context->m_State[3] = 0x10325476;
  context->m_Count[0] = context->m_Count[1] = 0;
  std::memset(context->m_Buffer, 0, sizeof context->m_Buffer);
}

void MD5Update(MD5Context* context, const u8* input, size_t length) {
  if (length == 0 || input == nullptr) return;
  // Read before the count grows: 520 bits are 65 bytes, so 1 is pending.
  size_t used = (context->m_Count[0] >> 3) & 63;
  const u64 bits = (static_cast<u64>(context->m_Count[1]) << 32 | context->m_Count[0]) + static_cast<u64>(length) * 8;
  context->m_Count[0] = static_cast<u32>(bits);
  context->m_Count[1] = static_cast<u32>(bits >> 32);

  size_t pos = 0;
  if (used > 0) {
    const size_t take = length < 64 - used ? length : 64 - used;
    std::memcpy(context->m_Buffer + used, input, take);
    used += take;
    pos = take;
    if (used < 64) return;
    Transform(context->m_State, context->m_Buffer);
  }
  for (; pos + 64 <= length; pos += 64) Transform(context->m_State, input + pos);
  // The buffer is empty or just transformed by now, so the tail goes to its start.
  if (pos < length) std::memcpy(context->m_Buffer, input + pos, length - pos);
}

void MD5Final(u8 digest[16], MD5Context* context) {
  u8 length[8];
  // Saved first, because the padding passed to MD5Update raises the count.
  WriteLe32(length, context->m_Count[0]);
  WriteLe32(length + 4, context->m_Count[1]);

  // Pad with 0x80 and zeros to 56 bytes past a block boundary, then the
  // bit count before padding.
  static constexpr u8 kPadding[64] = {0x80};
  const size_t used = (context->m_Count[0] >> 3) & 63;
  // With 3 bytes pending, 53 reach 56; with 60, another 60 end at 56 in the next block. The 8
  // length bytes then complete a block, leaving nothing pending.
  MD5Update(context, kPadding, used < 56 ? 56 - used : 120 - used);
  MD5Update(context, length, 8);

  for (int i = 0; i < 4; ++i) WriteLe32(digest + 4 * i, context->m_State[i]);
  std::memset(context, 0, sizeof *context);
}
