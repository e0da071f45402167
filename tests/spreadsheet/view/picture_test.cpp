// Pictures as files bring them: an SVG read from a workbook is made safe on
// its way to the screen and into the bitmap files carry beside it, as one
// from the clipboard is, so that it never shows a file it names.
#include "view/svg_picture.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sheet::view {
namespace {

class OutsidePicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("red.png"))));
        svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='20' "
              "height='10'><rect width='20' height='10' fill='#0000ff'/><image xlink:href='"
              + dir.filePath(QStringLiteral("red.png")).toUtf8() + "' x='0' y='0' width='10' height='10'/></svg>";
    }
    QTemporaryDir dir;
    QByteArray svg;
};

TEST_F(OutsidePicture, NeverDrawsTheFileItNames)
{
    SheetObject o;
    o.dataType = QStringLiteral("image/svg+xml");
    o.data = svg;
    QImage shown(20, 10, QImage::Format_ARGB32);
    shown.fill(Qt::white);
    {
        QPainter p(&shown);
        paintObjectContent(p, o, QRectF(0, 0, 20, 10));
    }
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::blue)) << "on screen";
    EXPECT_EQ(shown.pixelColor(15, 5), QColor(Qt::blue));

    const QImage bitmap = QImage::fromData(svgAsPng(svg, 20, 10));
    ASSERT_EQ(bitmap.size(), QSize(20, 10));
    EXPECT_EQ(bitmap.pixelColor(5, 5), QColor(Qt::blue)) << "in the bitmap beside it";
}

} // namespace
} // namespace sheet::view
