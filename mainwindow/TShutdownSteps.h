#pragma once
#include <functional>
#include <vector>

class TObject;

// Steps of taking the program down, run in order inside one guard: the
// first exception is reported through the application and the steps after
// it are skipped, except those that must run in every case (the link's
// release, the model's end), which run on and are guarded one by one.
class TShutdownSteps {
public:
    void Add(std::function<void()> Step) { FSteps.push_back({ std::move(Step), false }); }
    void AddAlways(std::function<void()> Step) { FSteps.push_back({ std::move(Step), true }); }
    void Run(TObject* Sender);

private:
    struct TStep {
        std::function<void()> Run;
        bool Always;
    };
    std::vector<TStep> FSteps;
};
