#include "bench/RatioReporter.h"

#include <cstdio>
#include <unistd.h>

RatioReporter::RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

// With --benchmark_repetitions the median of the repetitions stands for a
// benchmark; a single run stands for itself.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const std::string& name = run.run_name.function_name;
    if (run.run_type == Run::RT_Iteration && !m_Medians.count(name)) m_Times[name] = run.GetAdjustedRealTime();
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
      m_Medians.insert(name);
      m_Times[name] = run.GetAdjustedRealTime();
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::PrintRatio(const char* label, const char* ours, const char* bare) const {
  const auto x = m_Times.find(ours), y = m_Times.find(bare);
  if (x == m_Times.end() || y == m_Times.end() || y->second <= 0) return;
  const bool medians = m_Medians.count(ours) && m_Medians.count(bare);
  std::printf("%s: %.2f%s\n", label, x->second / y->second, medians ? " (ratio of the medians)" : "");
}
