// The sample game's texts and sounds: the string files of the twelve
// languages with their common file (as read with a TrueType or glyph font,
// and as symbol indices for a charset font, with the symbol file), the
// sound list, and short generated WAV effects and one music track beside
// the archive.
#include <cmath>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "tools/ByteAppend.h"
#include "tools/RawTextWriter.h"
#include "tools/sample/SampleContext.h"
#include "tools/sample/SampleScene.h"

namespace {

constexpr u32 kRate = 22050;

struct LanguageTexts {
  const char* code;
  std::vector<std::u16string> entries;  // the language's name, then the main menu's three buttons;
                                        // the other menu texts follow (SampleMenuTexts)
};

const LanguageTexts kLanguages[] = {
    {"en", {u"English", u"Play", u"Options", u"Quit"}},
    {"fr", {u"Français", u"Jouer", u"Options", u"Quitter"}},
    {"es", {u"Español", u"Jugar", u"Opciones", u"Salir"}},
    {"de", {u"Deutsch", u"Spielen", u"Optionen", u"Beenden"}},
    {"it", {u"Italiano", u"Gioca", u"Opzioni", u"Esci"}},
    {"jp", {u"日本語", u"プレイ", u"オプション", u"終了"}},
    {"ch", {u"中文", u"开始游戏", u"选项", u"退出"}},
    {"ko", {u"한국어", u"플레이", u"옵션", u"종료"}},
    {"ru", {u"Русский", u"Играть", u"Настройки", u"Выход"}},
    {"nl", {u"Nederlands", u"Spelen", u"Opties", u"Afsluiten"}},
    {"pt", {u"Português", u"Jogar", u"Opções", u"Sair"}},
    {"sv", {u"Svenska", u"Spela", u"Alternativ", u"Avsluta"}},
};

// Texts that read the same in every language.
const std::vector<std::u16string> kCommon = {u"Tracer", u"v2.50", u"%d / %d"};

// One generated sound: notes played one after the other.
struct Note {
  f64 hertz;     // 0: silence
  f64 seconds;
  f64 decay;     // per second; 0 holds the level
};

struct SampleSound {
  const char* file;
  std::vector<Note> notes;
  f64 level;
};

const SampleSound kEffects[] = {
    {"sounds/click.wav", {{1800, 0.04, 60}}, 0.5},
    {"sounds/pick.wav", {{660, 0.07, 20}, {990, 0.09, 20}}, 0.5},
    {"sounds/wrong.wav", {{196, 0.25, 6}}, 0.6},
    {"sounds/hint.wav", {{784, 0.12, 10}, {1046, 0.18, 8}}, 0.45},
    {"sounds/star.wav", {{1568, 0.08, 15}, {2093, 0.08, 15}, {2637, 0.24, 10}}, 0.35},
};

// A four-second loop of an arpeggio over two chords.
const SampleSound kMusic = {
    "sounds/music.wav",
    {{262, 0.5, 1.5}, {330, 0.5, 1.5}, {392, 0.5, 1.5}, {523, 0.5, 1.5},
     {220, 0.5, 1.5}, {262, 0.5, 1.5}, {330, 0.5, 1.5}, {440, 0.5, 1.5}},
    0.3};

// A mono 16-bit PCM RIFF/WAVE file.
std::string WaveFile(const std::vector<i16>& samples) {
  const u32 dataSize = static_cast<u32>(samples.size() * 2);
  std::string out = "RIFF";
  AppendLe32(&out, 36 + dataSize);
  out += "WAVEfmt ";
  AppendLe32(&out, 16);
  AppendLe16(&out, 1);          // PCM
  AppendLe16(&out, 1);          // mono
  AppendLe32(&out, kRate);
  AppendLe32(&out, kRate * 2);  // bytes per second
  AppendLe16(&out, 2);          // block
  AppendLe16(&out, 16);         // bits
  out += "data";
  AppendLe32(&out, dataSize);
  for (i16 s : samples) AppendLe16(&out, static_cast<u16>(s));
  return out;
}

// Sine notes with a short attack and an exponential decay, so no note clicks.
std::vector<i16> Synthesize(const SampleSound& sound) {
  std::vector<i16> samples;
  for (const Note& note : sound.notes) {
    const u32 count = static_cast<u32>(note.seconds * kRate);
    for (u32 i = 0; i < count; ++i) {
      const f64 t = static_cast<f64>(i) / kRate;
      const f64 attack = std::fmin(1.0, t / 0.005);
      const f64 release = std::fmin(1.0, (note.seconds - t) / 0.01);
      const f64 envelope = attack * release * std::exp(-note.decay * t);
      const f64 v = note.hertz > 0 ? std::sin(2 * M_PI * note.hertz * t) : 0.0;
      samples.push_back(static_cast<i16>(std::lround(32767 * sound.level * envelope * v)));
    }
  }
  return samples;
}

// A plain file under the data folder (the sounds are read from disk).
Result WriteDataFile(SampleContext& ctx, const char* name, const std::string& bytes) {
  const std::filesystem::path path = ctx.m_Folder / name;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.good() ? eOK : eCannotWrite;
}

Result AddTable(SampleContext& ctx, const std::string& name, const std::vector<std::u16string>& entries) {
  std::string bytes;
  if (!BuildRawTextFile(entries, &bytes)) return eFailed;
  return AddSampleBytes(ctx, name.c_str(), bytes);
}

// Each language file and common file in both forms. The sample's symbol
// table is the identity, so a charset font indexes its glyphs by character
// and the indexed files hold the same characters.
Result WriteStrings(SampleContext& ctx) {
  Result r = eOK;
  std::vector<std::u16string> names;
  for (const LanguageTexts& l : kLanguages) names.push_back(l.entries[0]);
  for (u32 language = 0; language < std::size(kLanguages); ++language) {
    const LanguageTexts& l = kLanguages[language];
    std::vector<std::u16string> entries = l.entries;
    const std::vector<std::u16string> menus = SampleMenuTexts(language, names);
    entries.insert(entries.end(), menus.begin(), menus.end());
    const std::vector<std::u16string> scenes = SampleSceneTexts(language);
    entries.insert(entries.end(), scenes.begin(), scenes.end());
    for (const char* ext : {".utf8.ucs2.raw", ".utf8.indexed.ucs2.raw"}) {
      const std::string base = std::string("strings/_strings.") + l.code;
      if (Succeeded(r)) r = AddTable(ctx, base + ext, entries);
      if (Succeeded(r)) r = AddTable(ctx, base + ".commons" + ext, kCommon);
    }
  }
  std::u16string symbols;
  for (u32 c = 0; c < 256; ++c) symbols.push_back(static_cast<char16_t>(c));
  symbols.push_back(0);
  if (Succeeded(r))
    r = AddSampleBytes(ctx, "strings/_symbols.utf8.indexed.ucs2.raw", RawTextFileBytes(2, 257, 2, 1, symbols, {0}));
  return r;
}

}  // namespace

Result WriteSampleServices(SampleContext& ctx) {
  Result r = WriteStrings(ctx);
  std::vector<std::u16string> list;
  for (const SampleSound& effect : kEffects) {
    list.push_back(std::u16string(effect.file, effect.file + std::char_traits<char>::length(effect.file)));
    if (Succeeded(r)) r = WriteDataFile(ctx, effect.file, WaveFile(Synthesize(effect)));
  }
  if (Succeeded(r)) r = AddTable(ctx, "strings/_sounds.ascii.ucs2.raw", list);
  if (Succeeded(r)) r = WriteDataFile(ctx, kMusic.file, WaveFile(Synthesize(kMusic)));
  return r;
}
