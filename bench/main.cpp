// Benchmarks of the figure's hot paths on the offscreen platform, and a mode that drags
// for a while and reports the resident size.
//
//   bench_hotpaths [Google Benchmark flags]   the benchmarks, then one line of ratios
//   bench_hotpaths --drag-seconds=N           resident size after start-up and while dragging
#include "BenchWindow.h"
#include "DragMemory.h"
#include "FormDescription.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Whether a run ended in an error: Google Benchmark 1.7 flags it, 1.8 and later say why
// the run was skipped.
template <typename R> bool failed(const R& run)
{
    if constexpr (requires { run.error_occurred; })
        return run.error_occurred;
    else
        return run.skipped != decltype(run.skipped){}; // NotSkipped
}

// Shows the usual table and keeps each benchmark's cost in full copies (its counter
// "copies"): the median of the repetitions when there are several, else the single run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto copies = run.counters.find("copies");
            if (failed(run) || copies == run.counters.end())
                continue;
            const std::string name = run.run_name.str();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median)
                fromMedian_[name] = true;
            if (median || (run.run_type == Run::RT_Iteration && !fromMedian_[name]))
                copies_[name] = copies->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The last line of the output.
    void printRatios() const
    {
        const auto ratio = [this](const char* name) {
            const auto found = copies_.find(name);
            if (found == copies_.end())
                return std::string("n/a");
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", found->second);
            return std::string(text);
        };
        std::printf("drag_step_ratio=%s drag_step_band_off_ratio=%s paint_ratio=%s\n",
                    ratio("DragP/band:1").c_str(), ratio("DragP/band:0").c_str(),
                    ratio("CanvasRepaint").c_str());
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> copies_;
    std::map<std::string, bool> fromMedian_;
};

bool hasFlag(int argc, char** argv, const char* prefix)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const auto processStart = std::chrono::steady_clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();

    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--drag-seconds=", 15) == 0)
            return runDragMemory(std::atof(argv[i] + 15));
    }

    // The first window of the process pays for the fonts and the platform as well.
    double coldStartMs = 0;
    {
        BenchWindow first;
        coldStartMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                processStart)
                          .count();
    }

    // Several repetitions by default, so the ratios come from medians.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_display_aggregates_only=true";
    if (!hasFlag(argc, argv, "--benchmark_repetitions")) {
        args.push_back(repetitions.data());
        args.push_back(aggregates.data());
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    std::printf("startup_cold_ms=%.1f (process start to the first window's first frame)\n",
                coldStartMs);
    const bool color = isatty(fileno(stdout)) && !hasFlag(argc, argv, "--benchmark_color=false");
    RatioReporter reporter(color);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatios();
    return 0;
}
