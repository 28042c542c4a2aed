// Builders of RIFF/WAVE files as byte strings, so that the reader and the
// sounds are tested on files made in code, well formed or broken on purpose.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace wave {

inline std::string Le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// A chunk with its header; the size written is the body's unless given,
// and an odd body gets its pad byte.
inline std::string Chunk(const std::string& id, const std::string& body, int64_t size = -1) {
  std::string c = id + Le32(size < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(size)) + body;
  if (body.size() % 2) c += '\0';
  return c;
}

inline std::string Riff(const std::string& chunks, const std::string& form = "WAVE", int64_t size = -1) {
  return Chunk("RIFF", form + chunks, size);
}

// The 16 bytes of a PCM format chunk body.
inline std::string Pcm(uint16_t channels, uint16_t bits, uint32_t rate, uint16_t tag = 1) {
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

// 16-bit samples of a sine on every channel.
inline std::string Tone16(uint16_t channels, uint32_t frames, double hertz, double amplitude, uint32_t rate) {
  std::string s;
  s.reserve(frames * channels * 2);
  for (uint32_t f = 0; f < frames; ++f) {
    const auto v = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hertz * f / rate)));
    for (uint16_t c = 0; c < channels; ++c) s += Le16(static_cast<uint16_t>(v));
  }
  return s;
}

// 16-bit samples of one constant value (value / 32768 after mixing).
inline std::string Constant16(uint16_t channels, uint32_t frames, int16_t value) {
  std::string s;
  for (uint32_t i = 0; i < frames * channels; ++i) s += Le16(static_cast<uint16_t>(value));
  return s;
}

inline std::string File(uint16_t channels, uint16_t bits, uint32_t rate, const std::string& data) {
  return Riff(Chunk("fmt ", Pcm(channels, bits, rate)) + Chunk("data", data));
}

}  // namespace wave
