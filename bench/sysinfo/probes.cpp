// Cost of building the aggregate and each probe on the real sources.
#include <benchmark/benchmark.h>

#include "SysInfo.h"

namespace {

void BuildAggregate(benchmark::State& state)
{
    const bool measure = state.range(0) != 0;
    for (auto _ : state) {
        SysInfo info(measure, 3, 2, 0);
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BuildAggregate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

template <typename Probe>
void BuildProbe(benchmark::State& state)
{
    for (auto _ : state) {
        Probe probe;
        benchmark::DoNotOptimize(probe);
    }
}

struct Identification : CpuInfo {
    Identification() : CpuInfo(false) {}
};
struct Sockets : SocketInfo {
    Sockets() : SocketInfo(2, 0) {}
};
struct Drives : DriveInfo {
    Drives() : DriveInfo(3) {}
};

BENCHMARK_TEMPLATE(BuildProbe, Identification)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BuildProbe, OSInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BuildProbe, MemoryInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BuildProbe, Sockets)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BuildProbe, Drives)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BuildProbe, MouseInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BuildProbe, KeyboardInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BuildProbe, LocaleInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BuildProbe, MultimediaInfo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
