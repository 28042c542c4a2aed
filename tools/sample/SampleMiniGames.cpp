// The sample game's mini-game levels, one of each kind in the story order
// MATCH3, SLIDING, SHOOT, JIGSAW: for each its pictures, its model (the
// backdrop, the board item and, for SHOOT, the targets) as visible and
// collision mesh, and its level file (element, one param's common part,
// then the game's part written by the game's own writer). Each level leads
// to the next; the last ends the game.
#include <string>
#include <vector>

#include "engine/3d/ByteWriter.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/3d/ObjectTypes.h"
#include "game/minigames/JigsawParams.h"
#include "game/minigames/Match3Params.h"
#include "game/minigames/ShootParams.h"
#include "game/minigames/SlidingParams.h"
#include "platform/os/Utf.h"
#include "tools/ByteAppend.h"
#include "tools/PackWriter.h"
#include "tools/sample/SampleMiniGames.h"

namespace {

constexpr u32 kKindHidden = 1;       // "HO": a target
constexpr u32 kKindBackdrop = 11;    // "BG"
constexpr u32 kKindForeground = 12;  // "FG": the board, drawn only when asked
constexpr u32 kItemShown = 0x3;      // visible and active
constexpr f32 kSampleBackdrop = 1024;  // the background object's size: the frame's texture coordinates
constexpr u16 kClick = 0, kPick = 1, kWrong = 2, kStar = 4;  // the sample's sound list

struct Quad {
  u32 kind;
  f32 x0, y0, x1, y1;  // scene units
  std::string texture;
};

std::string Raw(const std::string& name) { return std::string(kSampleRawFolder) + name; }
std::string LevelName(u32 level, const char* suffix) { return Raw("_level_" + std::to_string(level) + suffix); }

// The model of one textured quad per item, as the visible and the
// collision mesh of the level.
Result AddLevelModels(SampleContext& ctx, u32 level, const std::vector<Quad>& quads) {
  C3DObjectRaw model(ctx.m_pSharedInfos);
  Result r = model.AddGroups(static_cast<u32>(quads.size()), ePrimTriangleStrip, 0, nullptr);
  for (u32 g = 0; g < quads.size() && Succeeded(r); ++g) {
    const Quad& q = quads[g];
    const f32 corners[4][4] = {{q.x0, q.y0, 0, 0}, {q.x1, q.y0, 1, 0}, {q.x0, q.y1, 0, 1}, {q.x1, q.y1, 1, 1}};
    for (const auto& v : corners)
      if (Succeeded(r)) r = model.AddVertex(g, v[0], v[1], 0, 0xFFFFFFFFu, v[2], v[3], 0, 0, -1, 0);
    if (Succeeded(r)) r = model.SetGroupTexture(g, q.texture.c_str(), 1, 82);
  }
  if (Succeeded(r)) r = model.Finish();
  for (const char* suffix : {".obj.3dx", ".col.3dx"}) {
    const std::string name = LevelName(level, suffix);
    std::string file = name;
    for (char& c : file)
      if (c == '/') c = '_';
    const std::u16string path = Utf8ToUtf16((ctx.m_Work / file).string().c_str());
    if (Succeeded(r)) r = model.SaveToFile(path.c_str(), e3dxAllContent);
    if (Succeeded(r)) r = ctx.m_pPack->AddFile(name.c_str(), path.c_str());
  }
  model.Release();
  return r;
}

// The level file up to the game's part: the element (design size, the
// items, one mesh subset each), one param, no arrows, and that param's
// common part (no texts, actions or ambient sounds).
std::string LevelHead(const std::vector<Quad>& quads) {
  std::string b = SampleRawHeader();
  AppendF32(&b, 1024);
  AppendF32(&b, 768);
  AppendLe32(&b, 0);
  AppendLe32(&b, static_cast<u32>(quads.size()));
  for (u32 i = 0; i < quads.size(); ++i) {
    const Quad& q = quads[i];
    b.push_back(0);
    for (u32 v : {q.kind, kItemShown, i}) AppendLe32(&b, v);
    for (f32 v : {(q.x0 + q.x1) / 2, (q.y0 + q.y1) / 2, 0.0f}) AppendF32(&b, v);
    for (int k = 0; k < 4; ++k) AppendLe32(&b, 0);  // class words
    AppendLe16(&b, 0);                              // link
    AppendF32(&b, 0);                               // parallax offset
    AppendF32(&b, 0);
    b.append(2, '\0');                              // class bytes
  }
  for (u32 i = 0; i < quads.size(); ++i) AppendLe16(&b, i);
  for (u32 v : {1u, 0u, 0u}) AppendLe32(&b, v);  // one param, the first current, no arrows
  const auto text = [&b](i32 id) {  // id, repeat, spare word, shown
    AppendLe32(&b, static_cast<u32>(id));
    b.push_back(0);
    AppendLe32(&b, 0);
    b.push_back(0);
  };
  b.append(1, '\0');
  AppendLe32(&b, 0);
  b.append(4, '\0');
  AppendF32(&b, 0);
  AppendF32(&b, 1);
  b.push_back(0);
  AppendLe16(&b, 0xFFFF);
  text(-1);
  std::string picture = "textures/loading_big.png";
  picture.resize(260, '\0');
  b += picture;
  text(-1);
  b.append(6, '\0');  // show, hide, disable, enable items; disable, enable tooltips
  text(-1);
  AppendLe16(&b, 0xFFFF);
  text(-1);
  b.append(7, '\0');  // tooltips, set param, items
  for (int i = 0; i < 2; ++i) {  // ambient sounds: none
    AppendF32(&b, 300);
    AppendF32(&b, 900);
    AppendLe16(&b, 0xFFFF);
    b.push_back(0);
  }
  b.push_back(0);  // no ghosts among the arrows
  return b;
}

template <typename Part>
Result AddLevel(SampleContext& ctx, u32 level, const std::vector<Quad>& quads, const Part& part,
                void (*write)(CByteWriter*, const Part&)) {
  Result r = AddLevelModels(ctx, level, quads);
  CByteWriter out(false);
  write(&out, part);
  const std::vector<u8>& bytes = out.GetBytes();
  if (Succeeded(r)) r = AddSampleBytes(ctx, LevelName(level, ".raw").c_str(), LevelHead(quads) + std::string(bytes.begin(), bytes.end()));
  return r;
}

void PutName(char (&field)[kMaxPath], const std::string& name) {
  for (size_t i = 0; i + 1 < kMaxPath && i < name.size(); ++i) field[i] = name[i];
}

std::string Texture(u32 level, const char* what) { return "textures/level_" + std::to_string(level) + "_" + what + ".png"; }

// The backdrop (item 0, the picture the frame wears) and the board item (1).
std::vector<Quad> BoardQuads(u32 level, const std::string& boardPicture) {
  return {{kKindBackdrop, 0, 0, kSampleBackdrop, kSampleBackdrop, Texture(level, "scene")},
          {kKindForeground, kSampleBoardLeft, kSampleBoardTop, kSampleBoardLeft + kSampleBoardSize,
           kSampleBoardTop + kSampleBoardSize, boardPicture}};
}

Result WriteMatch3(SampleContext& ctx, u32 level) {
  Result r = DrawMiniGameBackdrop(ctx, Texture(level, "scene").c_str(), 0x402060FFu, 0x803060FFu, true);
  if (Succeeded(r)) r = DrawGemAtlas(ctx, Texture(level, "gems").c_str());
  Match3LevelPart part;
  part.m_PictureItem = 0;
  part.m_BoardItem = 1;
  part.m_ProgressX = 512;
  part.m_ProgressY = 80;
  Match3Params p;
  p.m_AtlasColumns = 4;
  p.m_AtlasRows = 2;
  p.m_BoardColumns = p.m_BoardRows = 8;
  p.m_GemKindCount = kSampleGemKinds;
  p.m_FirstGemKind = 0;
  p.m_Options = eMatch3OptionShift | eMatch3OptionSwap;
  p.m_SelectedColor = 0xFF80FF80u;
  PutName(p.m_AtlasName, Texture(level, "gems"));
  p.m_HintDelay = 300;
  p.m_NextLevel = static_cast<i32>(level + 1);
  p.m_PointsPerGem = 10;
  p.m_TargetScore = 300;
  p.m_ScoreFlightTime = 1.0f;
  p.m_ClickSound = kClick;
  p.m_WinSound = kStar;
  p.m_RemoveSound = kPick;
  p.m_HintReward = 1;
  part.m_Params.push_back(p);
  if (Succeeded(r)) r = AddLevel(ctx, level, BoardQuads(level, Texture(level, "gems")), part, WriteMatch3Part);
  return r;
}

// A layout from rows of letters: K the key piece (two wide, moving
// across), A and B pieces two tall (moving down), C a piece two wide;
// '.' an empty cell. The lower-case letter is a piece's second cell.
std::vector<SlidingCell> SlidingLayout(const std::vector<std::string>& rows) {
  std::vector<SlidingCell> cells;
  for (i16 y = 0; y < static_cast<i16>(rows.size()); ++y) {
    for (i16 x = 0; x < static_cast<i16>(rows[0].size()); ++x) {
      const char c = rows[y][x];
      SlidingCell cell = {0, 0, -1, 0, 0, 0};
      switch (c) {
        case 'K': cell = {x, y, 0, 0, 0, eSlidingKeyPiece}; break;
        case 'k': cell = {static_cast<i16>(x - 1), y, 0, 0, 0, eSlidingKeyPiece}; break;
        case 'A': cell = {x, y, 1, 1, 1, 0}; break;
        case 'a': cell = {x, static_cast<i16>(y - 1), 1, 1, 1, 0}; break;
        case 'B': cell = {x, y, 2, 1, 2, 0}; break;
        case 'b': cell = {x, static_cast<i16>(y - 1), 2, 1, 2, 0}; break;
        case 'C': cell = {x, y, 3, 0, 3, 0}; break;
        case 'c': cell = {static_cast<i16>(x - 1), y, 3, 0, 3, 0}; break;
        default: break;
      }
      cells.push_back(cell);
    }
  }
  // The key piece leaves to the right from the two cells at the end of row 1.
  cells[2 + 1 * 4].m_Flags |= eSlidingGoalCell;
  cells[3 + 1 * 4].m_Flags |= eSlidingGoalCell;
  return cells;
}

Result WriteSliding(SampleContext& ctx, u32 level) {
  Result r = DrawMiniGameBackdrop(ctx, Texture(level, "scene").c_str(), 0x204858FFu, 0x306040FFu, true);
  if (Succeeded(r)) r = DrawSlidingTiles(ctx, Texture(level, "tiles").c_str());
  SlidingLevelPart part;
  part.m_PictureItem = 0;
  part.m_BoardItem = 1;
  SlidingParams p;
  p.m_AtlasColumns = 4;
  p.m_AtlasRows = 1;
  p.m_FrameMask.assign(4, 1);
  p.m_Shapes = {{{{0, 0}, {1, 0}}, eSlidingMovesAcross}, {{{0, 0}, {0, 1}}, eSlidingMovesDown}};
  p.m_BoardColumns = p.m_BoardRows = 4;
  // Three moves: A down by two, B down by one, the key piece right by two.
  p.m_StartLayout = SlidingLayout({"..A.", "KkaB", "...b", "Cc.."});
  p.m_ExitDirection = eExitRight;
  p.m_SolveLayout = SlidingLayout({"....", "Kk.B", "...b", "Cc.."});
  p.m_SolveExitDirection = eExitRight;
  PutName(p.m_AtlasName, Texture(level, "tiles"));
  p.m_NextLevel = static_cast<i32>(level + 1);
  p.m_MoveSound = kClick;
  p.m_WinSound = kStar;
  p.m_HintReward = 1;
  part.m_Params.push_back(p);
  if (Succeeded(r)) r = AddLevel(ctx, level, BoardQuads(level, Texture(level, "tiles")), part, WriteSlidingPart);
  return r;
}

Result WriteShoot(SampleContext& ctx, u32 level) {
  Result r = DrawMiniGameBackdrop(ctx, Texture(level, "scene").c_str(), 0x70A0D0FFu, 0x406030FFu, false);
  const std::string bullseye = Texture(level, "bullseye"), bomb = Texture(level, "bomb");
  if (Succeeded(r)) r = DrawShootTargets(ctx, bullseye.c_str(), bomb.c_str());
  // Eight places; every third target is a bomb.
  const f32 places[8][2] = {{180, 220}, {400, 180}, {640, 210}, {860, 240},
                            {240, 470}, {470, 430}, {700, 480}, {880, 520}};
  std::vector<Quad> quads = {{kKindBackdrop, 0, 0, kSampleBackdrop, kSampleBackdrop, Texture(level, "scene")}};
  ShootLevelPart part;
  ShootParams p;
  for (u32 t = 0; t < 8; ++t) {
    const bool isBomb = t % 3 == 2;
    quads.push_back({kKindHidden, places[t][0] - 48, places[t][1] - 48, places[t][0] + 48, places[t][1] + 48,
                     isBomb ? bomb : bullseye});
    ShootTarget target;
    target.m_Item = t + 1;
    target.m_bMayAppear = 1;
    part.m_Targets.push_back(target);
    part.m_Centres.push_back({places[t][0], places[t][1], 0});
    p.m_KindMap.push_back(isBomb ? 1 : 0);
  }
  part.m_ProgressX = 512;
  part.m_ProgressY = 700;
  PutName(p.m_TargetTextureName, "");
  p.m_NextLevel = static_cast<i32>(level + 1);
  p.m_TargetScore = 100;
  p.m_SolveBonus = 30;
  p.m_FailLimit = -40;
  p.m_SolveFlightTime = 1.0f;
  p.m_ClickSound = kClick;
  p.m_MissSound = kWrong;
  p.m_WinSound = kStar;
  p.m_SpawnDelayMin = 1;
  p.m_SpawnDelayMax = 2;
  p.m_SpawnCountBound = 3;
  p.m_ShowTimeMin = 2;
  p.m_ShowTimeMax = 4;
  ShootKind target;  // a hit scores, an escape costs a little
  target.m_EscapeValue = -5;
  target.m_HitValue = 10;
  target.m_Burst = 0;
  target.m_HitSound = kPick;
  target.m_FadeInSeconds = 0.3f;
  target.m_FadeOutSeconds = 0.5f;
  target.m_SampleTarget = 0;
  ShootKind danger = target;  // a hit costs
  danger.m_EscapeValue = 0;
  danger.m_HitValue = -20;
  danger.m_HitSound = kWrong;
  danger.m_SampleTarget = 2;
  p.m_Kinds = {target, danger};
  p.m_HintReward = 1;
  part.m_Params.push_back(p);
  if (Succeeded(r)) r = AddLevel(ctx, level, quads, part, WriteShootPart);
  return r;
}

Result WriteJigsaw(SampleContext& ctx, u32 level, u32 levelCount) {
  Result r = DrawMiniGameBackdrop(ctx, Texture(level, "scene").c_str(), 0x604020FFu, 0x302010FFu, true);
  const std::string picture = Texture(level, "picture");
  if (Succeeded(r)) r = DrawJigsawPicture(ctx, picture.c_str());
  JigsawLevelPart part;
  part.m_PictureItem = 0;
  part.m_BoardItem = 1;
  JigsawParams p;
  p.m_BoardColumns = p.m_BoardRows = 4;
  p.m_ColumnMask.assign(4, 0);
  p.m_RowMask.assign(4, 0);
  p.m_Options = eJigsawSwap | eJigsawTurn;
  p.m_ShuffleMoves = 12;
  p.m_SelectedColor = 0xFFFFE080u;
  PutName(p.m_FrontTextureName, picture);
  p.m_NextLevel = static_cast<i32>(levelCount);  // the last level: the game ends
  p.m_MoveSound = kClick;
  p.m_WinSound = kStar;
  p.m_HintReward = 1;
  part.m_Params.push_back(p);
  if (Succeeded(r)) r = AddLevel(ctx, level, BoardQuads(level, picture), part, WriteJigsawPart);
  return r;
}

}  // namespace

Result WriteSampleMiniGames(SampleContext& ctx, u32 firstLevel) {
  const u32 levelCount = firstLevel + static_cast<u32>(std::size(kSampleMiniGameKinds));
  Result r = WriteMatch3(ctx, firstLevel);
  if (Succeeded(r)) r = WriteSliding(ctx, firstLevel + 1);
  if (Succeeded(r)) r = WriteShoot(ctx, firstLevel + 2);
  if (Succeeded(r)) r = WriteJigsaw(ctx, firstLevel + 3, levelCount);
  return r;
}
