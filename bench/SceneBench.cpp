// The sample game's first scene in play through the GL renderer, on SDL's
// offscreen driver with Mesa's software rasteriser at 1024 x 768: the game
// world with the program's level kinds, started on the data the sample
// builder writes, goes from its logos to the main menu, starts a new story
// game and enters its first level through its own screen states (entry
// texts paged and the help page closed by clicks on the navigation
// buttons), and plays at a fixed frame factor of 1 until the scene has
// settled.
// (a) Its frame, the world's Move and Render, against the same pictures and
// quads drawn by bare OpenGL: the draws of one engine frame captured
// (GLCapture.h). Both frames are read back and compared before timing; the
// ratio of the medians of the repetitions is printed beside its goal.
// (b) After the timing, objects are clicked one after the other, each at a
// point that hits it, no other object and no blocking picture whose click
// mask is set there: the frames and the wall time
// from the button message to the object counted as found (its found flag
// set and its item gone from the toolbar's count), each frame a full run
// of the world (tick, Move, Render, present).
#include <benchmark/benchmark.h>

#include "bench/GLCapture.h"
#include "bench/GLFrame.h"
#include "bench/RatioReporter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/3d/Container.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/Timer.h"
#include "engine/frame/ModuleRegistry.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/Toolbar.h"
#include "game/minigames/MiniGameKinds.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/HiddenObjectsWorld.h"
#include "platform/os/Utf.h"
#include "platform/win/Window.h"

namespace {

constexpr u16 kWidth = 1024, kHeight = 768;
constexpr double kGoal = 1.25;
constexpr int kFramesToPlay = 3000;  // the longest road from the menu into play
constexpr int kSettleFrames = 90;    // three seconds of play once the scene is in
constexpr int kFramesToFind = 60;    // a click not counted by then is a miss
constexpr int kClicks = 8;           // objects clicked, at most
constexpr u32 kFound = eItemPending;  // the item flag of a found object
constexpr f32 kHitStep = 4.0f;       // virtual units between the points tried on an object

// A counter that moves a thirtieth of a second at each read, so that every
// tick of the frame timer gives the frame factor 1.
class CFixedCounter : public CCounterSource {
 public:
  bool ReadCounter(i64* value) override {
    *value = m_Now++;
    return true;
  }
  bool ReadFrequency(i64* value) override {
    *value = 30;
    return true;
  }

 private:
  i64 m_Now = 0;
};

struct ClickResult {
  bool m_bFound;
  int m_Frames;  // from the button message to the count
  double m_Ms;   // wall time of those frames
};

struct Game {
  std::filesystem::path root = std::filesystem::temp_directory_path() / "tracer-scene-bench";
  std::u16string folder;  // the data folder, with its separator
  CParamStatic worldParam{BuiltinWorldText, BuiltinWorldTextSize};
  CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
  std::unique_ptr<CHiddenObjectsWorld> world;
  SharedInfos* s = nullptr;
  HWND window = nullptr;
  CFixedCounter clock;
  GLCapture bare;
  bool inPlay = false;

  static void Fail(const char* what) {
    std::fprintf(stderr, "scene bench: %s\n", what);
    std::exit(1);
  }

  Game() {
    WriteSample();
    UseOffscreenGL();
    LoadWorld();
    EnterPlay();
    CaptureFrame(&bare, [this] { world->RenderFrame(); });
  }

