#include "bench/RatioReporter.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

RatioReporter::RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    Times& t = m_Times[run.run_name.function_name];
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // A single run stands for itself; with repetitions the median wins.
    if (median || (run.run_type == Run::RT_Iteration && !t.m_Median)) {
      t.m_Real = run.GetAdjustedRealTime();
      t.m_Cpu = run.GetAdjustedCPUTime();
      t.m_Median = median;
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::PrintRatio(const RatioLine& line) const {
  const auto x = m_Times.find(line.m_Ours), y = m_Times.find(line.m_Bare);
  if (x == m_Times.end() || y == m_Times.end()) return;
  const double ours = line.m_CpuTime ? x->second.m_Cpu : x->second.m_Real;
  const double bare = line.m_CpuTime ? y->second.m_Cpu : y->second.m_Real;
  if (bare <= 0) return;
  const double ratio = ours / bare;
  std::printf("ratio | %s | %.2f | %.2f | %s\n", line.m_Label, ratio, line.m_Goal,
              ratio <= line.m_Goal ? "met" : "MISSED");
}

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioLine>& lines) {
  // Defaults first, each one only where the command line does not give its
  // flag, so that the command line overrides them.
  char repetitions[] = "--benchmark_repetitions=9";
  char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  // Repetitions of every pair interleaved in a random order, so that a
  // change of the machine's load during the run falls on both sides.
  char interleaved[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args;
  args.push_back(argv[0]);
  for (char* flag : {repetitions, aggregatesOnly, interleaved}) {
    const size_t name = static_cast<size_t>(std::strchr(flag, '=') - flag);
    bool given = false;
    for (int i = 1; i < argc; ++i) given |= std::strncmp(argv[i], flag, name) == 0;
    if (!given) args.push_back(flag);
  }
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  for (const RatioLine& line : lines) reporter.PrintRatio(line);
  return 0;
}
