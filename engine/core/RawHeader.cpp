/*
 * Parses the header field by field and stops at the first failed check, so a failure leaves the
 * stream wherever reading ended. Integers are built low byte first, whatever the host's byte
 * order: bytes 03 01 give 259.
 */
#include "engine/core/RawHeader.h"

#include <cstring>

#include "engine/core/DataStream.h"

ERawHeaderCheck ReadRawHeader(CDataStream* stream, u16 version, const char* appName, RawHeader* out) {
  RawHeader local;
  RawHeader& header = out ? *out : local;
  header = RawHeader{};
  if (!stream) return eRawHeaderShort;

  u8 bytes[4];
  if (!stream->Read(bytes, 1, 2)) return eRawHeaderShort;
  header.m_Version = static_cast<u16>(bytes[0] | (bytes[1] << 8));
  if (header.m_Version != version) return eRawHeaderVersion;

  if (!stream->Read(bytes, 1, 4)) return eRawHeaderShort;
  header.m_NameLength = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<u32>(bytes[3]) << 24);
  // Must come before the name is read: it keeps the terminator's index within m_Name.
  if (header.m_NameLength > kMaxPath) return eRawHeaderLength;
  if (!stream->Read(header.m_Name, 1, header.m_NameLength)) return eRawHeaderShort;
  header.m_Name[header.m_NameLength] = 0;

  return std::strcmp(header.m_Name, appName ? appName : "") == 0 ? eRawHeaderOK : eRawHeaderName;
}
