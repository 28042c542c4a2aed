/*
 * Runs the platform selection dialog without a display and checks the lists it offers and the
 * choices it writes back. SelectPlatform fills a dialog model and passes it to the front end set
 * by the fixture; the front end runs the test's script, which inspects the controls, chooses
 * entries and clicks a button. The module registrations of the test world decide which entries
 * appear, and a test without a world gets the full descriptor lists. After the call the tests read
 * the result from the same PlatformSelection they passed in.
 */
#include "engine/frame/SelectPlatform.h"

#include <functional>
#include <gtest/gtest.h>

#include "engine/frame/ModuleRegistry.h"
#include "platform/dialog/DialogFrontEnd.h"
#include "platform/dialog/SelectPlatformDialog.h"
#include "tests/fixtures/NullModules.h"
#include "tests/fixtures/TestWorld.h"

namespace {

// Drives the shown dialog without a display: a test callback picks and presses.
class ScriptedFrontEnd : public CDialogFrontEnd {
 public:
  // Called from Run while the dialog is open, so expectations about the controls belong in here;
  // those about the selection come after SelectPlatform returns.
  std::function<void(CDialogModel&)> script;
  CDialogModel* shown = nullptr;
  bool Open() override { return true; }
  bool Run(CDialogModel& model) override {
    shown = &model;
    if (script) script(model);
    // The script has to click a button that ends the dialog, otherwise Run reports false.
    return model.Ended();
  }
};

// The dialog needs a registration to list a module but does not have to build one, so a creator
// that returns null is enough.
CPlatformModule* CreateNothing(SharedInfos*) { return nullptr; }

void Register(SharedInfos* s, int row, u16 id) {
  ModuleRegistration* r = AddModuleRegistration(row, s);
  r->m_pDescriptor = FindDescriptor(row, id);
  r->pfCreate = CreateNothing;
  r->pfDestroy = DestroyModule;
}

PlatformSelection Start() {
  // The braces zero the fields that are not set below. The size and colour depth are chosen to be
  // in the lists, at resolution entry 16 and colour entry 1.
  PlatformSelection p{};
  p.m_AskMeOnStart = 1;
  p.m_RendererId = 2;
  p.m_AudioId = 2;
  p.m_NetworkId = 1;
  p.m_Width = 1024;
  p.m_Height = 768;
  p.m_ColorDepth = 32;
  p.m_Fullscreen = 1;
  p.m_DialogFlags = 1;
  return p;
}

struct DialogFixture : testing::Test {
  ScriptedFrontEnd frontEnd;
  CTestWorld world;
  void SetUp() override {
    SetDialogFrontEnd(&frontEnd);
    SharedInfos* s = world.m_pSharedInfos;
    Register(s, eRow3D, 2);
    // Ids 2 and 4 leave a gap on purpose: they sit at positions 0 and 1, so a mix-up of id and
    // position shows. No input module is registered, which leaves that list with "-Disabled-"
    // alone.
    Register(s, eRow3D, 4);
    Register(s, eRowAudio, 2);
    Register(s, eRowNetwork, 1);
  }
  // The front end is a member of the fixture, so the global pointer must be cleared before the
  // fixture is destroyed.
  void TearDown() override { SetDialogFrontEnd(nullptr); }
  static std::vector<std::u16string> Texts(const CDialogControl* c) {
    std::vector<std::u16string> out;
    for (const auto& e : c->Entries()) out.push_back(e.text);
    return out;
  }
};

}  // namespace

TEST(SelectPlatform, ResolutionLines) {
  char16_t line[64];
  FormatResolutionLine(0, line, 64);
  EXPECT_EQ(std::u16string(line), u"01- 200 x 200 - [1,00] 2");
  // The line number is the index plus one, and the ratio is height over width: 768 / 1024 = 0,75.
  // For 1024 x 600 it is 0.5859, shown as 0,58.
  FormatResolutionLine(16, line, 64);
  EXPECT_EQ(std::u16string(line), u"17- 1024 x 768 - [0,75] 0");
  FormatResolutionLine(15, line, 64);
  EXPECT_EQ(std::u16string(line), u"16- 1024 x 600 - [0,58] 0");  // cut, not rounded
  FormatResolutionLine(20, line, 64);
  EXPECT_EQ(std::u16string(line), u"21- 1920 x 1080 - [0,56] 0");
  EXPECT_EQ(ResolutionQuality(320, 200), 2);
  EXPECT_EQ(ResolutionQuality(512, 512), 1);
}

