// What every part of the sample-game builder writes into: the data folder,
// a scratch folder, and the main archive being written. Each area of the
// game (engine start-up, services, interface, levels) has a writer of its
// own in this folder, called in turn by the builder's main.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CPackWriter;
struct SharedInfos;

struct SampleContext {
  std::filesystem::path m_Folder;  // the data folder, absolute
  std::filesystem::path m_Work;    // scratch files, removed at the end
  CPackWriter* m_pPack;            // the main archive
  SharedInfos* m_pSharedInfos;     // for the engine's own writers (PNG)
};

// Writes a 32-bit picture (top row first, RGBA bytes: the order the PNG
// writer takes) as PNG and stores it in the archive under name.
Result AddSamplePicture(SampleContext& ctx, const char* name, u16 width, u16 height, const std::vector<u8>& pixels);
// The application name every construction header carries (APP_NAME of
// the built-in main text).
std::string SampleAppName();
// Stores bytes in the archive under name.
Result AddSampleBytes(SampleContext& ctx, const char* name, const std::string& bytes);

// The writers, one per area.
Result WriteSampleEngine(SampleContext& ctx);  // main font and the blank texture
Result WriteSampleInterfaceB(SampleContext& ctx);  // hints, stars and effects
Result WriteSampleInterfaceC(SampleContext& ctx);  // particles, background layers, loading icons, logos
Result WriteSampleInterfaceA(SampleContext& ctx);  // toolbar, menubar and layered menus
Result WriteSampleServices(SampleContext& ctx);  // string files, sound list, sounds and music
Result WriteSampleMenus(SampleContext& ctx);  // the menu dialog's file and pictures, the pages, credits, legal texts

// The menu item texts of language (0 to 11) that its string file holds
// after its own four entries, ending with the languages' names; the menu
// dialog's file indexes them.
std::vector<std::u16string> SampleMenuTexts(u32 language, const std::vector<std::u16string>& languageNames);
