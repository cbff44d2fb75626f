#pragma once

#include <cstdio>

namespace runner {

struct RunOptions;

// `--benchmark`: the runner's figures measured in one run on a fresh save (the data directory in
// use): start to an interactive main menu, the autoplay's simulated frames per wall second, the
// frame tick of the furnished diner against a 60 Hz frame and the peak memory.
int RunBenchmark(const RunOptions& options, std::FILE* out, std::FILE* err);

}  // namespace runner
