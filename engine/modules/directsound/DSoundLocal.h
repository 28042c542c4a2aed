// Private to the DirectSound module: the one place its platform layer (the
// DirectSound subset over OpenAL and the RIFF file reader) enters the
// module. The rest of the program sees only DirectSoundModule.h.
#pragma once

#include "platform/dsound/DSound.h"
#include "platform/dsound/Mmio.h"
#include "platform/dsound/WaveFormat.h"
