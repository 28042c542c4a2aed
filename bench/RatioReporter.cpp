#include "bench/RatioReporter.h"

#include <cstdio>
#include <unistd.h>

RatioReporter::RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs)
    if (run.run_type == Run::RT_Iteration && !run.error_occurred)
      m_Times[run.run_name.function_name] = run.GetAdjustedRealTime();
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::PrintRatio(const char* label, const char* ours, const char* bare) const {
  const auto x = m_Times.find(ours), y = m_Times.find(bare);
  if (x != m_Times.end() && y != m_Times.end() && y->second > 0) std::printf("%s: %.2f\n", label, x->second / y->second);
}
