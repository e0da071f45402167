// The document history file: splitting and writing a list of 100,000 paths
// (about 5 MB, under the reader's cap), and the history window loading such
// a file and writing it back at its end.
#include "calcora/control/recording_sheet_book.h"
#include "calcora/documents/history_file.h"
#include "calcora/documents/history_form.h"
#include "calcora/shell/main_form.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QStringList makeEntries(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("/home/someone/Documents/Budgets/%1/workbook-%2.vwb").arg(2000 + i % 25).arg(i);
    return out;
}

void BM_ParseHistory(benchmark::State& state)
{
    const QByteArray bytes = history::format(makeEntries(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(history::parse(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseHistory)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FormatHistory(benchmark::State& state)
{
    const QStringList entries = makeEntries(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(history::format(entries));
}
BENCHMARK(BM_FormatHistory)->Arg(100000)->Unit(benchmark::kMillisecond);

// The window made and destroyed: the list read, shown, and written through
// a temporary file with its syncs.
void BM_HistoryWindowLoadAndSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CalList.dat"));
    const QByteArray bytes = history::format(makeEntries(int(state.range(0))));
    TForm1 form(std::make_unique<RecordingSheetBook>());
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        TForm3 window(form, path);
        benchmark::DoNotOptimize(window.entries().size());
    }
}
BENCHMARK(BM_HistoryWindowLoadAndSave)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
