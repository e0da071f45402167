// The Edit commands through the real window on the recording control: one
// call each, the clear kinds by sender, and the paste step that turns a
// bitmap on the clipboard into an SVG picture alone (and the cases where
// it does not).
#include "format_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

TEST_F(FormatTest, EditCommandsAreOneCallEachAndClearPassesItsKind)
{
    const struct
    {
        const char* command;
        const char* call;
    } cases[] = {
        {"Cut1", "call CutToClipboard"},
        {"ToolButton8", "call CutToClipboard"},
        {"Cut2", "call CutToClipboard"},
        {"Copy1", "call CopyToClipboard"},
        {"ToolButton15", "call CopyToClipboard"},
        {"Copy2", "call CopyToClipboard"},
        {"btnPasteValues", "call PasteValuesOnly"},
        {"PasteValues1", "call PasteValuesOnly"},
        {"ClearCell1", "call ClearSelection(Smallint 1)"},
        {"N3", "call ClearSelection(Smallint 1)"},
        {"Clear1", "call ClearSelection(Smallint 0)"},
    };
    for (const auto& c : cases) {
        start();
        trigger(c.command);
        EXPECT_EQ(calls(), QStringList{QString::fromLatin1(c.call)}) << c.command;
    }
    EXPECT_EQ(form->action(QStringLiteral("Cut1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    EXPECT_EQ(form->action(QStringLiteral("ClearCell1"))->statusTip(), "Clear Cell(s) - Does not Delete the Cell(s).");
}

TEST_F(FormatTest, PasteTurnsABitmapIntoAnSvgPictureAlone)
{
    QImage bitmap(7, 3, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    const struct
    {
        const char* command;
        bool withTable;
        bool converts;
    } cases[] = {{"Paste1", false, true},
                 {"ToolButton17", false, true},
                 {"Paste2", true, false},
                 {"btnPasteValues", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        start();
        auto* mime = new QMimeData;
        mime->setImageData(bitmap);
        mime->setText(QStringLiteral("text too"));
        if (c.withTable) // cells copied from a spreadsheet, with their picture
            mime->setHtml(QStringLiteral("<table><tr><td>1</td></tr></table>"));
        QGuiApplication::clipboard()->setMimeData(mime);
        trigger(c.command);
        const QMimeData* now = QGuiApplication::clipboard()->mimeData();
        if (c.converts) {
            EXPECT_EQ(now->formats(), QStringList{"image/svg+xml"});
            const QByteArray svg = now->data(QStringLiteral("image/svg+xml"));
            EXPECT_TRUE(svg.contains("width=\"7") && svg.contains("<image")) << svg.left(400).toStdString();
            EXPECT_EQ(calls(), QStringList{"call PasteFromClipboard"});
            trigger(c.command); // the second paste finds the picture and converts nothing
            EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/svg+xml")), svg);
        } else {
            EXPECT_TRUE(now->hasImage());
            EXPECT_TRUE(now->hasText());
        }
    }
}

} // namespace
