// Encoding and reading xlsx in memory: a million numbers (10,000 rows of
// 100 columns) and 100,000 rows with three formula columns. The files
// themselves and the peers are measured by side_by_side.py.
#include "io/xlsx/xlsx_format.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sheet;
using namespace sheet::io;

std::unique_ptr<Workbook> millionNumbers()
{
    auto w = std::make_unique<Workbook>();
    w->setUndoRecording(false);
    Workbook::EditBatch batch(*w);
    for (int c = 0; c < 100; ++c)
        for (int r = 0; r < 10000; ++r)
            w->setNumber({0, r, c}, r * 1.25 + c / 7.0);
    return w;
}

std::unique_ptr<Workbook> formulaRows()
{
    auto w = std::make_unique<Workbook>();
    w->setUndoRecording(false);
    Workbook::EditBatch batch(*w);
    for (int r = 0; r < 100000; ++r) {
        const QString n = QString::number(r + 1);
        w->setNumber({0, r, 0}, r % 1000);
        w->setNumber({0, r, 1}, r * 0.01);
        w->setFormula({0, r, 2}, QStringLiteral("A%1*B%1").arg(n));
        w->setFormula({0, r, 3}, QStringLiteral("IF(A%1>500,A%1-B%1,B%1)").arg(n));
        w->setFormula({0, r, 4}, QStringLiteral("ROUND(SQRT(A%1)+B%1/3,4)").arg(n));
    }
    return w;
}

const QByteArray& encoded(bool formulas)
{
    static const QByteArray numbers = XlsxFormat().encode(*millionNumbers()).bytes;
    static const QByteArray rows = XlsxFormat().encode(*formulaRows()).bytes;
    return formulas ? rows : numbers;
}

void BM_EncodeMillionNumbers(benchmark::State& state)
{
    const auto wb = millionNumbers();
    for (auto _ : state)
        benchmark::DoNotOptimize(XlsxFormat().encode(*wb).bytes.size());
}
BENCHMARK(BM_EncodeMillionNumbers)->Unit(benchmark::kMillisecond);

void BM_ReadMillionNumbers(benchmark::State& state)
{
    const QByteArray& bytes = encoded(false);
    for (auto _ : state) {
        const ReadResult r = XlsxFormat().read(bytes);
        if (!r.ok())
            state.SkipWithError(r.error.toStdString().c_str());
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadMillionNumbers)->Unit(benchmark::kMillisecond);

void BM_ReadFormulaRows(benchmark::State& state)
{
    const QByteArray& bytes = encoded(true);
    for (auto _ : state) {
        const ReadResult r = XlsxFormat().read(bytes);
        if (!r.ok())
            state.SkipWithError(r.error.toStdString().c_str());
    }
}
BENCHMARK(BM_ReadFormulaRows)->Unit(benchmark::kMillisecond);

} // namespace
