// SDL input events become the key, character and mouse messages Windows
// gives, with its lParam bits and packed coordinates.
#include "tests/platform/win/OffscreenFixture.h"

namespace {

// One SDL key event in PushKey's terms. The modifiers belong to each step because SDL sends them
// with the event.
struct KeyStep {
  SDL_Scancode scancode;
  bool down;
  Uint16 mod;
  bool repeat;
};

// The steps are pushed together and pumped once, so expected lists the messages of the whole
// sequence.
struct KeyCase {
  const char* name;
  std::vector<KeyStep> steps;
  std::vector<Recorded> expected;  // hwnd filled in by the test
};

using KeyTest = OffscreenWindow;

// In lParam the low word is the repeat count, bits 16 to 23 the scan code, bit 24 marks an
// extended key, bit 29 Alt, bit 30 a key that was already down and bit 31 a release. For A, scan
// code 1E, the press is 0x001E0001, the auto-repeat adds bit 30 for 0x401E0001, and the release
// adds bit 31 as well for 0xC01E0001. Enter released under Alt has all three top bits: 0xE01C0001.
TEST_F(KeyTest, KeyEventsGiveKeyMessagesWithWindowsBits) {
  const std::vector<KeyCase> cases = {
      {"press, auto-repeat, release",
       {{SDL_SCANCODE_A, true, 0, false}, {SDL_SCANCODE_A, true, 0, true}, {SDL_SCANCODE_A, false, 0, false}},
       {{nullptr, WM_KEYDOWN, 'A', 0x001E0001}, {nullptr, WM_KEYDOWN, 'A', 0x401E0001},
        {nullptr, WM_KEYUP, 'A', 0xC01E0001}}},
      {"Alt+Enter is a first-press system key with the Alt bit",
       {{SDL_SCANCODE_LALT, true, KMOD_LALT, false},
        {SDL_SCANCODE_RETURN, true, KMOD_LALT, false},
        {SDL_SCANCODE_RETURN, false, KMOD_LALT, false},
        {SDL_SCANCODE_LALT, false, 0, false}},
       {{nullptr, WM_SYSKEYDOWN, VK_MENU, 0x20380001}, {nullptr, WM_SYSKEYDOWN, VK_RETURN, 0x201C0001},
        {nullptr, WM_SYSKEYUP, VK_RETURN, 0xE01C0001}, {nullptr, WM_SYSKEYUP, VK_MENU, 0xE0380001}}},
      {"Control with Alt stays an ordinary key",
       {{SDL_SCANCODE_LCTRL, true, KMOD_LCTRL, false},
        {SDL_SCANCODE_LALT, true, KMOD_LCTRL | KMOD_LALT, false},
        {SDL_SCANCODE_RETURN, true, KMOD_LCTRL | KMOD_LALT, false},
        {SDL_SCANCODE_RETURN, false, KMOD_LCTRL | KMOD_LALT, false},
        {SDL_SCANCODE_LALT, false, KMOD_LCTRL, false},
        {SDL_SCANCODE_LCTRL, false, 0, false}},
       {{nullptr, WM_KEYDOWN, VK_CONTROL, 0x001D0001}, {nullptr, WM_KEYDOWN, VK_MENU, 0x00380001},
        {nullptr, WM_KEYDOWN, VK_RETURN, 0x001C0001}, {nullptr, WM_KEYUP, VK_RETURN, 0xC01C0001},
        {nullptr, WM_KEYUP, VK_MENU, 0xC0380001}, {nullptr, WM_KEYUP, VK_CONTROL, 0xC01D0001}}},
      {"F10 is a system key without Alt",
       {{SDL_SCANCODE_F10, true, 0, false}, {SDL_SCANCODE_F10, false, 0, false}},
       {{nullptr, WM_SYSKEYDOWN, VK_F10, 0x00440001}, {nullptr, WM_SYSKEYUP, VK_F10, 0xC0440001}}},
      {"extended keys and the numeric pad with and without Num Lock",
       {{SDL_SCANCODE_KP_ENTER, true, 0, false},
        {SDL_SCANCODE_KP_7, true, KMOD_NUM, false},
        {SDL_SCANCODE_KP_7, true, 0, false},
        {SDL_SCANCODE_RIGHT, true, 0, false}},
       {{nullptr, WM_KEYDOWN, VK_RETURN, 0x011C0001}, {nullptr, WM_KEYDOWN, VK_NUMPAD7, 0x00470001},
        {nullptr, WM_KEYDOWN, VK_HOME, 0x00470001}, {nullptr, WM_KEYDOWN, VK_RIGHT, 0x014D0001}}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedLog().clear();
    for (const KeyStep& s : c.steps) PushKey(hwnd, s.scancode, s.down, s.mod, s.repeat);
    Pump();
    // The table is const and holds null handles, so a copy takes the real one; Recorded compares
    // the handle too.
    std::vector<Recorded> expected = c.expected;
    for (Recorded& r : expected) r.hwnd = hwnd;
    EXPECT_EQ(RecordedOf({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}), expected);
    // Only the numeric pad case ends with keys still down. The messages these releases cause are
    // never compared: the next case clears the log first.
    for (const KeyStep& s : c.steps) PushKey(hwnd, s.scancode, false);  // leave nothing held
    Pump();
  }
}

// GetKeyState gives a SHORT whose top bit means held, so held reads as negative; its lowest bit is
// the toggle state.
TEST_F(KeyTest, KeyStateFollowsTheMessagesIncludingSidesAndToggles) {
  PushKey(hwnd, SDL_SCANCODE_RSHIFT, true, KMOD_RSHIFT);
  Pump();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(VK_RSHIFT), 0);
  // The right key sets the common VK_SHIFT and its own side, but must leave the left side up.
  EXPECT_GE(GetKeyState(VK_LSHIFT), 0);
  PushKey(hwnd, SDL_SCANCODE_RSHIFT, false);
  Pump();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);

