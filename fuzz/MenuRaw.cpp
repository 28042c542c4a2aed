// The hint's and the stars' construction files ("%s_menu_hint.raw",
// "%s_menu_stars.raw"): the header every ".raw" file starts with, then the
// reader of each, as the game world runs them on the stream the header
// check leaves.
#include <cstdint>

#include "engine/core/DataStream.h"
#include "engine/core/RawHeader.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Hint.h"
#include "game/interface/Stars.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SharedInfos shared{};
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  for (int reader = 0; reader < 2; ++reader) {
    CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
    if (Failed(stream.Open()) || ReadRawHeader(&stream, kRawFileVersion, "Tracer") != eRawHeaderOK) return 0;
    if (reader == 0) {
      CHint hint(&shared);
      hint.ReadRaw(&stream);
    } else {
      CStars stars(&shared);
      stars.ReadRaw(&stream);
    }
  }
  return 0;
}
