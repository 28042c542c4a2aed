// The sample game's menus: the menu dialog's file (the string index of each
// item text), the dialog frames and button sprites, the more-games and
// more-bonus atlases, texts and settings, the credits and legal texts of
// every language, and the external parameter file's web-scoring settings.
// The menu item texts themselves go into the language string files
// (SampleMenuTexts).
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/RawHeader.h"
#include "tools/ByteAppend.h"
#include "tools/RawTextWriter.h"
#include "tools/sample/SampleContext.h"

namespace {

constexpr u32 kLanguageCodes = 12;
constexpr const char* kCodes[kLanguageCodes] = {"en", "fr", "es", "de", "it", "jp",
                                                "ch", "ko", "ru", "nl", "pt", "sv"};
constexpr u32 kOwnEntries = 4;  // a language file starts with its name, Play, Options and Quit
constexpr u32 kItems = 101;

// One menu item text: English, then the other languages in the order of
// kCodes; a language left out reads the English text.
struct ItemText {
  i32 item;
  std::vector<std::u16string> texts;
};

// Items 0, 5 and 7 are the language file's Play, Options and Quit; items
// 62 to 73 are the languages' own names. The rest, in the order the
// language files hold them after their own entries.
const std::vector<ItemText>& ItemTexts() {
  static const std::vector<ItemText> texts = {
      {1, {u"Web scores", u"Scores en ligne", u"Puntuaciones en línea", u"Online-Punkte", u"Punteggi online",
           u"オンラインスコア", u"在线得分", u"온라인 점수", u"Онлайн-рекорды", u"Online scores", u"Pontuações online",
           u"Onlinepoäng"}},
      {4, {u"Profiles", u"Profils", u"Perfiles", u"Profile", u"Profili", u"プロフィール", u"玩家档案", u"프로필",
           u"Профили", u"Profielen", u"Perfis", u"Profiler"}},
      {6, {u"More games", u"Plus de jeux", u"Más juegos", u"Weitere Spiele", u"Altri giochi", u"他のゲーム",
           u"更多游戏", u"더 많은 게임", u"Другие игры", u"Meer spellen", u"Mais jogos", u"Fler spel"}},
      {8, {u"New story", u"Nouvelle histoire", u"Nueva historia", u"Neue Geschichte", u"Nuova storia",
           u"新しい物語", u"新故事", u"새 이야기", u"Новая история", u"Nieuw verhaal", u"Nova história",
           u"Ny berättelse"}},
      {9, {u"Continue", u"Continuer", u"Continuar", u"Weiter", u"Continua", u"続ける", u"继续", u"계속",
           u"Продолжить", u"Doorgaan", u"Continuar", u"Fortsätt"}},
      {10, {u"New time attack"}},
      {11, {u"Continue time attack"}},
      {12, {u"Bonus games", u"Jeux bonus", u"Juegos extra", u"Bonusspiele", u"Giochi bonus", u"ボーナスゲーム",
            u"奖励游戏", u"보너스 게임", u"Бонусные игры", u"Bonusspellen", u"Jogos bónus", u"Bonusspel"}},
      {13, {u"Main menu"}},
      {14, {u"Resume"}},
      {15, {u"Help"}},
      {16, {u"Account:"}},
      {17, {u"Web site"}},
      {18, {u"Send scores"}},
      {19, {u"Please wait..."}},
      {20, {u"Your scores were sent."}},
      {21, {u"Your account is ready."}},
      {22, {u"Your account was updated."}},
      {23, {u"This login is taken.|Please choose another one."}},
      {24, {u"This e-mail address is already used."}},
      {25, {u"A score was refused.|It will be offered again."}},
      {26, {u"The score server cannot be reached."}},
      {27, {u"Choose a login of letters and digits:"}},
      {28, {u"Choose a password:"}},
      {29, {u"Enter your e-mail address:"}},
      {35, {u"Music", u"Musique", u"Música", u"Musik", u"Musica", u"音楽", u"音乐", u"음악", u"Музыка", u"Muziek",
            u"Música", u"Musik"}},
      {36, {u"Sound", u"Son", u"Sonido", u"Ton", u"Suono", u"効果音", u"音效", u"효과음", u"Звук", u"Geluid", u"Som",
            u"Ljud"}},
      {37, {u"Brightness", u"Luminosité", u"Brillo", u"Helligkeit", u"Luminosità", u"明るさ", u"亮度", u"밝기",
            u"Яркость", u"Helderheid", u"Brilho", u"Ljusstyrka"}},
      {38, {u"Language", u"Langue", u"Idioma", u"Sprache", u"Lingua", u"言語", u"语言", u"언어", u"Язык", u"Taal",
            u"Idioma", u"Språk"}},
      {39, {u"Credits", u"Crédits", u"Créditos", u"Mitwirkende", u"Riconoscimenti", u"クレジット", u"制作人员",
            u"제작진", u"Авторы", u"Makers", u"Créditos", u"Medverkande"}},
      {40, {u"Legal notices", u"Mentions légales", u"Avisos legales", u"Rechtliches", u"Note legali", u"法的情報",
            u"法律声明", u"법적 고지", u"Правовая информация", u"Juridische informatie", u"Avisos legais",
            u"Juridisk information"}},
      {41, {u"Window", u"Fenêtre", u"Ventana", u"Fenster", u"Finestra", u"ウィンドウ", u"窗口", u"창 모드", u"Окно",
            u"Venster", u"Janela", u"Fönster"}},
      {42, {u"Full screen", u"Plein écran", u"Pantalla completa", u"Vollbild", u"Schermo intero", u"フルスクリーン",
            u"全屏", u"전체 화면", u"Во весь экран", u"Volledig scherm", u"Tela cheia", u"Helskärm"}},
      {43, {u"Player 1", u"Joueur 1", u"Jugador 1", u"Spieler 1", u"Giocatore 1", u"プレイヤー 1", u"玩家 1",
            u"플레이어 1", u"Игрок 1", u"Speler 1", u"Jogador 1", u"Spelare 1"}},
      {44, {u"Player 2", u"Joueur 2", u"Jugador 2", u"Spieler 2", u"Giocatore 2", u"プレイヤー 2", u"玩家 2",
            u"플레이어 2", u"Игрок 2", u"Speler 2", u"Jogador 2", u"Spelare 2"}},
      {45, {u"Player 3", u"Joueur 3", u"Jugador 3", u"Spieler 3", u"Giocatore 3", u"プレイヤー 3", u"玩家 3",
            u"플레이어 3", u"Игрок 3", u"Speler 3", u"Jogador 3", u"Spelare 3"}},
      {46, {u"The bonus games open once a game is finished."}},
      {47, {u"Enter your name:"}},
      {48, {u"Leave the game?"}},
      {49, {u"Erase this player?"}},
      {50, {u"Start the story again?"}},
      {51, {u"Start the time attack again?"}},
      {52, {u"Your finished story starts again."}},
      {53, {u"Your finished time attack starts again."}},
      {54, {u"Make a web-scoring account?"}},
      {55, {u"Send your scores now?"}},
      {56, {u"Close your web-scoring account?"}},
      {58, {u"Yes", u"Oui", u"Sí", u"Ja", u"Sì", u"はい", u"是", u"예", u"Да", u"Ja", u"Sim", u"Ja"}},
      {59, {u"No", u"Non", u"No", u"Nein", u"No", u"いいえ", u"否", u"아니요", u"Нет", u"Nee", u"Não", u"Nej"}},
      {60, {u"Yes", u"Oui", u"Sí", u"Ja", u"Sì", u"はい", u"是", u"예", u"Да", u"Ja", u"Sim", u"Ja"}},
      {61, {u"No", u"Non", u"No", u"Nein", u"No", u"いいえ", u"否", u"아니요", u"Нет", u"Nee", u"Não", u"Nej"}},
  };
  return texts;
}

// The string index of each item id: -1 for the ids no dialog shows.
std::vector<i32> StringIndices() {
  std::vector<i32> indices(kItems, -1);
  indices[0] = 1, indices[5] = 2, indices[7] = 3;
  const std::vector<ItemText>& texts = ItemTexts();
  for (u32 k = 0; k < texts.size(); ++k) indices[texts[k].item] = static_cast<i32>(kOwnEntries + k);
  for (u32 l = 0; l < kLanguageCodes; ++l) indices[62 + l] = static_cast<i32>(kOwnEntries + texts.size() + l);
  return indices;
}

// "_raw.full.Win32/_menu_dialog.raw": the construction header, the frame
// border, the click sound (the sound list's first entry) and the indices.
Result WriteDialogFile(SampleContext& ctx) {
  const std::string app = SampleAppName();
  std::string file;
  AppendLe16(&file, kRawFileVersion);
  AppendLe32(&file, static_cast<u32>(app.size()));
  file += app;
  const f32 border = 12.0f;
  u32 bits;
  static_assert(sizeof bits == sizeof border);
  std::memcpy(&bits, &border, 4);
  AppendLe32(&file, bits);
  AppendLe16(&file, 0);
  for (i32 index : StringIndices()) AppendLe32(&file, static_cast<u32>(index));
  return AddSampleBytes(ctx, "_raw.full.Win32/_menu_dialog.raw", file);
}

// --- Pictures --------------------------------------------------------------------------------

// A picture of colour(x, y) (0xAARRGGBB) at every pixel, stored top row first.
Result Paint(SampleContext& ctx, const char* name, u16 width, u16 height, const std::function<u32(int, int)>& colour) {
  std::vector<u8> pixels;
  pixels.reserve(size_t{width} * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const u32 c = colour(x, y);
      pixels.insert(pixels.end(), {static_cast<u8>(c >> 16), static_cast<u8>(c >> 8), static_cast<u8>(c),
                                   static_cast<u8>(c >> 24)});
    }
  return AddSamplePicture(ctx, name, width, height, pixels);
}

f32 Distance(int x, int y, f32 cx, f32 cy) { return std::hypot(x + 0.5f - cx, y + 0.5f - cy); }

// The colours the tests look for: the frame's body and its edge.
constexpr u32 kFrameBody = 0xFF2A3F66u, kFrameEdge = 0xFFC8D2E6u, kFrameShade = 0xFF18243Au;
constexpr u32 kClear = 0x00000000u;

// The nine pieces of both dialog frames: the body in one colour, the border
// pieces with a light edge on their outer side.
Result WriteFrames(SampleContext& ctx) {
  struct Piece {
    const char* name;
    bool top, bottom, left, right;
  } pieces[] = {{"up_left", true, false, true, false},      {"up", true, false, false, false},
                {"up_right", true, false, false, true},     {"left", false, false, true, false},
                {"body", false, false, false, false},       {"right", false, false, false, true},
                {"bottom_left", false, true, true, false},  {"bottom", false, true, false, false},
                {"bottom_right", false, true, false, true}};
  Result r = eOK;
  for (const Piece& p : pieces) {
    const std::string name = std::string("textures.Desktop/dlg_") + p.name + ".png";
    const bool border = p.top || p.bottom || p.left || p.right;
    if (Succeeded(r))
      r = Paint(ctx, name.c_str(), 32, 32, [&](int x, int y) {
        const bool edge = (p.top && y < 8) || (p.bottom && y >= 24) || (p.left && x < 8) || (p.right && x >= 24);
        return edge ? kFrameEdge : border ? kFrameShade : kFrameBody;
      });
  }
  return r;
}

// A disc of colour on a clear ground, with a sign drawn over it by mark.
u32 Badge(int x, int y, int cell, u32 colour, const std::function<bool(f32, f32)>& mark) {
  const f32 half = cell / 2.0f;
  const f32 dx = (x % cell) + 0.5f - half, dy = (y % cell) + 0.5f - half;
  const f32 r = std::hypot(dx, dy) / half;
  if (r > 0.9f) return kClear;
  if (mark(dx / half, dy / half)) return 0xFFFFFFFFu;
  return r > 0.8f ? 0xFF202020u : colour;
}

bool Cross(f32 x, f32 y) { return std::fabs(std::fabs(x) - std::fabs(y)) < 0.12f && std::fabs(x) < 0.45f; }
bool ArrowRight(f32 x, f32 y) { return x > -0.3f && x < 0.4f && std::fabs(y) < 0.5f * (0.4f - x) / 0.7f + 0.05f; }
bool Dots(f32 x, f32 y, int n) {
  for (int i = 0; i < n; ++i)
    if (std::hypot(x - (i - (n - 1) / 2.0f) * 0.35f, y) < 0.14f) return true;
  return false;
}

Result WriteButtons(SampleContext& ctx) {
  // Navigation: close, next and previous in three quarters; in the fourth
  // the small corner sprites (4 x 4 cells 10 and 15).
  Result r = Paint(ctx, "textures/buttons.nav.png", 128, 128, [](int x, int y) {
    const int q = (y / 64) * 2 + x / 64;
    if (q == 0) return Badge(x, y, 64, 0xFFC03030u, Cross);
    if (q == 1) return Badge(x, y, 64, 0xFF30A050u, ArrowRight);
    if (q == 2) return Badge(x, y, 64, 0xFF3060C0u, [](f32 a, f32 b) { return ArrowRight(-a, b); });
    const int cell = (y / 32) * 4 + x / 32;
    if (cell == 10) return Badge(x, y, 32, 0xFFE0B030u, [](f32 a, f32 b) { return std::hypot(a, b) < 0.3f; });
    if (cell == 15) return Badge(x, y, 32, 0xFFC03030u, Cross);
    return kClear;
  });
  if (Succeeded(r))
    r = Paint(ctx, "textures/buttons.slider.png", 16, 32,
              [](int x, int y) { return x > 1 && x < 14 && y > 1 && y < 30 ? 0xFFF0C040u : 0xFF806020u; });
  // The three slots with one, two and three dots, and the rename pencil.
  if (Succeeded(r))
    r = Paint(ctx, "textures/buttons.profiles.png", 128, 128, [](int x, int y) {
      const int q = (y / 64) * 2 + x / 64;
      if (q == 3)
        return Badge(x, y, 64, 0xFF8060A0u,
                     [](f32 a, f32 b) { return std::fabs(a + b) < 0.15f && std::fabs(a - b) < 0.8f; });
      const u32 colours[3] = {0xFF3070D0u, 0xFF30A070u, 0xFFD07030u};
      return Badge(x, y, 64, colours[q], [q](f32 a, f32 b) { return Dots(a, b, q + 1); });
    });
  // Twelve language badges of three stripes each.
  static const u32 kStripes[kLanguageCodes][3] = {
      {0xFF203080u, 0xFFFFFFFFu, 0xFFC02020u}, {0xFF2040A0u, 0xFFFFFFFFu, 0xFFD02020u},
      {0xFFC02020u, 0xFFF0C020u, 0xFFC02020u}, {0xFF202020u, 0xFFD02020u, 0xFFF0C020u},
      {0xFF209040u, 0xFFFFFFFFu, 0xFFC02020u}, {0xFFFFFFFFu, 0xFFC02020u, 0xFFFFFFFFu},
      {0xFFD02020u, 0xFFF0D020u, 0xFFD02020u}, {0xFFFFFFFFu, 0xFF2040A0u, 0xFFC02020u},
      {0xFFFFFFFFu, 0xFF2040A0u, 0xFFD02020u}, {0xFFC02020u, 0xFFFFFFFFu, 0xFF2040A0u},
      {0xFF208040u, 0xFFF0D020u, 0xFFC02020u}, {0xFF2060B0u, 0xFFF0D020u, 0xFF2060B0u}};
  if (Succeeded(r))
    r = Paint(ctx, "textures/buttons.langs.png", 128, 128, [](int x, int y) {
      const int cell = (y / 32) * 4 + x / 32;
      if (cell >= static_cast<int>(kLanguageCodes) || x % 32 < 3 || x % 32 > 28 || y % 32 < 7 || y % 32 > 24)
        return kClear;
      return kStripes[cell][(y % 32 - 7) / 6];
    });
  if (Succeeded(r))
    r = Paint(ctx, "textures/buttons.social.png", 128, 128, [](int x, int y) {
      const int q = (y / 64) * 2 + x / 64;
      if (q == 0) return Badge(x, y, 64, 0xFF3050A0u, [](f32 a, f32 b) { return std::fabs(a) < 0.1f && b > -0.5f; });
      if (q == 1) return Badge(x, y, 64, 0xFF40A0E0u, [](f32 a, f32 b) { return std::hypot(a, b + 0.1f) < 0.3f; });
      return kClear;
    });
  // The mini-games' sixteen round buttons.
  if (Succeeded(r))
    r = Paint(ctx, "textures.Desktop/buttons.games.png", 256, 256, [](int x, int y) {
      const int cell = (y / 64) * 4 + x / 64;
      const u32 colour = 0xFF000000u | ((40 + cell * 13) << 16) | ((200 - cell * 9) << 8) | (90 + cell * 10);
      return Badge(x, y, 64, colour, [cell](f32 a, f32 b) { return Dots(a, b, cell % 4 + 1); });
    });
  return r;
}

// The link pictures: the collection, the edition, the platform and the
// credits logos.
Result WriteLogos(SampleContext& ctx) {
  Result r = Paint(ctx, "textures/buttons.zyk.png", 128, 128, [](int x, int y) {
    return Distance(x, y, 64, 64) < 56 ? (x + y) % 32 < 16 ? 0xFF7040A0u : 0xFF9060C0u : kClear;
  });
  if (Succeeded(r))
    r = Paint(ctx, "textures/extended.edition.png", 256, 256, [](int x, int y) {
      const int band = x + y - 256;
      return band > -40 && band < 40 ? 0xFFE0B030u : kClear;
    });
  if (Succeeded(r))
    r = Paint(ctx, "textures.Desktop/logo.windows.128x128.png", 128, 128, [](int x, int y) {
      if (x % 64 < 6 || y % 64 < 6 || x % 64 > 57 || y % 64 > 57) return kClear;
      const u32 panes[4] = {0xFFE04030u, 0xFF40B040u, 0xFF3080E0u, 0xFFF0C020u};
      return panes[(y / 64) * 2 + x / 64];
    });
  const struct {
    const char* name;
    u32 colour;
  } logos[] = {{"textures/logo_editor.png", 0xFFB03060u},
               {"textures/logo_graph.png", 0xFF30A0B0u},
               {"textures/logo_dev.png", 0xFF608030u}};
  for (const auto& l : logos)
    if (Succeeded(r))
      r = Paint(ctx, l.name, 128, 128, [&l](int x, int y) {
        const f32 d = Distance(x, y, 64, 64);
        return d < 60 ? d > 48 ? 0xFFFFFFFFu : l.colour : kClear;
      });
  return r;
}

// An atlas of columns x rows tiles of 64 pixels, each in a colour of its own.
Result WriteAtlas(SampleContext& ctx, const char* name, int columns, int rows) {
  return Paint(ctx, name, static_cast<u16>(64 * columns), static_cast<u16>(64 * rows), [columns](int x, int y) {
    const int cell = (y / 64) * columns + x / 64;
    if (x % 64 < 4 || y % 64 < 4 || x % 64 > 59 || y % 64 > 59) return 0xFFFFFFFFu;
    return 0xFF000000u | ((60 + cell * 37) % 200 + 40) << 16 | ((120 + cell * 53) % 200 + 40) << 8 |
           ((30 + cell * 71) % 200 + 40);
  });
}

// --- Texts -----------------------------------------------------------------------------------

// The other games (the built-in text's list): a caption and a description
// each, the same in every language but for the words around them.
const char16_t* const kGameTitles[18] = {u"Lantern", u"Harbor", u"Meridian", u"Orchard", u"Quarry", u"Sundial",
                                         u"Tidepool", u"Vellum", u"Willow", u"Beacon", u"Cobalt", u"Driftwood",
                                         u"Ember", u"Fjord", u"Granary", u"Heron", u"Tracer", u"Juniper"};

struct LanguageWords {
  const char16_t* game;      // before a description
  const char16_t* puzzle;    // the mini-games' captions
  const char16_t* shooting;
  const char16_t* sliding;
  const char16_t* matching;
  const char16_t* credits;   // the credits' first line
  const char16_t* legal;     // the legal text's first line
};

const LanguageWords kWords[kLanguageCodes] = {
    {u"A game of the same makers.", u"Jigsaw", u"Shooting gallery", u"Sliding tiles", u"Match three",
     u"Made for this sample game", u"This sample game is free software."},
    {u"Un jeu des mêmes auteurs.", u"Puzzle", u"Stand de tir", u"Taquin", u"Trois à la suite",
     u"Fait pour ce jeu d'exemple", u"Ce jeu d'exemple est un logiciel libre."},
    {u"Un juego de los mismos autores.", u"Rompecabezas", u"Galería de tiro", u"Fichas deslizantes",
     u"Tres en raya", u"Hecho para este juego de ejemplo", u"Este juego de ejemplo es software libre."},
    {u"Ein Spiel derselben Macher.", u"Puzzle", u"Schießbude", u"Schiebepuzzle", u"Drei gewinnt",
     u"Gemacht für dieses Beispielspiel", u"Dieses Beispielspiel ist freie Software."},
    {u"Un gioco degli stessi autori.", u"Puzzle", u"Tiro a segno", u"Gioco del quindici", u"Tris di colori",
     u"Fatto per questo gioco di esempio", u"Questo gioco di esempio è software libero."},
    {u"同じ作者のゲーム。", u"ジグソー", u"射的", u"スライドパズル", u"スリーマッチ", u"このサンプルゲームのために",
     u"このサンプルゲームはフリーソフトウェアです。"},
    {u"同一作者的游戏。", u"拼图", u"射击", u"滑块拼图", u"三消", u"为此示例游戏制作", u"此示例游戏是自由软件。"},
    {u"같은 제작자의 게임.", u"직소 퍼즐", u"사격장", u"슬라이딩 퍼즐", u"쓰리 매치", u"이 샘플 게임을 위해 제작",
     u"이 샘플 게임은 자유 소프트웨어입니다."},
    {u"Игра тех же авторов.", u"Пазл", u"Тир", u"Пятнашки", u"Три в ряд", u"Сделано для этой примерной игры",
     u"Эта примерная игра — свободная программа."},
    {u"Een spel van dezelfde makers.", u"Legpuzzel", u"Schiettent", u"Schuifpuzzel", u"Drie op een rij",
     u"Gemaakt voor dit voorbeeldspel", u"Dit voorbeeldspel is vrije software."},
    {u"Um jogo dos mesmos autores.", u"Quebra-cabeça", u"Tiro ao alvo", u"Peças deslizantes", u"Três em linha",
     u"Feito para este jogo de exemplo", u"Este jogo de exemplo é software livre."},
    {u"Ett spel av samma skapare.", u"Pussel", u"Skjutbana", u"Skjutpussel", u"Tre i rad",
     u"Gjort för detta exempelspel", u"Detta exempelspel är fri programvara."},
};

// A text table in both forms the strings folder holds: as read with a
// TrueType or glyph font, and as symbol indices (the same characters: the
// sample's symbol table is the identity).
Result AddTexts(SampleContext& ctx, const std::string& stem, const std::vector<std::u16string>& entries) {
  std::string bytes;
  if (!BuildRawTextFile(entries, &bytes)) return eFailed;
  Result r = AddSampleBytes(ctx, (stem + ".utf8.ucs2.raw").c_str(), bytes);
  if (Succeeded(r)) r = AddSampleBytes(ctx, (stem + ".utf8.indexed.ucs2.raw").c_str(), bytes);
  return r;
}

Result WriteLanguageTexts(SampleContext& ctx) {
  Result r = eOK;
  for (u32 l = 0; l < kLanguageCodes && Succeeded(r); ++l) {
    const LanguageWords& w = kWords[l];
    const std::string stem = std::string("strings/_strings.") + kCodes[l];
    std::vector<std::u16string> games;
    for (const char16_t* title : kGameTitles) {
      games.push_back(title);
      games.push_back(std::u16string(title) + u"|" + w.game);
    }
    r = AddTexts(ctx, stem + ".moregames", games);
    // The captions of the mini-game levels in construction order.
    const std::u16string bonus[4] = {w.matching, w.sliding, w.shooting, w.puzzle};
    if (Succeeded(r)) r = AddTexts(ctx, stem + ".morebonus", std::vector<std::u16string>(bonus, bonus + 4));
    if (Succeeded(r))
      r = AddTexts(ctx, stem + ".credits_main",
                   {u"Tracer", w.credits, u"", u"Pictures drawn by the sample builder", u"Font: DejaVu Sans"});
    if (Succeeded(r))
      r = AddTexts(ctx, stem + ".copyrights",
                   {w.legal, u"DejaVu fonts: Bitstream Vera license.", u"@https://dejavu-fonts.github.io/"});
  }
  return r;
}

// The settings beside the archive's built-in text: the more-games file
// (every other game offered, with its page) and the external parameter
// file's web-scoring settings.
Result WriteSettings(SampleContext& ctx) {
  std::string games = "[MORE_GAMES]\r\nENABLE_MORE_GAMES = 1\r\n";
  for (u32 i = 1; i <= 18; ++i) {
    std::string title;
    for (const char16_t* p = kGameTitles[i - 1]; *p; ++p) title.push_back(static_cast<char>(*p | 0x20));
    games += "MORE_GAMES_" + std::to_string(i) + "_ENABLE = 1\r\n";
    games += "MORE_GAMES_" + std::to_string(i) + "_URL = https://games.tracer.example/" + title + "\r\n";
  }
  // The external parameter file, with the web scoring's settings, is the
  // game world's writer's.
  return AddSampleBytes(ctx, "HiddenObjects.MoreGames.Win32.ini", games);
}

}  // namespace

std::vector<std::u16string> SampleMenuTexts(u32 language, const std::vector<std::u16string>& languageNames) {
  std::vector<std::u16string> out;
  for (const ItemText& t : ItemTexts()) out.push_back(language < t.texts.size() ? t.texts[language] : t.texts[0]);
  out.insert(out.end(), languageNames.begin(), languageNames.end());
  return out;
}

Result WriteSampleMenus(SampleContext& ctx) {
  Result r = WriteDialogFile(ctx);
  if (Succeeded(r)) r = WriteFrames(ctx);
  if (Succeeded(r)) r = WriteButtons(ctx);
  if (Succeeded(r)) r = WriteLogos(ctx);
  if (Succeeded(r)) r = WriteAtlas(ctx, "textures.Desktop/more_games.png", 4, 8);
  if (Succeeded(r)) r = WriteAtlas(ctx, "textures.Desktop/more_bonus.png", 4, 4);
  if (Succeeded(r)) r = WriteLanguageTexts(ctx);
  if (Succeeded(r)) r = WriteSettings(ctx);
  return r;
}