  // The toggle may start on or off, so the test keeps the old bit and expects it flipped, not a
  // fixed value.
  const SHORT capsBefore = GetKeyState(VK_CAPITAL) & 1;
  PushKey(hwnd, SDL_SCANCODE_CAPSLOCK, true);
  PushKey(hwnd, SDL_SCANCODE_CAPSLOCK, true, 0, true);  // auto-repeat does not toggle again
  PushKey(hwnd, SDL_SCANCODE_CAPSLOCK, false);
  Pump();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, capsBefore ^ 1);
  // Toggled on but no longer held: the low bit may be 1 while the top bit is clear.
  EXPECT_GE(GetKeyState(VK_CAPITAL), 0);
}

TEST_F(KeyTest, AltF4ClosesTheWindowThroughTheDefaultProcedure) {
  PushKey(hwnd, SDL_SCANCODE_LALT, true, KMOD_LALT);
  PushKey(hwnd, SDL_SCANCODE_F4, true, KMOD_LALT);
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
  // The log outlives the window, so the two messages of its end can still be counted: one close
  // and one destroy.
  EXPECT_EQ(RecordedOf({WM_CLOSE, WM_DESTROY}).size(), 2u);
  // The presses get their releases although the window is gone, so Alt and F4 are not left down
  // for later tests.
  PushKey(hwnd, SDL_SCANCODE_F4, false);
  PushKey(hwnd, SDL_SCANCODE_LALT, false);
  Pump();
}

// WM_CHAR carries a single UTF-16 unit, so a character beyond U+FFFF takes two messages. For
// U+1F600, subtracting 0x10000 leaves 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower
// ten, 0x200, give 0xDE00, the high half first.
TEST_F(KeyTest, TypedTextBecomesOneCharMessagePerUtf16Unit) {
  const struct {
    const char* utf8;
    std::vector<WPARAM> units;
  } cases[] = {
      {"a", {u'a'}},
      {"\xC3\xA9", {0x00E9}},                          // é
      {"\xE2\x82\xAC!", {0x20AC, u'!'}},               // €!
      {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},          // outside the 16-bit plane: a surrogate pair
  };
  for (const auto& c : cases) {
    RecordedLog().clear();
    PushText(hwnd, c.utf8);
    Pump();
    std::vector<WPARAM> got;
    for (const Recorded& r : RecordedOf({WM_CHAR})) got.push_back(r.wParam);
    EXPECT_EQ(got, c.units) << c.utf8;
  }
}

// Both key events are waiting in SDL's queue before Pump starts. TranslateMessage makes the
// character when the press is taken, so that character has to overtake the release that is already
// waiting.
TEST_F(KeyTest, TranslateMessageTypesTheControlCharacters) {
  const struct {
    SDL_Scancode scancode;
    WPARAM unit;
  } cases[] = {{SDL_SCANCODE_BACKSPACE, 0x08}, {SDL_SCANCODE_TAB, 0x09}, {SDL_SCANCODE_RETURN, 0x0D},
               {SDL_SCANCODE_ESCAPE, 0x1B}};
  for (const auto& c : cases) {
    RecordedLog().clear();
    PushKey(hwnd, c.scancode, true);
    PushKey(hwnd, c.scancode, false);
    Pump();
    const auto seen = RecordedOf({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    // Stops here on a wrong count, since the next checks index the list.
    ASSERT_EQ(seen.size(), 3u) << c.unit;
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_CHAR));  // between the key's down and up
    EXPECT_EQ(seen[1].wParam, c.unit);
  }
  RecordedLog().clear();
  // SDL reports a typed letter as a text event of its own, so a WM_CHAR from the key as well would
  // type it twice.
  PushKey(hwnd, SDL_SCANCODE_A, true);
  PushKey(hwnd, SDL_SCANCODE_A, false);
  Pump();
  EXPECT_TRUE(RecordedOf({WM_CHAR}).empty()) << "letters come from text input only";
}

