// The one entry point of platform_bench; the benchmark files beside it only register.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
