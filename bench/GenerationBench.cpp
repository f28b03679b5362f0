// The generation engine's speed: a full combination run against writing the
// same three files alone, and the group draw.
#include "Draw.h"
#include "Generation.h"
#include "MainWindowPort.h"
#include "NumberState.h"
#include "Random.h"
#include "ResultFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kestor;

// Runs the benchmark in a temporary folder of its own, removed afterwards.
class TempFolder {
public:
    TempFolder() : previous_(std::filesystem::current_path())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestor-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~TempFolder()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// The window as the run sees it: the largest valid input, sorting on and both
// listings kept. Loading the pane does nothing, so only the engine is timed.
class BenchWindow : public MainWindowPort {
public:
    std::string editText(int index) const override
    {
        switch (index) {
        case 1: return "1";
        case 2: return "100";
        case 3: return "75";
        case 4: return "1000";
        default: return "";
        }
    }
    void clearEdit(int) override {}
    bool isChecked(int index) const override { return index == 1 || index == 2; }
    void startAnimation() override {}
    void loadPane(const std::string&) override {}
    std::string button2Caption() const override { return caption_; }
    void setButton2Caption(const std::string& caption) override { caption_ = caption; }
    void setButton2Enabled(bool) override {}
    void showErrorWindow() override {}

private:
    std::string caption_ = "Сортировать";
};

// (a) The whole run: 1..100, 75 numbers, 1000 combinations, three files.
void BM_GenerationRun(benchmark::State& bench)
{
    TempFolder folder;
    BenchWindow window;
    NumberState state;
    SystemRandom random(12345);
    for (auto _ : bench) {
        GenExecute(window, state, random);
        benchmark::DoNotOptimize(state.Results);
    }
}
BENCHMARK(BM_GenerationRun)->Unit(benchmark::kMillisecond);

// (b) The same three files' bytes through the same writer, from combinations
// drawn beforehand.
void BM_ResultFilesOnly(benchmark::State& bench)
{
    TempFolder folder;
    NumberState state;
    SystemRandom random(12345);
    std::vector<ResultArray> sorted(1000), unsorted(1000);
    for (int c = 0; c < 1000; ++c) {
        drawWithoutRepeats(state.Results, 75, state.SeenSet, state.ForbiddenSet,
                           [&] { return static_cast<std::int32_t>(1 + random.below(100)); });
        unsorted[c] = state.Results;
        sortAscending(state.Results, 75);
        sorted[c] = state.Results;
    }
    for (auto _ : bench) {
        ResultFiles files(1000, 75, 100);
        for (int c = 0; c < 1000; ++c)
            files.writeCombination(c + 1, 75, sorted[c], unsorted[c]);
        files.close();
    }
}
BENCHMARK(BM_ResultFilesOnly)->Unit(benchmark::kMillisecond);

// For comparison with (a) - (b): the draws and sorts of the largest run
// without the files, and the random numbers alone that they consume.
void BM_DrawAndSortOnly(benchmark::State& bench)
{
    NumberState state;
    SystemRandom source(12345);
    RandomSource& random = source;
    for (auto _ : bench) {
        for (int c = 0; c < 1000; ++c) {
            drawWithoutRepeats(state.Results, 75, state.SeenSet, state.ForbiddenSet,
                               [&] { return static_cast<std::int32_t>(1 + random.below(100)); });
            state.UnsortedResults = state.Results;
            sortAscending(state.Results, 75);
        }
        benchmark::DoNotOptimize(state.Results);
    }
}
BENCHMARK(BM_DrawAndSortOnly)->Unit(benchmark::kMillisecond);

void BM_RandomNumbersOnly(benchmark::State& bench)
{
    // As many numbers as the largest run asks for.
    class Counting : public RandomSource {
    public:
        void reseed() override {}
        std::int64_t below(std::int64_t n) override
        {
            ++count;
            return inner.below(n);
        }
        SystemRandom inner{12345};
        long count = 0;
    } counting;
    NumberState state;
    for (int c = 0; c < 1000; ++c)
        drawWithoutRepeats(state.Results, 75, state.SeenSet, state.ForbiddenSet,
                           [&] { return static_cast<std::int32_t>(1 + counting.below(100)); });

    SystemRandom source(12345);
    RandomSource& random = source;
    for (auto _ : bench) {
        std::int64_t sum = 0;
        for (long k = 0; k < counting.count; ++k)
            sum += random.below(100);
        benchmark::DoNotOptimize(sum);
    }
    bench.counters["numbers"] = static_cast<double>(counting.count);
}
BENCHMARK(BM_RandomNumbersOnly)->Unit(benchmark::kMillisecond);

void groupDraw(benchmark::State& bench, std::int32_t rangeStart, std::int32_t rangeEnd, std::int32_t size)
{
    TempFolder folder;
    NumberState state;
    SystemRandom random(12345);
    for (auto _ : bench) {
        state.RangeStart = rangeStart;
        state.RangeEnd = rangeEnd;
        state.ComboSize = size;
        GroupDraw(state, random);
    }
}

// (c) A group draw over 1..100, six a line.
void BM_GroupDraw100(benchmark::State& bench) { groupDraw(bench, 1, 100, 6); }
BENCHMARK(BM_GroupDraw100)->Unit(benchmark::kMicrosecond);

// (d) The largest group draw: 1..1000000, where the values above 103 may repeat.
void BM_GroupDrawMillion(benchmark::State& bench) { groupDraw(bench, 1, 1'000'000, 6); }
BENCHMARK(BM_GroupDrawMillion)->Unit(benchmark::kMillisecond);

}  // namespace
