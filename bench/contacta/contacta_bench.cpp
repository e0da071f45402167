// Contacta on a large address book: start-up to a filled list, Display, Save
// and Delete, each on a file of 100,000 contacts made by make_address_file.py;
// and the vCard and CSV readers and writers on 10,000 contacts.
#include "contacta/contact_import.h"
#include "contacta/main_form.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/widgets/glyph_button.h"
#include "platform/widgets/labeled_edit.h"

#include "contacta/contact_list.h"
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// CONTACTA_BENCH_CONTACTS chooses another size, e.g. a million.
const int kContacts = qEnvironmentVariableIsSet("CONTACTA_BENCH_CONTACTS")
                          ? qEnvironmentVariableIntValue("CONTACTA_BENCH_CONTACTS")
                          : 100000;

QString dataPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/Address.dat"); }

void makeFile()
{
    const int rc =
        QProcess::execute(QStringLiteral("python3"), {QStringLiteral(CONTACTA_BENCH_DIR "/make_address_file.py"),
                                                      dataPath(), QString::number(kContacts)});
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

// Cards as address books write them: folded lines, a few types, UTF-8.
QByteArray manyVCards(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Émile Person %1\r\nN:Person %1;Émile;;;\r\n"
                              "EMAIL;TYPE=PREF:person%1@example.com\r\nTEL;TYPE=CELL:+27 82 555 %1\r\n"
                              "ADR;TYPE=home:;;%1 Long Street\\, Gardens;Cape Town;WC;8001;South Africa\r\n"
                              "NOTE:A note that is long enough to be folded by the program that wrote it\\, as\r\n"
                              "  they are\r\nBDAY:1985-04-12\r\nEND:VCARD\r\n")
                   .arg(i)
                   .toUtf8();
    return out;
}

constexpr int kExchanged = 10000;

void BM_ReadVCards(benchmark::State& state)
{
    const QByteArray file = manyVCards(kExchanged);
    for (auto _ : state)
        benchmark::DoNotOptimize(contacta::readVCards(file).contacts.size());
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_ReadVCards)->Unit(benchmark::kMillisecond);

void BM_WriteAndReadBack(benchmark::State& state)
{
    std::vector<contacta::Fields> contacts;
    for (const auto& c : contacta::readVCards(manyVCards(kExchanged)).contacts)
        contacts.push_back(c.fields);
    const bool csv = state.range(0) == 1;
    for (auto _ : state) {
        const QByteArray out = csv ? contacta::writeContactCsv(contacts) : contacta::writeVCards(contacts);
        benchmark::DoNotOptimize((csv ? contacta::readContactCsv(out) : contacta::readVCards(out)).contacts.size());
    }
}
BENCHMARK(BM_WriteAndReadBack)->Arg(0)->Arg(1)->ArgName("csv")->Unit(benchmark::kMillisecond);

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
