// The sample game's hidden-object scenes: what a scene is made of (its
// painted background, the things to find, the clutter in front of them,
// its flow of modes, an optional quiz), the writers of the construction
// files and models they need, and the scene texts of every language. The
// scenes themselves are described in SampleSceneA.cpp and SampleSceneB.cpp.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Types.h"
#include "tools/ByteAppend.h"
#include "tools/sample/SampleContext.h"

class CHiddenObjectsWorld;
class CSamplePicture;

// --- Construction files and models ----------------------------------------------------------

// A construction file being written: the header, then fields in order.
struct SampleRawFile {
  std::string b = SampleRawHeader();
  SampleRawFile& U8(u32 v) {
    b.push_back(static_cast<char>(v));
    return *this;
  }
  SampleRawFile& U16(u32 v) {
    AppendLe16(&b, v);
    return *this;
  }
  SampleRawFile& U32(u32 v) {
    AppendLe32(&b, v);
    return *this;
  }
  SampleRawFile& I32(i32 v) { return U32(static_cast<u32>(v)); }
  SampleRawFile& F32(f32 v) {
    AppendF32(&b, v);
    return *this;
  }
  // A text record: id, repeat, a spare word, shown.
  SampleRawFile& Text(i32 id, u32 repeat = 0) { return I32(id).U8(repeat).I32(0).U8(0); }
  SampleRawFile& NoAction() { return U8(0); }
};

// Object kinds of the items.
enum : u32 {
  kSampleHidden = 1,      // "HO"
  kSampleCollection = 2,  // "CO"
  kSampleButton = 4,      // "BT"
  kSampleBackdrop = 11,   // "BG"
};
inline constexpr u32 kSampleItemShown = 0x3;  // visible and active
inline constexpr u32 kSampleItemActive = 0x2;
inline constexpr i32 kSampleNoText = -1;
inline constexpr u32 kSampleNoSound = 0xFFFF;

// One item of an element description.
struct SampleItem {
  u32 kind;
  u32 id;              // the object's key: the string of its name
  f32 x, y;            // centre in design units
  u32 flags = kSampleItemShown;
  f32 sparkle[3] = {0, 0, 0};  // class words 1 to 3
  u8 mask = 0xFF;      // class byte 2: the click mask, 0xFF none
};

// The element description: design size, count word, the items and the
// mesh subset of each.
void AppendSampleElement(SampleRawFile& f, const std::vector<SampleItem>& items);

// One group of a model: its vertices (x, y, u, v) drawn as a strip or a
// fan, with a texture or none.
struct SampleGroup {
  u32 primitive;
  std::vector<std::array<f32, 4>> vertices;
  std::string texture;
};
// A quad from (x0, y0) to (x1, y1) showing the texture's part up to (u1, v1).
SampleGroup SampleQuad(f32 x0, f32 y0, f32 x1, f32 y1, const std::string& texture, f32 u1 = 1, f32 v1 = 1);
// A quad of side w x h centred on (x, y), turned by turn radians.
SampleGroup SampleTurnedQuad(f32 x, f32 y, f32 w, f32 h, f32 turn, const std::string& texture);
// A fan over the outline points (picture texels of a side x side picture)
// placed like SampleTurnedQuad; texture coordinates follow the picture.
SampleGroup SampleOutline(const std::vector<std::array<f32, 2>>& outline, f32 side, f32 x, f32 y, f32 w, f32 h, f32 turn);
// The same triangles as a list, the form the picking of collision meshes walks.
SampleGroup SampleTriangleList(const SampleGroup& group);
// Stores the groups as a ".3dx" model under name.
Result AddSampleModel(SampleContext& ctx, const std::string& name, const std::vector<SampleGroup>& groups);

// The construction folder's name of an entry.
inline std::string SampleRaw(const std::string& name) { return std::string(kSampleRawFolder) + name; }

// --- Scenes ---------------------------------------------------------------------------------

// The design size of a scene and of its picture's drawn part.
inline constexpr f32 kSceneWidth = 1024, kSceneHeight = 768;

// A thing to find: painted by its name (PaintSampleThing) on a 128 x 128
// picture, stored as "textures/things/<name>.png".
struct SceneThing {
  const char* name;
  u32 kind;         // kSampleHidden or kSampleCollection
  u32 text;         // its name among the scene texts
  f32 x, y, size;   // centre and drawn side, design units
  f32 turn;         // radians
};

