// One refresh of the model list for a chosen make, which opens the embedded
// archive and reads its list anew each time, against the same lookup in a
// list already held in memory, measured in the same run.
#include "bench/Figures.h"
#include "foundation/VehicleLists.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double inMemoryUs = 0;

// The makes of the list in turn, as a user goes through them.
std::vector<int> MakeIds()
{
    std::vector<int> ids;
    for (const VehicleLists::TItem& make : VehicleLists::Brands())
        ids.push_back(make.Object);
    return ids;
}

double UsPerIteration(benchmark::State& state, Clock::time_point Start)
{
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - Start).count();
    return state.iterations() ? us / static_cast<double>(state.iterations()) : 0;
}

void InMemoryLookup(benchmark::State& state)
{
    std::vector<VehicleLists::TItem> all;
    VehicleLists::LoadCsvListFromResource(VehicleLists::ModelsId, QStringLiteral("Vehicle_Models.csv"),
        VehicleLists::AnyId, &all);
    const std::vector<int> makes = MakeIds();
    std::size_t at = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        const int make = makes[at++ % makes.size()];
        std::vector<VehicleLists::TItem> models;
        std::copy_if(all.begin(), all.end(), std::back_inserter(models),
            [make](const VehicleLists::TItem& Item) { return Item.Object == make; });
        benchmark::DoNotOptimize(models.data());
    }
    inMemoryUs = UsPerIteration(state, start);
}

void ModelListRefresh(benchmark::State& state)
{
    const std::vector<int> makes = MakeIds();
    std::size_t at = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        const std::vector<VehicleLists::TItem> models = VehicleLists::Models(makes[at++ % makes.size()]);
        benchmark::DoNotOptimize(models.data());
    }
    Figures::AddRatio("vehicle.model_list", UsPerIteration(state, start), "us", inMemoryUs, "us");
}

BENCHMARK(InMemoryLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(ModelListRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
