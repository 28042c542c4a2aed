// The header every construction file (".raw") starts with: u16 version,
// u32 name length (at most kMaxPath), then the application name the
// construction was made for. The world's raw-file opener reads it here and
// turns the outcome into its error text.
#pragma once

#include "engine/core/Types.h"

class CDataStream;

inline constexpr u16 kRawFileVersion = 259;  // version of every construction file written now

enum ERawHeaderCheck : u32 {
  eRawHeaderOK = 0,    // stream positioned at the first byte after the header
  eRawHeaderVersion,   // version read and different: the construction must be made again
  eRawHeaderShort,     // the stream ended inside the header
  eRawHeaderLength,    // name length above kMaxPath
  eRawHeaderName,      // made for another application
};

struct RawHeader {
  u16 m_Version = 0;
  u32 m_NameLength = 0;          // as stored; a terminating zero may be counted
  char m_Name[kMaxPath + 1] = {};  // the stored name, terminated
};

// Reads the header and checks it against the expected version and the
// narrowed application name (stored bytes up to their first zero must equal
// it). Checks stop at the first that fails; out (optional) keeps what was read.
ERawHeaderCheck ReadRawHeader(CDataStream* stream, u16 version, const char* appName, RawHeader* out = nullptr);
