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

// A picture drawn and stored top row first, in RGBA (0xRRGGBBAA colours).
class CSampleCanvas {
 public:
  CSampleCanvas(u16 width, u16 height) : m_Width(width), m_Height(height), m_Pixels(size_t{width} * height * 4, 0) {}
  void Set(int x, int y, u32 rgba) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    u8* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
    p[0] = static_cast<u8>(rgba >> 24);
    p[1] = static_cast<u8>(rgba >> 16);
    p[2] = static_cast<u8>(rgba >> 8);
    p[3] = static_cast<u8>(rgba);
  }
  void Fill(int x0, int y0, int x1, int y1, u32 rgba) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, rgba);
  }
  void Disc(int cx, int cy, int r, u32 rgba) {
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, rgba);
  }
  Result Store(SampleContext& ctx, const char* name) const;

 private:
  u16 m_Width, m_Height;
  std::vector<u8> m_Pixels;
};

// Writes a 32-bit picture (top row first, RGBA bytes: the order the PNG
// writer takes) as PNG and stores it in the archive under name; eFailed
// for a side that is not a power of two (the game takes no other).
Result AddSamplePicture(SampleContext& ctx, const char* name, u16 width, u16 height, const std::vector<u8>& pixels);
// The application name every construction header carries (APP_NAME of
// the built-in main text).
std::string SampleAppName();
// Stores bytes in the archive under name.
Result AddSampleBytes(SampleContext& ctx, const char* name, const std::string& bytes);
// The header every construction file starts with: version and the
// application name of the built-in main text.
std::string SampleRawHeader();
// The construction files' folder in the archive: the full game's data
// prefix for this platform, "_raw.full.Win32/".
inline constexpr char kSampleRawFolder[] = "_raw.full.Win32/";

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

Result WriteSampleWorld(SampleContext& ctx);  // construction, level, tooltips, timer, labels, help pages, settings
// The mini-game levels from firstLevel on, of these kinds in this order
// (MATCH3, SLIDING, SHOOT, JIGSAW); the last one ends the game.
inline constexpr u32 kSampleMiniGameKinds[4] = {0x4005, 0x4004, 0x4003, 0x4002};
Result WriteSampleMiniGames(SampleContext& ctx, u32 firstLevel);

// After the archive is closed: every entry read back with the engine's
// readers, then the game started on the data; its own profile writer
// gives the virgin profile, appended to the archive and read back.
Result CheckSampleGame(SampleContext& ctx);
