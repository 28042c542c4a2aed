// Private to the OS network module: the one place its platform layer (the
// Internet functions over libcurl) enters the module. The rest of the
// program sees only NetworkModule.h.
#pragma once

#include "platform/inet/Inet.h"
