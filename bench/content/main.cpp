// The one entry point of content_bench; the benchmark files beside it only register.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
