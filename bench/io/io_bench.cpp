// Saving and loading a million numeric cells in the native format (the goal
// is at most 0.3 s each), a sheet of texts and formulas, and the million
// numbers as CSV for comparison. Each
// iteration goes through a real file in a temporary folder, sync included.
#include "io/csv_format.h"
#include "io/native_format.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace sheet;
using namespace sheet::io;

constexpr int kRows = 10000;
constexpr int kCols = 100;

// 1,000,000 numbers: a hundred columns of ten thousand rows, with values
// that are neither all integers nor all alike.
const Workbook& millionNumbers()
{
    static const auto wb = [] {
        auto w = std::make_unique<Workbook>();
        w->setUndoRecording(false);
        Workbook::EditBatch batch(*w);
        for (int c = 0; c < kCols; ++c)
            for (int r = 0; r < kRows; ++r)
                w->setNumber({0, r, c}, r * 1.25 + c / 7.0);
        return w;
    }();
    return *wb;
}

// 100,000 rows of a number, a text and a formula: the cost of texts and of
// compiling formulas on loading.
const Workbook& mixedRows()
{
    static const auto wb = [] {
        auto w = std::make_unique<Workbook>();
        w->setUndoRecording(false);
        Workbook::EditBatch batch(*w);
        for (int r = 0; r < 100000; ++r) {
            w->setNumber({0, r, 0}, r);
            w->setText({0, r, 1}, QStringLiteral("item %1").arg(r % 1000));
            w->setFormula({0, r, 2}, QStringLiteral("A%1*2+1").arg(r + 1));
        }
        return w;
    }();
    return *wb;
}

void save(benchmark::State& state, const WorkbookFormat& format, const Workbook& wb = millionNumbers())
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.") + format.extensions().front());
    for (auto _ : state) {
        const QString error = format.writeFile(wb, path);
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}

void load(benchmark::State& state, const WorkbookFormat& format, const Workbook& wb = millionNumbers())
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.") + format.extensions().front());
    if (!format.writeFile(wb, path).isEmpty()) {
        state.SkipWithError("could not write the file to load");
        return;
    }
    for (auto _ : state) {
        ReadResult r = format.readFile(path);
        if (!r.ok() || r.workbook->sheet(0).cells().cellCount() != wb.sheet(0).cells().cellCount())
            state.SkipWithError("the file did not load whole");
        benchmark::DoNotOptimize(r);
    }
}

void BM_NativeSave(benchmark::State& state) { save(state, NativeFormat()); }
void BM_NativeLoad(benchmark::State& state) { load(state, NativeFormat()); }
void BM_NativeSaveMixed(benchmark::State& state) { save(state, NativeFormat(), mixedRows()); }
void BM_NativeLoadMixed(benchmark::State& state) { load(state, NativeFormat(), mixedRows()); }
void BM_CsvSave(benchmark::State& state) { save(state, *DelimitedTextFormat::csv()); }
void BM_CsvLoad(benchmark::State& state) { load(state, *DelimitedTextFormat::csv()); }

BENCHMARK(BM_NativeSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NativeLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NativeSaveMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NativeLoadMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsvSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsvLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
