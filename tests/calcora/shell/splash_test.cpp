// The splash window: its fixed layout and the wait that only its timer ends.
#include "calcora/shell/splash_form.h"
#include "platform/fonts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(Splash, LaysOutItsTextsAndLogo)
{
    platform::installFontSubstitutes();
    TForm2 splash;
    EXPECT_EQ(splash.size(), QSize(323, 176));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.Label1->text(), QStringLiteral("Velmora\u00ae Personal"));
    // Whatever face stands in for the suite's, the name is shown whole.
    for (const QLabel* l : {splash.Label1, splash.Label2, splash.Label3})
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
    EXPECT_EQ(splash.Label2->text(), QStringLiteral("Presents:"));
    EXPECT_EQ(splash.Label3->text(), QStringLiteral("Calcora One"));
    EXPECT_EQ(splash.Image1->geometry(), QRect(104, 46, 121, 61));
    EXPECT_FALSE(splash.Image1->pixmap().isNull());
    EXPECT_EQ(splash.Image1->pixmap().size(), QSize(121, 61));
}

TEST(Splash, WaitEndsAtTheTimersFirstTick)
{
    TForm2 splash;
    EXPECT_TRUE(splash.Timer1->isActive());
    EXPECT_EQ(splash.Timer1->interval(), 1000);
    splash.show();
    splash.waitForTimer();
    EXPECT_FALSE(splash.Timer1->isActive());
}

} // namespace