  ~Game() {
    world->Unload();
    world.reset();
    DestroyWindow(window);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  void WriteSample() {
    const std::filesystem::path data = root / "data";
    setenv("APPDATA", (root / "user").c_str(), 1);
    if (std::system((std::string(TRACER_SAMPLE_BUILDER) + " " + data.string() + " >/dev/null").c_str()) != 0)
      Fail("the sample builder failed");
    folder = Utf8ToUtf16((data.string() + "/").c_str());
  }

  // As the program starts it: the level kinds, the parameter texts and the
  // main archive, the desktop platform with the charset font, the options,
  // then Load into the window; the frame timer then runs on the fixed clock.
  void LoadWorld() {
    world.reset(new (std::nothrow) CHiddenObjectsWorld(folder.c_str()));
    if (!world) Fail("out of memory");
    s = world->m_pSharedInfos;
    CLevelKindTable& kinds = world->LevelKinds();
    if (Failed(kinds.Register(eLevelScene, CreateHiddenObjectsScene)) || Failed(RegisterMiniGameKinds(kinds)))
      Fail("the level kinds");
    const std::u16string archive = folder + u"Tracer_full_Win32.pak";
    if (Failed(world->SetParameters(&worldParam, &mainParam, nullptr, archive.c_str(), 0, FindPackerEntry, nullptr)))
      Fail("no archive");
    world->m_PlatformIndex = 0;
    world->m_bCharsetFont = 1;
    RegisterModule(world.get(), eRow3D, kRendererGL, CreateCaptureEngine);
    if (Failed(ValidPlatform(kRendererGL, 0, 0, 0, s))) Fail("no GL renderer");
    char16_t appName[32];
    mainParam.ReadString(u"PATH", u"APP_NAME", u"", appName, 32);
    world->OnStartup(2);
    world->LoadOptions(appName);
    window = LoadInOffscreenWindow(world.get(), u"SceneBench", kWidth, kHeight, folder.c_str());
    delete world->m_pTimerFactor;
    world->m_pTimerFactor = new (std::nothrow) CTimerFactor(s, &clock);
    s->m_pTimer = world->m_pTimerFactor;
    if (!world->m_pTimerFactor || Failed(world->m_pTimerFactor->Start())) Fail("no frame timer");
  }

  // One frame as the program runs it, the window focused.
  void Frame() {
    s->m_Iconic = 0;
    s->m_HasFocus = 1;
    world->Run();
  }

  // The frame that is timed: the world's Move and its scene's Render.
  void DrawOurs() {
    s->m_HasFocus = 1;
    world->StepFrame();
    world->RenderFrame();
  }

  void DrawBare() const { DrawCaptured(bare, s->m_ClearColor); }

  CHiddenObjectsScene* Scene() const {
    return dynamic_cast<CHiddenObjectsScene*>(world->GetLevel(static_cast<u32>(world->GetCurrentLevel())));
  }

  // One step as a player takes it: a text popup is paged with the next
  // button and a help page closed, every tenth frame; any other frame runs.
  void Step(int frame) {
    const i32 state = world->GetScreenState();
    const bool popup = state == eScreenLevelText || state == eScreenMessage || state == eScreenObjective;
    if ((popup || state == eScreenHelp) && !world->GetPendingScreenState() && frame % 10 == 0)
      ClickNav(popup ? eNavNext : eNavClose);
    else
      Frame();
  }

  // Frames until the state is reached, at most limit; the frames run.
  int RunUntil(i32 state, int limit) {
    int frame = 0;
    for (; frame < limit && !(world->GetScreenState() == state && !world->GetPendingScreenState()); ++frame) Frame();
    return frame;
  }

  // A click of the menu dialog's navigation button: a popup's page turn, a
  // help page's close.
  void ClickNav(i32 id) {
    C3DContainer* button = world->GetMenuDialog() ? world->GetMenuDialog()->GetNavButton(id) : nullptr;
    if (!button) Fail("no navigation button");
    CVector3 p;
    button->GetPosition(&p);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, p.x, p.y);
    Frame();
    Send(WM_LBUTTONUP, 0, p.x, p.y);
    Frame();
  }