using MouseTest = OffscreenWindow;

// The button flags describe the state after the event: a press includes its own button and a
// release does not. Letting go of the left button while the right is held therefore gives
// MK_RBUTTON alone.
TEST_F(MouseTest, ButtonsAndMovesPackClientCoordinatesAndButtonFlags) {
  PushMotion(hwnd, 10, 20);
  PushButton(hwnd, SDL_BUTTON_LEFT, true, 11, 21);
  PushButton(hwnd, SDL_BUTTON_RIGHT, true, 12, 22);
  PushMotion(hwnd, 13, 23);
  PushButton(hwnd, SDL_BUTTON_LEFT, false, 14, 24);
  PushButton(hwnd, SDL_BUTTON_RIGHT, false, 15, 25);
  // The last pixel of the 640 x 480 client area.
  PushButton(hwnd, SDL_BUTTON_MIDDLE, true, 639, 479);
  PushButton(hwnd, SDL_BUTTON_MIDDLE, false, 639, 479);
  Pump();
  const std::vector<Recorded> expected = {
      {hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)},
      {hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(11, 21)},
      {hwnd, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(12, 22)},
      {hwnd, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(13, 23)},
      {hwnd, WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(14, 24)},
      {hwnd, WM_RBUTTONUP, 0, MAKELPARAM(15, 25)},
      {hwnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(639, 479)},
      {hwnd, WM_MBUTTONUP, 0, MAKELPARAM(639, 479)},
  };
  EXPECT_EQ(RecordedOf({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN,
                        WM_MBUTTONUP}),
            expected);
}

// The client area is 640 x 480, so x is held to 0 to 639 and y to 0 to 479. The last pair does not
// fit the 16-bit halves of lParam: packed as they are, -70000 and 70000 would read back as -4464
// and 4464.
TEST_F(MouseTest, WhileCapturedPointsOutsideAreHeldAtTheClientEdge) {
  const struct {
    int x, y;
    int wantX, wantY;
  } cases[] = {{-5, -7, 0, 0}, {700, 100, 639, 100}, {100, 5000, 100, 479}, {-70000, 70000, 0, 479}};
  SetCapture(hwnd);
  for (const auto& c : cases) {
    RecordedLog().clear();
    PushButton(hwnd, SDL_BUTTON_LEFT, true, 50, 50);
    PushButton(hwnd, SDL_BUTTON_LEFT, false, c.x, c.y);
    Pump();
    const auto up = RecordedOf({WM_LBUTTONUP});
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(up[0].lParam), c.wantX) << c.x;
    EXPECT_EQ(GET_Y_LPARAM(up[0].lParam), c.wantY) << c.y;
    // Reads the raw upper word, without the sign that GET_Y_LPARAM gives it.
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(up[0].lParam)) , c.wantY);
  }
  // Letting the button go does not end the capture; it lasts until ReleaseCapture.
  EXPECT_EQ(GetCapture(), hwnd);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  // Nothing is pumped after ReleaseCapture, so the message must reach the procedure during that
  // call. Its lParam names the window that gains the capture, here none.
  const auto changed = RecordedOf({WM_CAPTURECHANGED});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].lParam, 0);
}

// Unlike the other mouse messages, the wheel gives screen coordinates, so the client origin is
// added to the pushed point 30, 40.
TEST_F(MouseTest, WheelGives120PerNotchInTheHighWordAndScreenCoordinates) {
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // A flipped direction reverses the sign. Half a notch must come from preciseY, because PushWheel
  // cuts the whole-number field to 0: 0.5 x 120 = 60.
  const struct {
    float notches;
    Uint32 direction;
    int delta;
  } cases[] = {{1.0f, SDL_MOUSEWHEEL_NORMAL, 120},
               {-2.0f, SDL_MOUSEWHEEL_NORMAL, -240},
               {1.0f, SDL_MOUSEWHEEL_FLIPPED, -120},
               {0.5f, SDL_MOUSEWHEEL_NORMAL, 60}};
  for (const auto& c : cases) {
    RecordedLog().clear();
    PushWheel(hwnd, c.notches, c.direction, 30, 40);
    Pump();
    const auto wheel = RecordedOf({WM_MOUSEWHEEL});
    ASSERT_EQ(wheel.size(), 1u) << c.notches;
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), c.delta);
    EXPECT_EQ(GET_X_LPARAM(wheel[0].lParam), origin.x + 30);
    EXPECT_EQ(GET_Y_LPARAM(wheel[0].lParam), origin.y + 40);
  }
}

}  // namespace
