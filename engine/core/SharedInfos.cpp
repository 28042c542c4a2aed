/*
 * Both functions overwrite the previous failure, and do nothing without a shared block.
 */
#include "engine/core/SharedInfos.h"

#include <cstdarg>

#include "engine/core/Format.h"
#include "engine/core/WideString.h"

void SetLastError(SharedInfos* shared, Result code, const char16_t* text) {
  if (!shared) return;
  shared->m_LastError = code;
  // With a null text the earlier message stays beside the new code.
  if (text) WStrCopy(shared->m_ErrorText, text);
}

void SetLastErrorF(SharedInfos* shared, Result code, const char16_t* format, ...) {
  if (!shared) return;
  shared->m_LastError = code;
  va_list args;
  va_start(args, format);
  FormatV(shared->m_ErrorText, kMaxPath, format, args);
  va_end(args);
}
