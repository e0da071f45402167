// Finding formats by code, extension and content, the dialogs' type lists,
// and reading a file whose format is not known in advance.
#include "io/csv_format.h"
#include "io/format_registry.h"
#include "io/native_format.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace sheet::io {
namespace {

using test::TempFolder;

TEST(FormatRegistry, FindsFormatsByCodeAndExtension)
{
    const FormatRegistry& r = FormatRegistry::standard();
    EXPECT_EQ(r.byFileType(kDefaultFileType), &r.defaultFormat());
    EXPECT_EQ(r.defaultFormat().fileType(), kNativeFileType);
    EXPECT_EQ(r.byFileType(kCsvFileType)->fileType(), kCsvFileType);
    EXPECT_EQ(r.byFileType(kTabTextFileType)->fileType(), kTabTextFileType);
    EXPECT_EQ(r.byFileType(kSemicolonCsvFileType)->fileType(), kSemicolonCsvFileType);
    EXPECT_EQ(r.byFileType(77), nullptr);
    EXPECT_EQ(r.byExtension(QStringLiteral("/home/a/FBook1.vwb"))->fileType(), kNativeFileType);
    EXPECT_EQ(r.byExtension(QStringLiteral("LIST.CSV"))->fileType(), kCsvFileType);
    EXPECT_EQ(r.byExtension(QStringLiteral("list.tsv"))->fileType(), kTabTextFileType);
    EXPECT_EQ(r.byExtension(QStringLiteral("notes.doc")), nullptr);
    EXPECT_EQ(r.byDialogFilter(QStringLiteral("CSV (Comma delimited) (*.csv)"))->fileType(), kCsvFileType);
}

TEST(FormatRegistry, GivesTheDialogsTheirTypeLists)
{
    FormatRegistry r;
    r.add(std::make_unique<NativeFormat>());
    r.add(DelimitedTextFormat::csv());
    r.add(DelimitedTextFormat::semicolonCsv());
    r.add(DelimitedTextFormat::tabText());
    EXPECT_EQ(r.openFilter(), QStringLiteral("All Workbooks (*.vwb *.csv *.txt *.tsv *.tab);;"
                                             "Calcora Workbook (*.vwb);;CSV (Comma delimited) (*.csv);;"
                                             "CSV (Semicolon delimited) (*.csv);;"
                                             "Text (Tab delimited) (*.txt *.tsv *.tab);;All Files (*)"));
    EXPECT_EQ(r.saveFilter(), QStringLiteral("Calcora Workbook (*.vwb);;CSV (Comma delimited) (*.csv);;"
                                             "CSV (Semicolon delimited) (*.csv);;"
                                             "Text (Tab delimited) (*.txt *.tsv *.tab)"));
}

TEST(FormatRegistry, RefusesASecondFormatWithTheSameCode)
{
    FormatRegistry r;
    r.add(DelimitedTextFormat::csv());
    EXPECT_THROW(r.add(DelimitedTextFormat::csv()), std::logic_error);
}

TEST(FormatRegistry, ReadsByContentFirstThenByExtension)
{
    TempFolder dir;
    const FormatRegistry& r = FormatRegistry::standard();
    Workbook wb;
    wb.setNumber({0, 0, 0}, 7);
    const QString nativeNamedCsv = dir.path(QStringLiteral("renamed.csv"));
    ASSERT_EQ(r.writeFile(wb, nativeNamedCsv, kNativeFileType), QString());
    const QString csv = dir.path(QStringLiteral("list.csv"));
    ASSERT_EQ(r.writeFile(wb, csv, kCsvFileType), QString());
    EXPECT_EQ(TempFolder::read(csv), "7\r\n");
    const QString csvNamedNative = dir.path(QStringLiteral("list.vwb"));
    TempFolder::write(csvNamedNative, "7\r\n");
    const QString unknown = dir.path(QStringLiteral("list.dat"));
    TempFolder::write(unknown, "7\r\n");

    for (const QString& path : {nativeNamedCsv, csv}) {
        ReadResult read = r.readFile(path);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.fileType, path == csv ? kCsvFileType : kNativeFileType);
        EXPECT_EQ(read.workbook->value({0, 0, 0}), Value::number(7));
    }
    EXPECT_EQ(r.readFile(csvNamedNative).error, QStringLiteral("This is not a Calcora workbook."));
    EXPECT_EQ(r.readFile(unknown).error, QStringLiteral("This is not a Calcora workbook."));
}

TEST(FormatRegistry, ReportsFilesThatCannotBeOpenedOrTypesThatDoNotExist)
{
    TempFolder dir;
    const FormatRegistry& r = FormatRegistry::standard();
    const QString missing = dir.path(QStringLiteral("gone.vwb"));
    EXPECT_EQ(r.readFile(missing).error, QStringLiteral("The file \"%1\" does not exist.").arg(missing));
    EXPECT_EQ(r.readFile(dir.path(QString())).error.endsWith(QStringLiteral("is a folder, not a file.")), true);
    Workbook wb;
    EXPECT_EQ(r.writeFile(wb, dir.path(QStringLiteral("x.vwb")), 77),
              QStringLiteral("There is no file type 77 to save in."));
    EXPECT_TRUE(dir.entries().isEmpty());
}

TEST(FormatRegistry, RefusesFilesLargerThanTheCap)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("big.csv"));
    TempFolder::write(path, QByteArray(2048, 'x'));
    const FileBytes capped = readFileBytes(path, 1024);
    EXPECT_EQ(capped.error, QStringLiteral("The file \"%1\" is too large to open.").arg(path));
    EXPECT_TRUE(capped.bytes.isEmpty());
    EXPECT_EQ(readFileBytes(path, 4096).bytes.size(), 2048);
}

} // namespace
} // namespace sheet::io
