// The console report of a benchmark program that compares our path with the
// bare library: it keeps the median real and CPU time of each benchmark over
// its repetitions, so the program can print the ratio of each pair beside
// its goal at the end. scripts/bench gathers those lines into one table.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// One pair of benchmarks and the ratio (ours over bare) it must stay under.
struct RatioLine {
  const char* m_Label;
  const char* m_Ours;  // function name of our benchmark
  const char* m_Bare;  // function name of the bare one
  double m_Goal;
  bool m_CpuTime = false;  // compare CPU time instead of real time
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter();
  void ReportRuns(const std::vector<Run>& runs) override;
  // Prints "ratio | label | x.xx | goal | met" when both benchmarks ran.
  void PrintRatio(const RatioLine& line) const;

 private:
  struct Times {
    double m_Real = 0, m_Cpu = 0;  // per iteration
    bool m_Median = false;         // from the median of repetitions
  };
  std::map<std::string, Times> m_Times;  // by function name
};

// Runs every benchmark of the program, nine repetitions interleaved in a
// random order unless the command line says otherwise, and prints the ratio
// lines. Returns the exit code.
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioLine>& lines);