  // The main menu after the logos, a new story game and steps until play
  // on the first level with its search mode started; then steps until the
  // intro sweep is over and a few seconds more.
  void EnterPlay() {
    int frame = RunUntil(eScreenMainMenu, kFramesToPlay);
    if (Failed(world->StartNewGame(eGameNormal))) std::printf("the new game was refused\n");
    for (; frame < kFramesToPlay && !IsPlaying(); ++frame) Step(frame);
    CHiddenObjectsScene* scene = Scene();
    inPlay = frame < kFramesToPlay && scene;
    if (!inPlay) {
      std::printf("play not reached: screen state %d (pending %d), current level %d, requested %d, mode %d\n",
                  world->GetScreenState(), world->GetPendingScreenState(), world->GetCurrentLevel(),
                  world->GetRequestedLevel(), scene ? scene->GetMode() : -1);
      return;
    }
    for (int i = 0; i < kFramesToPlay && scene->HasSweep() && scene->GetSweepClock() > 0; ++i) Step(i);
    for (int i = 0; i < kSettleFrames || (!IsPlaying() && i < kFramesToPlay); ++i) Step(i);
    std::printf("in play after %d frames: level %d, param %u, mode %d, %u objects, %u on the toolbar\n", frame,
                world->GetCurrentLevel(), scene->GetCurrentParam(), scene->GetMode(), scene->GetItemCount(),
                world->GetToolbar()->GetItemTotal());
  }

  // Play on the first level, in a search mode.
  bool IsPlaying() const {
    const CHiddenObjectsScene* scene = world->GetCurrentLevel() == 0 ? Scene() : nullptr;
    return scene && world->GetScreenState() == eScreenPlay && !world->GetPendingScreenState() &&
           scene->GetMode() >= eModeExtra && scene->GetMode() <= eModeBonus;
  }

  // An object the player can find now: searchable in the scene's search
  // mode and shown on the toolbar, with the point nearest the middle of the
  // points a click there finds it alone (HitsOnly).
  bool FindTarget(u32* object, f32* x, f32* y) {
    CHiddenObjectsScene* scene = Scene();
    CToolbar* toolbar = world->GetToolbar();
    const auto level = static_cast<u16>(world->GetCurrentLevel());
    for (u32 i = 0; i < scene->GetItemCount(); ++i) {
      const ElementItem* it = scene->GetItem(i);
      if (!(it->m_Flags & eItemActive) || (it->m_Flags & (kFound | eItemClickable)) ||
          static_cast<i32>(it->m_ObjectKind) != scene->GetMode() ||
          !toolbar->IsItemListed(it->m_ObjectId, level, static_cast<u16>(i)))
        continue;
      std::vector<std::pair<f32, f32>> points;
      for (f32 py = kHitStep / 2; py < s->m_VirtualHeight; py += kHitStep)
        for (f32 px = kHitStep / 2; px < s->m_VirtualWidth; px += kHitStep)
          if (HitsOnly(scene, i, px, py)) points.emplace_back(px, py);
      if (points.empty()) continue;
      f32 mx = 0, my = 0;
      for (const auto& [px, py] : points) mx += px, my += py;
      mx /= static_cast<f32>(points.size());
      my /= static_cast<f32>(points.size());
      const auto nearest = std::min_element(points.begin(), points.end(), [&](const auto& a, const auto& b) {
        return std::hypot(a.first - mx, a.second - my) < std::hypot(b.first - mx, b.second - my);
      });
      *object = i;
      *x = nearest->first;
      *y = nearest->second;
      return true;
    }
    return false;
  }

  // The point hits the object, no other object, and no blocking picture
  // (kind 11) whose click mask is set there.
  static bool HitsOnly(CHiddenObjectsScene* scene, u32 object, f32 x, f32 y) {
    if (scene->HitTestObject(object, x, y, nullptr, nullptr) != eOK) return false;
    for (u32 j = 0; j < scene->GetItemCount(); ++j) {
      const ElementItem* it = scene->GetItem(j);
      f32 u = 0, v = 0;
      if (j == object || !(it->m_Flags & eItemActive) || scene->HitTestObject(j, x, y, &u, &v) != eOK) continue;
      if (it->m_ObjectKind != kObjectKindBackground) return false;
      const std::vector<ClickMask>& masks = scene->GetMasks();
      const u32 mask = it->m_ClassBytes[1];
      const C3DTexture* picture = scene->GetVisibleMesh()->GetSubsetTexture(j, 0);
      if (mask < masks.size() && !masks[mask].m_Words.empty() && picture &&
          CHiddenObjectsScene::MaskBit(masks[mask], picture->GetWidth(), picture->GetHeight(), u, v))
        return false;
    }
    return true;
  }

