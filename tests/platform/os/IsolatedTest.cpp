/*
 * Checks how OsRunIsolated reports work that ends by itself, is killed, overruns its time or
 * output limit, or has its answer refused. Work writes its answer to the descriptor it is given,
 * and Keep or Refuse receives the bytes on the calling side.
 */
#include "platform/os/Isolated.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int Answer(void* context, int output) {
  const auto* text = static_cast<const std::string*>(context);
  return OsWriteAll(output, text->data(), text->size()) ? 0 : 3;
}
int Crash(void*, int) {
  std::raise(SIGKILL);  // a death no handler can turn into an exit
  return 0;
}
int Stall(void*, int) {
  sleep(30);
  return 0;
}
int ExitSeven(void*, int) { return 7; }

// Appends, because an answer may arrive in several pieces; returning false instead stops the run,
// as Refuse does.
bool Keep(void* answer, const uint8_t* data, size_t size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(answer);
  bytes->insert(bytes->end(), data, data + size);
  return true;
}
bool Refuse(void*, const uint8_t*, size_t) { return false; }

}  // namespace

TEST(Isolated, OnlyAFinishedChildsAnswerCounts) {
  std::string text(100000, 'x');
  std::vector<uint8_t> answer;
  OsIsolatedResult r = OsRunIsolated(Answer, &text, 1 << 20, 5000, Keep, &answer);
  EXPECT_EQ(r.status, eIsolatedDone);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(answer.size(), text.size());

  const struct {
    OsIsolatedWork work;
    uint64_t limit;
    OsIsolatedStatus status;
    int exitCode;
  } cases[] = {
      {Crash, 1 << 20, eIsolatedFailed, -1},
      {Stall, 1 << 20, eIsolatedFailed, -1},  // stopped at the deadline
      {Answer, 1000, eIsolatedFailed, -1},    // says more than allowed
      {ExitSeven, 1 << 20, eIsolatedDone, 7},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes;
    // A deadline of 300 ms cuts off the 30-second sleep. ExitSeven counts as done: the status
    // tells that the child finished, the exit code how.
    r = OsRunIsolated(c.work, &text, c.limit, 300, Keep, &bytes);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.exitCode, c.exitCode);
  }

  // An answer the parent cannot keep stops the child and says so.
  r = OsRunIsolated(Answer, &text, 1 << 20, 5000, Refuse, nullptr);
  EXPECT_EQ(r.status, eIsolatedRefused);
}
