// CSampleGame: the game world started on a data folder as the program
// starts it (parameter texts, main archive, renderer, options, Load), with
// a renderer that draws nothing and no audio, network or window. The
// sample builder checks its data with it; the start-up tests and benchmark
// run the game through it. The per-user folder is wherever APPDATA points.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/Result.h"
#include "game/world/HiddenObjectsWorld.h"

// The sample's story: two scenes, then the four mini-games from this level on.
inline constexpr u32 kSampleFirstMiniGame = 2;

class CSampleGame {
 public:
  // folder holds the main archive "Tracer_full_Win32.pak"; the main text
  // is the built-in one unless given (not copied).
  explicit CSampleGame(const std::filesystem::path& folder, const char* mainText = nullptr, u32 mainSize = 0);
  ~CSampleGame();
  CSampleGame(const CSampleGame&) = delete;
  CSampleGame& operator=(const CSampleGame&) = delete;

  // Makes the world and runs the program's start-up up to the end of the
  // world's Load; the first failure's result (the world keeps its text).
  // The scene kind is made by scene (the common level unless given).
  Result Start(LevelCreator scene = nullptr);
  // Unloads and deletes the world.
  void Stop();

  CHiddenObjectsWorld* World() const { return m_pWorld.get(); }
  // The archive lookup the world's loaders use (FindPackerEntry unless set).
  void SetLookup(PackerLookup lookup) { m_Lookup = lookup; }

 private:
  std::u16string m_Folder;   // with its separator
  CParamStatic m_WorldParam;
  CParamStatic m_MainParam;
  std::unique_ptr<CHiddenObjectsWorld> m_pWorld;
  PackerLookup m_Lookup;
  bool m_bParameters = false;  // SetParameters succeeded: Unload is due
};
