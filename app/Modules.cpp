// The platform modules this program contains, in registration order.
#include "engine/frame/WinMain.h"
#include "engine/modules/direct3d8/Direct3D8Module.h"
#include "engine/modules/directsound/DirectSoundModule.h"
#include "engine/modules/network/NetworkModule.h"
#include "engine/modules/opengl/OpenGLModule.h"

void RegisterPlatformModules(CWorld* world) {
  Register3DEngineDX81(world);
  Register3DEngineGL(world);
  RegisterAudioEngineDX81(world);
  RegisterNetworkEngineOS(world);
}
