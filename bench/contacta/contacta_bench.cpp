// Contacta on a large address book: start-up to a filled list, Display, Save
// and Delete, each on a file of 100,000 contacts made by make_address_file.py.
#include "contacta/main_form.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/widgets/glyph_button.h"
#include "platform/widgets/labeled_edit.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kContacts = 100000;

QString dataPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Address.dat");
}

void makeFile()
{
    const int rc = QProcess::execute(QStringLiteral("python3"),
                                     {QStringLiteral(CONTACTA_BENCH_DIR "/make_address_file.py"), dataPath(),
                                      QString::number(kContacts)});
    if (rc != 0)
        qFatal("could not make the address file");
}

std::unique_ptr<TMainForm> startWindow()
{
    auto form = std::make_unique<TMainForm>();
    form->show();
    while (form->ListBox1->count() == 0)
        QCoreApplication::processEvents();
    return form;
}

void BM_StartUpToFilledList(benchmark::State& state)
{
    makeFile();
    for (auto _ : state) {
        auto form = startWindow();
        benchmark::DoNotOptimize(form->ListBox1->count());
    }
}
BENCHMARK(BM_StartUpToFilledList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Display(benchmark::State& state)
{
    makeFile();
    auto form = startWindow();
    form->ListBox1->setCurrentRow(kContacts / 2);
    for (auto _ : state)
        form->btnDisplayAddClick(form->btnDisplayAdd);
}
BENCHMARK(BM_Display)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Save(benchmark::State& state)
{
    makeFile();
    auto form = startWindow();
    for (auto _ : state) {
        state.PauseTiming();
        form->btnNewAddClick(form->btnNewAdd);
        form->edtName->setText(QStringLiteral("Benchmark"));
        state.ResumeTiming();
        form->btnSaveClick(form->btnSave);
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Delete(benchmark::State& state)
{
    makeFile();
    auto form = startWindow();
    for (auto _ : state) {
        state.PauseTiming();
        form->ListBox1->setCurrentRow(100);
        state.ResumeTiming();
        form->btnDeleteClick();
    }
}
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::Application::instance().setTitle(QStringLiteral("Address Book"));
    platform::setMessageAnswerer([](const platform::MessageRequest& r) {
        if (r.text != QStringLiteral("Save Current Information?"))
            qFatal("unexpected message: %s", qPrintable(r.text));
        return platform::MsgButton::Yes;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    QFile::remove(dataPath());
    return 0;
}
