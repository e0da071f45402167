// How sheets print survives both file formats: every page-setup field, the
// manual breaks, the header and footer and the print area come back; an
// xlsx file's print area is the sheet's, not a name; and LibreOffice prints
// our xlsx with its orientation and print area.
#include "io/native_format.h"
#include "io/xlsx/xlsx_format.h"
#include "io/xlsx/zip_archive.h"
#include "libreoffice.h"
#include "package_builder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sheet::io {
namespace {

PageSetup unusualSetup()
{
    PageSetup p;
    p.leftMargin = 0.25;
    p.rightMargin = 1.5;
    p.topMargin = 0.6;
    p.bottomMargin = 2.125;
    p.headerMargin = 0.2;
    p.footerMargin = 0.35;
    p.landscape = true;
    p.paperSize = kPaperLetter;
    p.printRowHeading = true;
    p.printColHeading = true;
    p.printGridLines = true;
    p.centerHorizontally = true;
    p.centerVertically = true;
    p.fitToPages = true;
    p.fitWide = 2;
    p.fitTall = 0;
    p.scale = 85;
    p.printArea = RangeAddress{0, 1, 2, 40, 5};
    return p;
}

std::unique_ptr<Workbook> printedWorkbook()
{
    auto wb = std::make_unique<Workbook>();
    wb->renameSheet(0, QStringLiteral("Bob's Plan"));
    wb->insertSheet(1, QStringLiteral("Plain"));
    wb->setText({0, 0, 0}, QStringLiteral("x"));
    wb->sheet(0).setPageSetup(unusualSetup());
    for (int row : {10, 25, 1000})
        wb->sheet(0).setRowBreak(row, true);
    wb->sheet(0).setColBreak(3, true);
    wb->setPageHeader(QStringLiteral("&LBudget & <plans>&R&D"));
    wb->setPageFooter(QStringLiteral("Page &P of &N"));
    return wb;
}

void expectSamePages(const Workbook& a, const Workbook& b)
{
    EXPECT_EQ(a.pageHeader(), b.pageHeader());
    EXPECT_EQ(a.pageFooter(), b.pageFooter());
    ASSERT_EQ(a.sheetCount(), b.sheetCount());
    for (int i = 0; i < a.sheetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.sheet(i).pageSetup(), b.sheet(i).pageSetup());
        EXPECT_EQ(a.sheet(i).rowBreaks(), b.sheet(i).rowBreaks());
        EXPECT_EQ(a.sheet(i).colBreaks(), b.sheet(i).colBreaks());
    }
}

TEST(PageSetupFiles, EveryFieldComesBackFromBothFormats)
{
    const auto wb = printedWorkbook();
    const NativeFormat native;
    const XlsxFormat xlsx;
    for (const WorkbookFormat* f :
         {static_cast<const WorkbookFormat*>(&native), static_cast<const WorkbookFormat*>(&xlsx)}) {
        SCOPED_TRACE(f->name().toStdString());
        const ReadResult r = f->read(f->encode(*wb).bytes);
        ASSERT_TRUE(r.workbook) << r.error.toStdString();
        expectSamePages(*wb, *r.workbook);
    }
}

// The default footer is printed unless a file says otherwise, so a workbook
// that wants none must keep wanting none.
TEST(PageSetupFiles, AnEmptyFooterStaysEmpty)
{
    Workbook wb;
    wb.setPageFooter({});
    const NativeFormat native;
    const XlsxFormat xlsx;
    for (const WorkbookFormat* f :
         {static_cast<const WorkbookFormat*>(&native), static_cast<const WorkbookFormat*>(&xlsx)}) {
        const ReadResult r = f->read(f->encode(wb).bytes);
        ASSERT_TRUE(r.workbook);
        EXPECT_EQ(r.workbook->pageFooter(), QString()) << f->name().toStdString();
        EXPECT_EQ(r.workbook->sheet(0).pageSetup(), PageSetup{});
    }
}

TEST(PageSetupFiles, XlsxKeepsThePrintAreaAsTheSheetsDefinedName)
{
    const auto wb = printedWorkbook();
    xlsx::ZipReader zip;
    const QByteArray bytes = XlsxFormat().encode(*wb).bytes;
    ASSERT_EQ(zip.open(bytes).toStdString(), "");
    QString error;
    const QByteArray book = zip.read(QStringLiteral("xl/workbook.xml"), &error);
    EXPECT_TRUE(book.contains("<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">'Bob''s Plan'!$C$2:$F$41"))
        << book.constData();
    const QByteArray sheet = zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), &error);
    for (const char* part : {"<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>", "orientation=\"landscape\"",
                             "<brk id=\"25\" max=\"16383\" man=\"1\"/>", "<colBreaks count=\"1\""})
        EXPECT_TRUE(sheet.contains(part)) << part;
}

// What other programs leave out has the format's defaults: Letter paper
// when a pageSetup names none, and the defaults of ours without one.
TEST(PageSetupFiles, WhatAnotherProgramLeavesOutHasTheFormatsDefaults)
{
    const struct
    {
        const char* body;
        std::int16_t paper;
        bool landscape;
    } cases[] = {
        {"<sheetData/>", kPaperA4, false},
        {"<sheetData/><pageSetup orientation=\"landscape\"/>", kPaperLetter, true},
        {"<sheetData/><pageSetup paperSize=\"9\" scale=\"5000\"/>", kPaperA4, false},
    };
    for (const auto& c : cases) {
        const QByteArray file = xlsx::test::PackageBuilder()
                                    .set(QStringLiteral("xl/worksheets/sheet1.xml"), xlsx::test::worksheet(c.body))
                                    .bytes();
        const ReadResult r = XlsxFormat().read(file);
        ASSERT_TRUE(r.workbook) << c.body;
        const PageSetup& p = r.workbook->sheet(0).pageSetup();
        EXPECT_EQ(p.paperSize, c.paper) << c.body;
        EXPECT_EQ(p.landscape, c.landscape) << c.body;
        EXPECT_LE(p.scale, kMaxPrintScale) << c.body;
    }
}

QString runTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PageSetupFiles, LibreOfficePrintsOurXlsxWithItsOrientationAndPrintArea)
{
    if (xlsx::test::sofficePath().isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    Workbook wb;
    wb.setText({0, 0, 0}, QStringLiteral("outside"));
    wb.setText({0, 4, 1}, QStringLiteral("inside"));
    PageSetup p;
    p.landscape = true;
    p.printArea = RangeAddress{0, 3, 1, 6, 2};
    wb.sheet(0).setPageSetup(p);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("area.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(XlsxFormat().encode(wb).bytes);
    file.close();
    ASSERT_TRUE(xlsx::test::runLibreOffice(
        dir.path(), false,
        {QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.path(), path}));
    const QString pdf = dir.filePath(QStringLiteral("area.pdf"));
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("841.89 x 595.3"))) << info.toStdString(); // A4 across, in points
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("inside")));
    EXPECT_FALSE(text.contains(QStringLiteral("outside")));
}

} // namespace
} // namespace sheet::io