TEST_F(DialogFixture, ListsFromTheRegistrations) {
  frontEnd.script = [](CDialogModel& m) {
    EXPECT_EQ(Texts(m.Find(IDC_RENDERER)), (std::vector<std::u16string>{u"DirectX 8.1", u"OpenGL 1.2"}));
    EXPECT_EQ(m.Find(IDC_RENDERER)->Selection(), 0);
    EXPECT_EQ(Texts(m.Find(IDC_AUDIO)), (std::vector<std::u16string>{u"-Disabled-", u"DirectX Audio 8.1"}));
    // "-Disabled-" takes position 0 in the audio list, so id 2 is at 1, while in the renderer
    // list, which has no such entry, id 2 is at 0.
    EXPECT_EQ(m.Find(IDC_AUDIO)->Selection(), 1);
    EXPECT_EQ(Texts(m.Find(IDC_INPUT)), (std::vector<std::u16string>{u"-Disabled-"}));
    EXPECT_FALSE(m.Find(IDC_INPUT)->Enabled());
    EXPECT_FALSE(m.Find(IDC_DONT_ASK_AGAIN)->Enabled());  // dialog flag 1
    EXPECT_EQ(m.Find(IDC_RESOLUTION)->Entries().size(), 21u);
    EXPECT_EQ(m.Find(IDC_RESOLUTION)->Selection(), 16);
    EXPECT_EQ(m.Find(IDC_COLOR_DEPTH)->Selection(), 1);
    EXPECT_EQ(m.Find(IDC_FULLSCREEN)->Check(), static_cast<WPARAM>(BST_CHECKED));
    EXPECT_EQ(m.Find(IDC_DONT_ASK_AGAIN)->Check(), static_cast<WPARAM>(BST_UNCHECKED));
    // OpenGL and the system network by their entries: the ids, not the positions.
    m.Choose(IDC_RENDERER, 1);
    m.Choose(IDC_AUDIO, 0);
    m.Choose(IDC_RESOLUTION, 12);
    // The click comes after the choices because it ends the dialog, and the selection is read from
    // the controls as they stand then.
    m.Click(IDOK);
  };
  PlatformSelection p = Start();
  ASSERT_EQ(SelectPlatform(&p, nullptr, &world), eOK);
  EXPECT_EQ(p.m_RendererId, 4);
  // Position 0 is "-Disabled-", which is written back as id 0. The network list was not touched,
  // so its start id 1 comes back.
  EXPECT_EQ(p.m_AudioId, 0);
  EXPECT_EQ(p.m_NetworkId, 1);
  EXPECT_EQ(p.m_Width, 800);
  EXPECT_EQ(p.m_Height, 600);
}

TEST_F(DialogFixture, SizesAndIdsOutsideTheTablesSelectNothing) {
  frontEnd.script = [](CDialogModel& m) {
    // -1 means no entry is selected. OK is pressed in this state, so the position must not be used
    // to look up a size, a depth or an id.
    EXPECT_EQ(m.Find(IDC_RESOLUTION)->Selection(), -1);
    EXPECT_EQ(m.Find(IDC_COLOR_DEPTH)->Selection(), -1);
    EXPECT_EQ(m.Find(IDC_RENDERER)->Selection(), -1);
    m.Click(IDOK);
  };
  PlatformSelection p = Start();
  // The height stays 768, but the size must match as a pair, and 1000 x 768 is not in the list.
  p.m_Width = 1000;
  p.m_ColorDepth = 24;
  p.m_RendererId = 40;
  ASSERT_EQ(SelectPlatform(&p, nullptr, &world), eOK);
  EXPECT_EQ(p.m_Width, 1000);  // nothing chosen: the start values stand
  EXPECT_EQ(p.m_ColorDepth, 24);
  EXPECT_EQ(p.m_RendererId, 40);
}

TEST_F(DialogFixture, ExitAndTheRenamedButton) {
  frontEnd.script = [](CDialogModel& m) {
    EXPECT_EQ(m.Find(IDOK)->Text(), u"SAVE AND EXIT");
    m.Click(IDCANCEL);
  };
  PlatformSelection p = Start();
  // Assigned, not added, so the flags from Start() are replaced. This value is what renames the OK
  // button.
  p.m_DialogFlags = eSaveAndExit;
  // Cancel is reported as eFailed, and the caller's renderer id keeps its start value.
  EXPECT_EQ(SelectPlatform(&p, nullptr, &world), eFailed);
  EXPECT_EQ(p.m_RendererId, 2);
}

TEST_F(DialogFixture, WithoutAWorldEveryDescriptorRow) {
  frontEnd.script = [](CDialogModel& m) {
    EXPECT_EQ(m.Find(IDC_RENDERER)->Entries().size(), 10u);
    // In the full list id 2 is at position 2 and id 4 at position 4. With the two registrations of
    // the fixture, id 4 was at position 1.
    EXPECT_EQ(m.Find(IDC_RENDERER)->Selection(), 2);
    EXPECT_EQ(m.Find(IDC_AUDIO)->Entries().size(), 5u);
    m.Choose(IDC_RENDERER, 4);
    m.Click(IDOK);
  };
  PlatformSelection p = Start();
  ASSERT_EQ(SelectPlatform(&p, nullptr, nullptr), eOK);
  EXPECT_EQ(p.m_RendererId, 4);
}
