#include "game/interface/UiServices.h"

// No service is reachable from here yet: every operation answers as for a
// missing service.

const char16_t* ServiceGetString(SharedInfos*, i32) { return nullptr; }

const char16_t* ServiceGetGameString(SharedInfos*, i32) { return nullptr; }

char16_t ServiceGetSymbol(SharedInfos*, char16_t c) { return c; }

void ServiceRemap(SharedInfos*, char16_t*) {}

void ServiceUnmap(SharedInfos*, char16_t*) {}

const char16_t* ServiceGetNoBreakAfter(SharedInfos*) { return nullptr; }

const char16_t* ServiceGetNoBreakBefore(SharedInfos*) { return nullptr; }

void ServiceScreenshotRenderAlpha(SharedInfos*, u32) {}

void ServicePlaySound(SharedInfos*, i32) {}

Result ServiceAddSound(SharedInfos*, i32, bool) { return eFailed; }