  void Send(u32 message, uintptr_t wParam, f32 x, f32 y) {
    const auto px = static_cast<u32>(x * s->m_ScreenRatio[0]), py = static_cast<u32>(y * s->m_ScreenRatio[1]);
    WorldMessage m{window, message, wParam, static_cast<intptr_t>(py << 16 | (px & 0xFFFF))};
    world->OnMessage(&m);
  }

  // The pointer moves onto the object, the button goes down for a frame
  // and up; frames run until the object is found and the toolbar holds one
  // item fewer.
  ClickResult Click(u32 object, f32 x, f32 y) {
    const u32 total = world->GetToolbar()->GetItemTotal();
    Send(WM_MOUSEMOVE, 0, x, y);
    Frame();
    const auto start = std::chrono::steady_clock::now();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    Frame();
    Send(WM_LBUTTONUP, 0, x, y);
    for (int frames = 1; frames <= kFramesToFind; ++frames) {
      Frame();
      if ((Scene()->GetItem(object)->m_Flags & kFound) && world->GetToolbar()->GetItemTotal() < total) {
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
        return {true, frames + 1, ms.count()};
      }
    }
    return {false, kFramesToFind + 1, 0};
  }

  // Up to kClicks objects found one after the other (one left on the
  // toolbar, so the mode goes on), then the medians.
  void MeasureClicks() {
    if (!inPlay) {
      std::printf("click to found: not measured, the scene is not in play\n");
      return;
    }
    std::vector<int> frames;
    std::vector<double> ms;
    if (world->GetToolbar()->GetItemTotal() < 2)
      std::printf("click to found: not measured, the toolbar lists %u objects\n", world->GetToolbar()->GetItemTotal());
    for (int k = 0; k < kClicks && world->GetToolbar()->GetItemTotal() > 1; ++k) {
      u32 object = 0;
      f32 x = 0, y = 0;
      if (!FindTarget(&object, &x, &y)) {
        std::printf("click to found: no object left that a click can reach alone\n");
        break;
      }
      for (int i = 0; i < kSettleFrames / 3; ++i) Frame();  // the last find's fades run down
      const ClickResult r = Click(object, x, y);
      std::printf("click on object %u at (%.0f, %.0f): %s after %d frames, %.2f ms\n", object, x, y,
                  r.m_bFound ? "found" : "NOT FOUND", r.m_Frames, r.m_Ms);
      if (!r.m_bFound) break;
      frames.push_back(r.m_Frames);
      ms.push_back(r.m_Ms);
    }
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    std::sort(ms.begin(), ms.end());
    const int f = frames[frames.size() / 2];
    std::printf("click to found | median of %zu objects: %d frames (%.0f ms of game time), %.2f ms of wall time\n",
                frames.size(), f, f * 1000.0 / 30.0, ms[ms.size() / 2]);
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

void SceneOurs(benchmark::State& state) {
  Game& game = TheGame();
  TimeFrames(state, [&] { game.DrawOurs(); });
}

void SceneBare(benchmark::State& state) {
  Game& game = TheGame();
  TimeFrames(state, [&] { game.DrawBare(); });
}

BENCHMARK(SceneOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Game& game = TheGame();
  std::printf("%zu draws captured, %zu vertices\n", game.bare.draws.size(), game.bare.vertices.size());
  CompareFrames(kWidth, kHeight, [&] { game.world->RenderFrame(); }, [&] { game.DrawBare(); },
                game.s->m_ClearColor & 0xFFFFFF);
  const int status = RunBenchmarksWithRatios(
      argc, argv, {{"frame of the first sample scene in play (world Move and Render) / bare OpenGL", "SceneOurs",
                    "SceneBare", kGoal}});
  game.MeasureClicks();
  return status;
}
