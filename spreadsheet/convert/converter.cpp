// Reading, computing and writing for the converter, through the control's
// format registry, so that every format the control knows is offered here
// too and nothing is computed by any other engine.
#include "convert/converter.h"

#include "io/format_registry.h"
#include "model/workbook.h"

#include <QFileInfo>

namespace sheet::convert {
namespace {

class NoteCollector : public io::TransferObserver
{
public:
    explicit NoteCollector(QTextStream& err) : err_(err) {}
    void leftOut(const QString& what) override { err_ << "calcora-convert: left out: " << what << Qt::endl; }

private:
    QTextStream& err_;
};

const io::WorkbookFormat* formatNamed(const QString& name)
{
    const QString lower = name.toLower();
    for (const auto& f : io::FormatRegistry::standard().formats())
        if (f->extensions().contains(lower))
            return f.get();
    return nullptr;
}

io::ReadResult readInput(const QString& path, QTextStream& err)
{
    NoteCollector notes(err);
    return io::FormatRegistry::standard().readFile(path, notes);
}

} // namespace

QString usage()
{
    return QStringLiteral("usage: calcora-convert [--to FORMAT] IN OUT\n"
                          "Reads the workbook IN, recalculates it and writes it to OUT in the format that\n"
                          "OUT's extension names, or in FORMAT (vwb, csv, txt, xlsx).\n");
}

std::optional<Options> parseArguments(const QStringList& arguments, QString* error)
{
    Options o;
    QStringList paths;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--to") {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("--to needs a format");
                return std::nullopt;
            }
            o.format = arguments[++i];
        } else if (a.startsWith(u"--to=")) {
            o.format = a.mid(5);
        } else if (a.startsWith(u"-") && a.size() > 1) {
            *error = QStringLiteral("unknown option %1").arg(a);
            return std::nullopt;
        } else {
            paths << a;
        }
    }
    if (paths.size() != 2) {
        *error = QStringLiteral("give one input and one output file");
        return std::nullopt;
    }
    o.input = paths[0];
    o.output = paths[1];
    return o;
}

int convert(const Options& options, QTextStream& err, std::unique_ptr<Workbook>* keep)
{
    const io::WorkbookFormat* target = options.format.isEmpty()
                                           ? io::FormatRegistry::standard().byExtension(options.output)
                                           : formatNamed(options.format);
    if (!target) {
        err << "calcora-convert: "
            << (options.format.isEmpty()
                    ? QStringLiteral("the extension of %1 names no format; use --to").arg(options.output)
                    : QStringLiteral("there is no format %1").arg(options.format))
            << Qt::endl;
        return Usage;
    }
    if (QFileInfo(options.input).absoluteFilePath() == QFileInfo(options.output).absoluteFilePath()) {
        err << "calcora-convert: the output would replace the input" << Qt::endl;
        return Usage;
    }
    io::ReadResult read = readInput(options.input, err);
    if (!read.ok()) {
        err << "calcora-convert: cannot read " << options.input << ": " << read.error << Qt::endl;
        return Failed;
    }
    // Reading has computed every formula from the cells it read (a file's
    // stored results are never kept), so the workbook is recalculated as
    // it stands; a second pass would compute the same values again.
    const QString error = target->writeFile(*read.workbook, options.output);
    if (keep)
        *keep = std::move(read.workbook);
    if (!error.isEmpty()) {
        err << "calcora-convert: cannot write " << options.output << ": " << error << Qt::endl;
        return Failed;
    }
    return Done;
}

} // namespace sheet::convert
