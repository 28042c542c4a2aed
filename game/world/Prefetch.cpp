/*
 * Sets the scoring, link and developer flags from a small optional file, with the defaults in
 * place before it is opened. The five flag bytes are read together, so a cut file changes none of
 * them.
 */
#include "game/world/Prefetch.h"

#include "engine/core/DataStream.h"
#include "engine/core/Format.h"

Result ReadPrefetchParams(const char16_t* dataPath, GameData* data, u8* charsetFont) {
  data->m_bWebScoring = 1;
  data->m_bExternalLinks = 1;
  char16_t path[kMaxPath];
  Result result = eFailed;
  if (Format(path, u"%s%s", dataPath ? dataPath : u"", kPrefetchFileName)) {
    CFileStream stream(eStreamRead, path);
    if (Succeeded(stream.Open())) {
      result = eOK;
      u8 marker = 0, fields[5];
      if (stream.Read(&marker, 1, 1) && marker == 2 && stream.Read(fields, 1, 5)) {
        data->m_bDeveloperMode = fields[0];
        data->m_bWebScoring = fields[1];
        data->m_bExternalLinks = fields[2];
        if (charsetFont) *charsetFont = fields[4];
      }
      stream.Close();
    }
  }
  // Comes after the read, so that the overlay follows a developer mode just taken from the file.
  data->m_bDeveloperOverlay = data->m_bDeveloperMode;
  return result;
}
