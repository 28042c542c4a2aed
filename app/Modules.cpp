// The platform modules this program contains, in registration order.
#include "engine/frame/WinMain.h"
#include "engine/modules/directsound/AudioEngineDX81.h"
#include "engine/modules/network/NetworkEngineOS.h"
#include "engine/modules/opengl/EngineGL.h"

void RegisterPlatformModules(CWorld* world) {
  Register3DEngineGL(world);
  RegisterAudioEngineDX81(world);
  RegisterNetworkEngineOS(world);
}