// Clutter in front of the things: a picture that hides parts of them and
// whose opaque texels stop a click (a click mask), stored under picture.
struct SceneCover {
  const char* picture;
  void (*paint)(CSamplePicture&);  // on a 256 x 256 picture
  f32 x0, y0, x1, y1;              // where it lies in the scene
};

// A search mode of the scene's param and what follows it.
struct SceneMode {
  u32 mode;         // 1 hidden objects, 2 collection
  i32 introText;    // scene text queued when the mode starts, -1 none
  i32 leaveText;    // scene text queued when the mode is left, -1 none
  i32 nextMode;     // when neither of the two below is set
  i32 nextLevel;    // -1 none
};

struct SceneQuizAnswer {
  u32 text;         // scene text of the answer
  bool right;
  i32 branchText;   // scene text queued when applied, -1 none
  i32 nextLevel;    // -1 none
};

struct SceneQuiz {
  i32 question = -1;  // scene text, -1: no quiz
  std::vector<SceneQuizAnswer> answers;
};

struct SceneLevel {
  u32 index;                       // the level's index in the construction
  const char* background;          // picture name
  void (*paintBackground)(CSamplePicture&);  // on 1024 x 1024, the scene in the top 768 rows
  std::vector<SceneThing> things;
  std::vector<SceneCover> covers;
  u32 entryText, startText;        // scene texts of the loading popup and the param's start
  std::vector<SceneMode> modes;    // the first is the start mode
  SceneQuiz quiz;
};

const SceneLevel& SampleSceneA();  // the attic, with the gems collected in a case
const SceneLevel& SampleSceneB();  // the garden, with a quiz

// Writes the scene's pictures, its three models, its level file.
Result WriteSampleScene(SampleContext& ctx, const SceneLevel& scene);
// The object-list tooltip that collects scene A's gems, and a locked zone
// tooltip, with their pictures and models.
Result WriteSampleSceneTooltips(SampleContext& ctx);
// The picture of layer (0 back, 1 middle, 2 front) of the intro (menu 0)
// or outro (menu 1) screen, stored under name.
Result WriteSampleMenuLayer(SampleContext& ctx, const std::string& name, u32 menu, u32 layer);
// On a game started on the sample with the hidden-object scene: each
// scene and tooltip read back as described (SampleSceneCheck.cpp), the
// first difference named on standard error.
Result CheckSampleScenes(CHiddenObjectsWorld* world);
// The item index of a thing of the scene in its level (the background is item 0).
u32 SceneThingItem(const SceneLevel& scene, const char* name);

// Paints the named thing; false for an unknown name.
bool PaintSampleThing(const char* name, CSamplePicture* picture);
inline std::string SampleThingPicture(const char* name) { return std::string("textures/things/") + name + ".png"; }

// --- Texts ----------------------------------------------------------------------------------

// The scene texts, numbered from 0 in the order SampleSceneTexts gives them.
enum SceneText : u32 {
  // the things' names
  kTextKey, kTextTeacup, kTextApple, kTextBell, kTextWatch, kTextUmbrella, kTextFish, kTextMushroom,
  kTextCandle, kTextMoon, kTextHeart, kTextPencil, kTextRuby, kTextSapphire, kTextEmerald, kTextTopaz,
  kTextButterfly, kTextAnchor, kTextLeaf, kTextLantern, kTextHat, kTextBottle, kTextFeather, kTextRing,
  kTextSnail, kTextKite, kTextShell, kTextCan,
  // the scenes' messages and the quiz
  kTextAtticTitle, kTextAtticStart, kTextGemsIntro, kTextGemInCase, kTextCaseFull,
  kTextGardenTitle, kTextGardenStart, kTextQuizIntro, kTextQuizQuestion,
  kTextAnswerRed, kTextAnswerBlue, kTextAnswerGreen, kTextAnswerYellow, kTextQuizRight, kTextQuizWrong,
  // the help pages
  kTextHelpWelcome, kTextHelpBand, kTextHelpList, kTextHelpSway, kTextHelpLight, kTextHelpMenubar,
  kTextHelpCase, kTextHelpCarry, kTextHelpTimed, kTextHelpAbuse, kTextHelpRecharge, kTextHelpHint,
  kTextHelpStars, kTextHelpLuck,
  kSceneTextCount
};
// The scene texts of language (0 to 11), each language file holds them
// after its menu texts.
std::vector<std::u16string> SampleSceneTexts(u32 language);
// The game string index of a scene text.
i32 SampleSceneTextId(u32 text);
// The help pages' text ids for the fifty entries of "_menu_tuto.raw": the
// scene's pages, then the rest as given.
void SampleSceneTutorialTexts(i32 (&entries)[50]);
