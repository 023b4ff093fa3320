// The operation explorer's costs, each as a ratio to a baseline measured in the same run, on the
// real windows (offscreen unless another platform is asked for):
//  - computing the 256 cells for Picture2, against 256 plain BitBlt calls of Picture1's size,
//    one per operation, onto a copy of Picture2 (the goal: at most 1.5 times);
//  - the explorer's first paint after Ctrl+E, against the raster operation window's own first
//    paint when the main menu opens it.
// Prints the ratios after Google Benchmark's table.

#include <app/form1.h>
#include <app/windows.h>
#include <explorer/operation_cells.h>
#include <explorer/operation_explorer.h>
#include <rop_window/form3.h>
#include <runtime/core/default_instances.h>
#include <runtime/core/program.h>

#include <gdi/blit.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A program as main() makes it, with its main menu shown. One exists at a time.
struct OpenWindow {
    runtime::Program program;
    Form3* window = nullptr;

    OpenWindow()
    {
        registerWindows();
        program.errors().setPresenter([](const runtime::RuntimeError& error) {
            std::fprintf(stderr, "error: %s\n", error.what());
        });
        program.events().raise([] { runtime::defaultInstance<Form1>().Show(); });
    }

    // The main menu's "Copy & OpCode", then the window painted.
    void openRopWindow()
    {
        QTest::mouseClick(runtime::defaultInstance<Form1>().Command2, Qt::LeftButton);
        window = &runtime::defaultInstance<Form3>();
        window->repaint();
    }
};

explorer::CopyInputs copyInputs(const Form3& window)
{
    return {window.Picture2->canvas().surface(), window.Picture2->canvas().brush(),
            window.Picture1->canvas().surface(), std::int32_t(window.Picture1->ScaleWidth()),
            std::int32_t(window.Picture1->ScaleHeight())};
}

void BM_ExplorerCells(benchmark::State& state)
{
    OpenWindow open;
    open.openRopWindow();
    const explorer::CopyInputs inputs = copyInputs(*open.window);
    // The explorer's cells at 96 DPI: 54 pixels wide, in Picture2's proportions.
    const int cellWidth = 54;
    const int cellHeight = cellWidth * inputs.destination.height() / inputs.destination.width();
    for (auto _ : state) {
        auto cells = explorer::OperationCells::compute(inputs, cellWidth, cellHeight);
        benchmark::DoNotOptimize(cells);
    }
}

void BM_PlainBitBlt256(benchmark::State& state)
{
    OpenWindow open;
    open.openRopWindow();
    const explorer::CopyInputs inputs = copyInputs(*open.window);
    gdi::Surface destination = inputs.destination;
    for (auto _ : state) {
        for (int index = 0; index < 256; ++index) {
            const bool done =
                bool(gdi::bitBlt(destination, inputs.brush, 0, 0, inputs.width, inputs.height,
                                 &inputs.source, 0, 0, std::uint32_t(index) << 16));
            benchmark::DoNotOptimize(done);
        }
        benchmark::ClobberMemory();
    }
}

// From the click on "Copy & OpCode" to the window painted, in a program of its own each time.
void BM_RopWindowFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        OpenWindow open;
        const Clock::time_point start = Clock::now();
        open.openRopWindow();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// From Ctrl+E in the raster operation window to the explorer painted.
void BM_ExplorerFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        OpenWindow open;
        open.openRopWindow();
        const Clock::time_point start = Clock::now();
        QTest::keyClick(open.window->windowHandle(), Qt::Key_E, Qt::ControlModifier);
        explorer::OperationExplorer* opened = explorer::OperationExplorer::of(*open.window);
        if (!opened) {
            state.SkipWithError("Ctrl+E opened no explorer");
            break;
        }
        opened->repaint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

BENCHMARK(BM_ExplorerCells)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PlainBitBlt256)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_RopWindowFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5);
BENCHMARK(BM_ExplorerFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5);

// Google Benchmark's console table, keeping the median of each benchmark's repetitions.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double median(const std::string& name) const
    {
        const auto found = m_medians.find(name);
        return found == m_medians.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_medians;
};

void printRatio(const char* what, double value, double baseline, const char* goal)
{
    if (value > 0 && baseline > 0) {
        std::printf("%-62s %.2fx%s\n", what, value / baseline, goal);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // Units differ between the pairs but not within one: microseconds, then milliseconds.
    printRatio("256 explorer cells / 256 plain BitBlt of Picture1's size:",
               reporter.median("BM_ExplorerCells"), reporter.median("BM_PlainBitBlt256"),
               " (goal: at most 1.5x)");
    printRatio("explorer's first paint after Ctrl+E / the window's first paint:",
               reporter.median("BM_ExplorerFirstPaint"), reporter.median("BM_RopWindowFirstPaint"),
               "");
    benchmark::Shutdown();
    return 0;
}
