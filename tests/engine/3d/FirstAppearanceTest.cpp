/*
 * Checks NumberByFirstAppearance against a table of key lists: equal keys get one number, and
 * numbers are handed out in order of first appearance, not of key size. The empty list is a valid
 * input and must empty both outputs.
 */
#include "engine/3d/FirstAppearance.h"

#include <gtest/gtest.h>

TEST(FirstAppearance, EqualKeysShareTheNumberOfTheirFirstAppearance) {
  const struct {
    std::vector<u64> keys;
    std::vector<u32> numbers;
    // Position of the first key with each number: in 5, 3, 5, 7, 3 the key 7 gets number 2, and
    // firsts[2] is 3.
    std::vector<u32> firsts;
  } cases[] = {
      {{}, {}, {}},
      {{9}, {0}, {0}},
      {{5, 3, 5, 7, 3}, {0, 1, 0, 2, 1}, {0, 1, 3}},
      {{4, 4, 4}, {0, 0, 0}, {0}},
      {{3, 2, 1, 0}, {0, 1, 2, 3}, {0, 1, 2, 3}},                      // larger keys first keep their order
      {{u64{1} << 32 | 2, 2, u64{1} << 32 | 2}, {0, 1, 0}, {0, 1}},     // the whole key counts
  };
  for (const auto& c : cases) {
    std::vector<u32> numbers{77}, firsts{88};  // old contents are replaced
    ASSERT_EQ(NumberByFirstAppearance(c.keys.data(), c.keys.size(), numbers, firsts), eOK);
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(firsts, c.firsts);
  }
}
