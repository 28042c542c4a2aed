// Level files of the hidden-object scene: the ".raw" header, then the
// scene's ReadRaw (the common part and the scene's own) in a construction
// of three levels and two tooltips. A scene it takes then starts each of
// its params along its chain of modes, runs its completion, a click, the
// hint and the quiz, leaves the param, and its progress block must load
// back unchanged.
#include <cstdint>
#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/core/RawHeader.h"
#include "fuzz/WorldFuzz.h"
#include "game/world/BufferStream.h"
#include "game/world/HiddenObjectsScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  world_fuzz::CFuzzWorld world;
  world.Build(3, 2, 4, 1);
  RandomSeed(&world.m_Shared, 1);
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open()) || ReadRawHeader(&stream, kRawFileVersion, "Tracer") != eRawHeaderOK) return 0;
  CHiddenObjectsScene scene(&world.m_Shared, 0, &world);
  if (Failed(scene.Create())) return 0;
  if (Succeeded(scene.ReadRaw(&stream))) {
    for (u32 p = 0; p < scene.GetParamCount() && p < 8; ++p) {
      scene.SetCurrentParam(p);
      scene.SnapshotItemFlags();
      scene.OnModeDone(1, nullptr);
      scene.LoadSounds();
      for (u32 i = 0; i < scene.GetItemCount() && i < 16; ++i) scene.OnObjectFound(i, 0, kNoSourceObject);
      for (int step = 0; step < 4; ++step) scene.StepCompletion();
      scene.OnClick(50, 50);
      scene.OnHint();
      scene.OnTimeOut();
      if (scene.GetMode() == eModeQuizz) {
        scene.QuizRender();
        scene.QuizOnAnswer();
      }
      scene.OnLeave();
      scene.LeaveParam();
    }
    CBufferStream first, second;
    if (Failed(scene.SaveProgress(&first))) std::abort();
    CMemoryStream back(eStreamRead, first.Bytes().data(), static_cast<u32>(first.Bytes().size()));
    if (Failed(back.Open()) || Failed(scene.LoadProgress(&back, 79)) || Failed(scene.SaveProgress(&second)) ||
        first.Bytes() != second.Bytes()) {
      std::abort();
    }
  }
  scene.Release();
  return 0;
}
