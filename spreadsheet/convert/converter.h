// The converter's work without its command line: read a workbook in any
// format the control knows, compute it, and write it in another. Messages
// go to the given streams so that tests can read them.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <optional>

namespace sheet {
class Workbook;
}

namespace sheet::convert {

struct Options
{
    QString input;
    QString output;
    QString format;      // empty: from the output's extension
    QString inputFormat; // for "-" as the input: empty takes its first bytes
};

// "-" as the input or output path: standard input or output.
inline constexpr char kStandardStream[] = "-";

// Exit statuses: 0 done, 1 the input could not be read or the output not
// written, 2 the command line is wrong.
enum Status
{
    Done = 0,
    Failed = 1,
    Usage = 2
};

// Parses "IN OUT", "--to FORMAT" and "--from FORMAT" in any order; nothing
// on error, with the message in error.
std::optional<Options> parseArguments(const QStringList& arguments, QString* error);

// The workbook read is destroyed before returning, unless keep is given: a
// program that ends right after has no use for freeing a million cells one
// by one, so it takes the workbook and lets the process end with it.
int convert(const Options& options, QTextStream& err, std::unique_ptr<Workbook>* keep = nullptr);

QString usage();
QString version();

} // namespace sheet::convert
