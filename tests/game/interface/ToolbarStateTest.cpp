/*
 * Saves a toolbar with three items in different states to bytes, checks where each value lies, and
 * loads whole, cut and altered blocks back. The fixture builds the state once per test; Save and
 * Load wrap the memory streams. A test that edits bytes works at the same offsets the layout test
 * checks, so a change of the saved format must be carried through both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tests/game/interface/ToolbarFixture.h"

namespace {

using namespace ui_test;

// The fields are packed without padding: 4 + 1 + 4 + 1 + 4 + 4 = 18 bytes.
constexpr size_t kHeaderSize = 18;

struct ToolbarState : ToolbarFixture {
  ToolbarState() {
    EXPECT_EQ(toolbar.Load(), eOK);
    toolbar.SetMode(1);
    toolbar.m_bShown = 1;
    toolbar.m_VisibleLimit = 5;
    toolbar.m_bCentred = 1;
    // Adding key 3 twice makes one item with a count of 2. It keeps object 2 of the first call,
    // while the saved picture height is the 60 of the second.
    toolbar.AddItem(3, 1, 2, {30, 40}, false);
    toolbar.AddItem(3, 1, 4, {10, 60}, false);
    toolbar.AddItem(9, 2, 7, {80, 20}, true);
    toolbar.AddItem(11, 0, 1, {50, 50}, false);
    for (int i = 0; i < 3; ++i) toolbar.Update();
    // After a few plain frames, one item is highlighted and another starts to close, so the saved
    // block holds more than one fade type.
    toolbar.HighlightItem(9, 0, 0);
    toolbar.RemoveItem(11, 0, 0, true);
    toolbar.Update();
  }
  std::string Save(CToolbar& t) {
    StringWriteStream out;
    EXPECT_EQ(t.SaveState(&out), eOK);
    return out.m_Bytes;
  }
  Result Load(CToolbar& t, const std::string& bytes) {
    CMemoryStream in(eStreamRead, bytes.data(), static_cast<u32>(bytes.size()));
    in.Open();
    return t.LoadState(&in);
  }
  static u32 U32At(const std::string& b, size_t at) {
    u32 v;
    // Copied byte by byte because offsets such as 5 are not aligned for a u32.
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
  static void PutU32(std::string& b, size_t at, u32 v) { std::memcpy(&b[at], &v, 4); }
};

TEST_F(ToolbarState, SavedBlockLayout) {
  const std::string b = Save(toolbar);
  ASSERT_EQ(b.size(), kHeaderSize + 3 * kToolbarItemSize);
  EXPECT_EQ(U32At(b, 0), 3u);    // items
  EXPECT_EQ(b[4], 1);            // shown
  EXPECT_EQ(U32At(b, 5), 5u);    // visible limit
  EXPECT_EQ(b[9], 1);            // centred
  f32 speed;
  std::memcpy(&speed, b.data() + 10, 4);
  EXPECT_EQ(speed, 1.0f);
  EXPECT_EQ(U32At(b, 14), 1u);   // mode
  const size_t first = kHeaderSize;
  EXPECT_EQ(U32At(b, first), 3u);                    // key
  // Two 16-bit numbers read as one: scene 1 in the low half and object 2 in the high half give
  // 0x20001.
  EXPECT_EQ(U32At(b, first + 4), 1u | (2u << 16));   // scene 1, object 2
  EXPECT_EQ(U32At(b, first + 8), 2u);                // count
  f32 pictureHeight;
  std::memcpy(&pictureHeight, b.data() + first + 24, 4);
  EXPECT_EQ(pictureHeight, 60);
  EXPECT_EQ(U32At(b, first + kToolbarItemSize + 28), static_cast<u32>(eItemHighlighted));
  EXPECT_EQ(U32At(b, first + 2 * kToolbarItemSize + 28), static_cast<u32>(eItemFoundClosing));
}

// What is loaded saves back to the same bytes, into a fresh toolbar and
// into one already in the saved mode; items wait to be laid out again.
TEST_F(ToolbarState, LoadedStateSavesBackByteForByte) {
  const std::string saved = Save(toolbar);
  CToolbar fresh(w.shared, &host);
  ASSERT_EQ(fresh.Load(), eOK);
  ASSERT_EQ(Load(fresh, saved), eOK);
  EXPECT_EQ(Save(fresh), saved);
  EXPECT_EQ(fresh.GetMode(), 1u);
  EXPECT_FLOAT_EQ(fresh.GetBandHeight(), 90);
  EXPECT_EQ(fresh.GetItemTotal(), 3u);
  // A loaded item is stored but not yet listed; the first Update lays it out.
  EXPECT_EQ(fresh.IsItemListed(3, 0, 0), 0);
  fresh.Update();
  EXPECT_EQ(fresh.IsItemListed(3, 0, 0), 1);
  fresh.Unload();
  // Loads over the live items, which must be replaced and not added to.
  ASSERT_EQ(Load(toolbar, saved), eOK);
  EXPECT_EQ(Save(toolbar), saved);
}

// A refused block changes nothing but leaves the list empty.
TEST_F(ToolbarState, BadBlocksAreRefused) {
  const std::string good = Save(toolbar);
  // Tries every length from 0 to one byte short, so each field is cut once at each of its bytes.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(Load(toolbar, good.substr(0, cut)), eFailed);
    EXPECT_EQ(toolbar.GetItemCount(), 0u);
  }
  const f32 nan = std::numeric_limits<f32>::quiet_NaN();
  // The bits are copied so that PutU32 can write the NaN like any other value.
  u32 nanBits;
  std::memcpy(&nanBits, &nan, 4);
  struct Edit {
    const char* what;
    size_t at;
    u32 value;
  };
  // Each edit overwrites four bytes of a good block: offset 18 + 28 = 46 is the fade type of the
  // first item. The huge count would wrap if multiplied by the item size in 32 bits.
  const Edit edits[] = {
      {"count past the items", 0, 1000},
      {"huge count", 0, 0xFFFFFFFFu},
      {"mode not set", 14, 2},
      {"unknown mode", 14, 7},
      {"unknown fade", kHeaderSize + 28, 5},
      {"fade value not a number", kHeaderSize + 32, nanBits},
      {"speed factor not a number", 10, nanBits},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    std::string bad = good;
    PutU32(bad, e.at, e.value);
    EXPECT_EQ(Load(toolbar, bad), eFailed);
    EXPECT_EQ(toolbar.GetItemCount(), 0u);
  }
  EXPECT_EQ(toolbar.GetMode(), 1u);
  // The untouched block still loads after all the refusals, so they left nothing broken behind.
  ASSERT_EQ(Load(toolbar, good), eOK);
  EXPECT_EQ(toolbar.GetItemCount(), 3u);
}

}  // namespace
