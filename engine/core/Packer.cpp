#include "engine/core/Packer.h"

// Filled in with the archive reader.
Result OpenPacker(PackerEntry*, const char16_t*, u32) { return eMissingFile; }
void ClosePacker(PackerEntry*) {}
Result FindPackerEntry(const char16_t*, PackerEntry*) { return eFailed; }
