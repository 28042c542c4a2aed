// The console report of a benchmark program that compares our path with the
// bare library: it keeps each benchmark's real time per iteration (the
// median of the repetitions when they are asked for) so the program can
// print the ratio of each pair at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter();
  void ReportRuns(const std::vector<Run>& runs) override;
  // Prints "label: x.xx" (ours over bare) when both benchmarks ran.
  void PrintRatio(const char* label, const char* ours, const char* bare) const;

 private:
  std::map<std::string, double> m_Times;  // function name -> real time per iteration
  std::set<std::string> m_Medians;        // names whose time is the median of their repetitions
};
