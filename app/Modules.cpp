// The platform modules this program contains, in registration order.
#include "engine/core/WinMain.h"

void RegisterPlatformModules(CWorld*) {}
