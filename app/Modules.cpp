// The platform modules this program contains, in registration order.
#include "engine/core/WinMain.h"
#include "engine/modules/directsound/AudioEngineDX81.h"
#include "engine/modules/network/NetworkEngineOS.h"

void RegisterPlatformModules(CWorld* world) {
  RegisterAudioEngineDX81(world);
  RegisterNetworkEngineOS(world);
}
