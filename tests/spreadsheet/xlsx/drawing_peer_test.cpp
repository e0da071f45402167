// Pictures between us and LibreOffice: a file LibreOffice wrote (from
// fixtures/picture.fods by make_picture_fixture.py) reads with its pictures
// in place, and LibreOffice finds the pictures of a file we wrote, both
// when it opens it as a spreadsheet of its own and when it saves it again.
#include "io/picture_render.h"
#include "io/xlsx/xlsx_format.h"
#include "io/xlsx/zip_archive.h"
#include "libreoffice.h"
#include "package_builder.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sheet::io {
namespace {

TEST(DrawingPeer, LibreOfficePicturesReadInPlace)
{
    const ReadResult r = XlsxFormat().read(xlsx::test::fileBytes(QStringLiteral(XLSX_FIXTURES "/picture.xlsx")));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const auto& got = r.workbook->sheet(0).objects().objects();
    ASSERT_EQ(got.size(), 2u);
    // The red box: C2 and 0.254 cm (144 twips) across, 0.1 cm (57) down,
    // 721,080 EMU wide; LibreOffice made the blue SVG a PNG.
    EXPECT_EQ(got[0].name, QStringLiteral("Red box"));
    EXPECT_EQ(got[0].anchor, (ObjectAnchor{1, 2, 144, 57}));
    EXPECT_EQ(got[0].width, 1136);
    EXPECT_NEAR(got[0].height, 289080.0 / 635, 2) << "its rows are a little taller in LibreOffice";
    EXPECT_EQ(got[1].name, QStringLiteral("Blue vector"));
    EXPECT_EQ(got[1].anchor, (ObjectAnchor{2, 0, 0, 0}));
    for (const SheetObject& o : got) {
        EXPECT_EQ(o.dataType, QStringLiteral("image/png"));
        EXPECT_TRUE(o.data.startsWith("\x89PNG"));
    }
    EXPECT_EQ(r.workbook->value({0, 0, 0}), Value::number(7));
}

const QByteArray kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                        "<rect width=\"40\" height=\"20\" fill=\"blue\"/></svg>";

std::unique_ptr<Workbook> pictured()
{
    auto wb = std::make_unique<Workbook>();
    SheetObject png;
    png.name = QStringLiteral("Bitmap");
    png.anchor = {2, 1, 150, 60};
    png.width = 2000;
    png.height = 1000;
    png.dataType = QStringLiteral("image/png");
    png.data = transparentPng();
    wb->sheet(0).objects().add(png);
    SheetObject svg = png;
    svg.name = QStringLiteral("Vector");
    svg.anchor = {6, 3, 0, 0};
    svg.dataType = QStringLiteral("image/svg+xml");
    svg.data = kSvg;
    wb->sheet(0).objects().add(svg);
    return wb;
}

QByteArray entry(const QByteArray& zipBytes, const QString& name)
{
    xlsx::ZipReader zip;
    if (!zip.open(zipBytes).isEmpty() || !zip.contains(name))
        return {};
    QString error;
    return zip.read(name, &error);
}

TEST(DrawingPeer, LibreOfficeFindsOurPictures)
{
    if (xlsx::test::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("pictured.xlsx"));
    const auto wb = pictured();
    {
        QFile f(ours);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(XlsxFormat().encode(*wb).bytes);
    }
    ASSERT_TRUE(xlsx::test::runLibreOffice(
        dir.path(), false,
        {QStringLiteral("--convert-to"), QStringLiteral("ods"), QStringLiteral("--outdir"), dir.path(), ours}));
    const QByteArray ods = xlsx::test::fileBytes(dir.filePath(QStringLiteral("pictured.ods")));
    const QString content = QString::fromUtf8(entry(ods, QStringLiteral("content.xml")));
    for (const char* name : {"Bitmap", "Vector"}) {
        const QRegularExpression frame(QStringLiteral("<draw:frame[^>]*draw:name=\"%1\"[^>]*>\\s*<draw:image "
                                                      "[^>]*xlink:href=\"(Pictures/[^\"]+)\"")
                                           .arg(QString::fromLatin1(name)));
        const QRegularExpressionMatch m = frame.match(content);
        ASSERT_TRUE(m.hasMatch()) << name << "\n" << content.toStdString();
        EXPECT_FALSE(entry(ods, m.captured(1)).isEmpty()) << name;
    }
    // LibreOffice 7.4 shows the SVG through the bitmap beside it; later
    // versions read the SVG itself.

    // Saved again as xlsx by LibreOffice, the pictures stay where they were.
    const QString theirs = xlsx::test::saveWithLibreOffice(ours, dir.filePath(QStringLiteral("lo")));
    ASSERT_FALSE(theirs.isEmpty());
    const ReadResult back = XlsxFormat().read(xlsx::test::fileBytes(theirs));
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    const auto& got = back.workbook->sheet(0).objects().objects();
    ASSERT_EQ(got.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const SheetObject& want = wb->sheet(0).objects().objects()[i];
        EXPECT_EQ(got[i].name, want.name);
        EXPECT_EQ(got[i].anchor.row, want.anchor.row);
        EXPECT_EQ(got[i].anchor.col, want.anchor.col);
        EXPECT_NEAR(got[i].anchor.dx, want.anchor.dx, 2);
        EXPECT_NEAR(got[i].width, want.width, 10);
    }
}

} // namespace
} // namespace sheet::io
