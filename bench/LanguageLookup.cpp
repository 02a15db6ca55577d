// The texts of one form (300 look-ups by section and key) through the language
// module, against a plain two-level hash of the same texts in the same run.
#include "bench/Figures.h"
#include "foundation/TModulJezyka.h"

#include <QHash>
#include <benchmark/benchmark.h>
#include <chrono>
#include <utility>
#include <vector>

namespace {

// One Fixture, built on first use, holds the language module, a hash copied from its table and a
// list of keys to ask for. Both benchmarks walk that same list, one through the hash and one
// through the module, and store the mean time for the whole list, not for one look-up.
// UpdateFigures adds the ratio when both times are there, in whichever order they came.
constexpr int kLookUpsPerForm = 300;

struct Fixture {
    TModulJezyka module;
    QHash<QString, QHash<QString, QString>> hash;
    std::vector<std::pair<QString, QString>> keys;

    Fixture()
    {
        module.LoadLanguage(TModulJezyka::LanguageRussian);
        for (const auto& [section, texts] : module.Table())
            for (const auto& [key, text] : texts) {
                hash[section][key] = text;
                keys.emplace_back(section, key);
            }
        // Keys as a form asks for them: built afresh, spread over the sections.
        std::vector<std::pair<QString, QString>> form;
        // A stride of 7 with wrap-around spreads the picks: with 1000 keys, i = 150 gives 1050 %
        // 1000 = 50. The test for empty keys also guards the remainder against division by zero;
        // the form is then empty.
        for (int i = 0; i < kLookUpsPerForm && !keys.empty(); ++i) {
            const auto& [section, key] = keys[(static_cast<size_t>(i) * 7) % keys.size()];
            // Building from data and size copies the characters, so the keys do not share storage
            // with the table or the hash.
            form.emplace_back(QString(section.data(), section.size()), QString(key.data(), key.size()));
        }
        keys = std::move(form);
    }
};

// Both benchmarks call this before their clock starts, which keeps loading the language out of the
// times. Repeated runs reuse the same fixture.
Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

double moduleMicros = 0;
double hashMicros = 0;

template <class Body>
double MicrosPerForm(benchmark::State& state, Body body)
{
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    return state.iterations() ? micros / static_cast<double>(state.iterations()) : 0;
}

// The figure once both runs have their times.
void UpdateFigures()
{
    if (moduleMicros > 0 && hashMicros > 0)
        Figures::AddRatio("language.form_lookup", moduleMicros, "us", hashMicros, "us(qhash)");
}

void BM_HashBaseline(benchmark::State& state)
{
    Fixture& f = TheFixture();
    hashMicros = MicrosPerForm(state, [&f] {
        for (const auto& [section, key] : f.keys) {
            // constFind neither inserts a missing section nor copies the inner hash, as operator[]
            // or value() on the outer hash could. An unknown section or key gives an empty text.
            auto texts = f.hash.constFind(section);
            QString text = texts == f.hash.constEnd() ? QString() : texts->value(key);
            benchmark::DoNotOptimize(text);
        }
    });
    UpdateFigures();
}

void BM_ModuleLookup(benchmark::State& state)
{
    Fixture& f = TheFixture();
    moduleMicros = MicrosPerForm(state, [&f] {
        for (const auto& [section, key] : f.keys) {
            // The keys were taken from this module's own table, so what is timed is finding texts
            // that exist.
            QString text = f.module.GetTextOrMark(section, key);
            benchmark::DoNotOptimize(text);
        }
    });
    UpdateFigures();
}

} // namespace

BENCHMARK(BM_HashBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModuleLookup)->Unit(benchmark::kMicrosecond);
