// The MD5 message digest (RFC 1321), used to sign the web scores. The caller
// owns the context: MD5Init, any number of MD5Update, then MD5Final.
#pragma once

#include "engine/core/Types.h"

struct MD5Context {
  u32 m_State[4];
  u32 m_Count[2];    // bits hashed so far, low word first
  u8 m_Buffer[64];   // input not yet transformed
};

void MD5Init(MD5Context* context);
void MD5Update(MD5Context* context, const u8* input, size_t length);
// Writes the 16-byte digest and wipes the context.
void MD5Final(u8 digest[16], MD5Context* context);
