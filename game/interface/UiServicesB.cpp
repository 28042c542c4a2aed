#include "game/interface/UiServicesB.h"

// No manager is connected to these calls yet: each does nothing and gives
// the answer of a world without that manager.

void ServicePlaySound(SharedInfos*, i32) {}

Result ServiceAddSound(SharedInfos*, i32, bool) { return eFailed; }

void ServiceRemap(SharedInfos*, char16_t*) {}
