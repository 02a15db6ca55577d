#pragma once
// Times a baseline and the figures measured against it side by side, a block
// of steps of each in turn, so that a change in the machine's load while
// they run falls on all of them alike. The order turns round by round (no
// side always runs on the caches another warmed), and a side's time a step
// is the median over the rounds of its block's time a step, so that a round
// another process upset does not decide the figure. A block is as many steps
// as the baseline takes BlockMs of processor time for, so a short step is
// timed over several.

#include "bench/Figures.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class TPairedSteps {
public:
    using Step = std::function<void()>;

    // Steps[0] is the baseline's step; each side's first step, which fills
    // caches and sizes Qt's shared data, is not timed.
    explicit TPairedSteps(std::vector<Step> Steps) : FSteps(std::move(Steps)), FBlocks(FSteps.size())
    {
        for (std::size_t side = 1; side < FSteps.size(); ++side)
            FSteps[side]();
        FPerBlock = 0;
        const auto start = Clock::now();
        do {
            FSteps[0]();
            ++FPerBlock;
        } while (Clock::now() - start < std::chrono::duration<double, std::milli>(BlockMs) && FPerBlock < MaxPerBlock);
    }

    // The benchmark's loop: one round an iteration.
    void Run(benchmark::State& State)
    {
        for (auto _ : State)
            Round();
    }

    // The median time of one step of a side, in ms.
    double StepMs(std::size_t Side) const { return Figures::Percentile(FBlocks[Side], 50); }

    // Adds the figure of side Side against the baseline, in ms for each of
    // the Per parts of a step.
    void AddRatio(const std::string& Name, std::size_t Side, int Per = 1) const
    {
        Figures::AddRatio(Name, StepMs(Side) / Per, "ms", StepMs(0) / Per, "ms");
    }

    // Rounds enough for a steady median; set as the benchmark's iterations.
    static constexpr int Rounds = 31;

private:
    using Clock = Figures::CpuClock;
    static constexpr double BlockMs = 5;
    static constexpr int MaxPerBlock = 1000;

    void Round()
    {
        const std::size_t sides = FSteps.size();
        for (std::size_t i = 0; i < sides; ++i) {
            const std::size_t side = (i + FRound) % sides;
            const auto start = Clock::now();
            for (int step = 0; step < FPerBlock; ++step)
                FSteps[side]();
            const std::chrono::duration<double, std::milli> took = Clock::now() - start;
            FBlocks[side].push_back(took.count() / FPerBlock);
        }
        ++FRound;
    }

    std::vector<Step> FSteps;
    std::vector<std::vector<double>> FBlocks;
    int FPerBlock = 1;
    std::size_t FRound = 0;
};
