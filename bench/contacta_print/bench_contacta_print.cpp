// How long Print All takes for 10,000 contacts printed into a PDF file at
// 600 dpi: reading the file through the slot, drawing the bands, breaking the
// pages and writing the PDF. Runs on the offscreen platform.
#include "contacta/main_form.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/printer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray contactFile(int contacts)
{
    QByteArray file;
    for (int i = 0; i < contacts; ++i) {
        const QByteArray n = QByteArray::number(i);
        file += "Contact " + n + "\r\ncontact" + n + "@example.com\r\n021 555 " + n + "\r\n" + n
                + " Long Street\r\nCape Town\r\n8001\r\n1 May\r\n";
    }
    return file;
}

void PrintAll(benchmark::State& state)
{
    const int contacts = int(state.range(0));
    QTemporaryDir dir;
    {
        QFile file(dir.filePath("Address.dat"));
        file.open(QIODevice::WriteOnly);
        file.write(contactFile(contacts));
    }
    std::vector<QString> errors;
    platform::setMessageAnswerer([&](const platform::MessageRequest& r) {
        errors.push_back(r.text);
        return platform::MsgButton::OK;
    });
    platform::ScopedPrintDialogSeam accept([](platform::TPrinter&) {
        return platform::PrintDialogAnswer{true, -1, QString()};
    });
    platform::TPrinter& printer = platform::Printer();
    printer.setPrinterIndex(printer.pdfPrinterIndex());
    printer.setOutputFileName(dir.filePath("all.pdf"));
    printer.setPdfResolution(600);

    TMainForm form;
    form.FDataPath = dir.filePath("Address.dat");
    for (auto _ : state)
        platform::guarded([&] { form.btnPrintAllClick(); })();
    platform::setMessageAnswerer(nullptr);
    if (!errors.empty())
        state.SkipWithError(errors.front().toStdString().c_str());
    state.counters["contacts"] = contacts;
    state.counters["pdf_MB"] = double(QFileInfo(dir.filePath("all.pdf")).size()) / 1e6;
}

BENCHMARK(PrintAll)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
