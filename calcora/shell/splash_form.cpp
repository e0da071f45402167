// The splash window's layout and its one-second wait.
#include "calcora/shell/splash_form.h"

#include "platform/fonts.h"
#include "platform/widgets/container.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Velmora Personal"));
    setFixedSize(323, 176);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Container1 = new platform::TContainer(this);
    Container1->setGeometry(0, 0, 323, 176);
    Container1->setBackground(Qt::white);
    Container1->setBorder(Qt::black, 1);

    auto label = [this](const QString& text, const QRect& place, const QFont& font, const QColor& color) {
        auto* l = new QLabel(text, Container1);
        l->setGeometry(place);
        l->setFont(font);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, color);
        l->setPalette(pal);
        return l;
    };
    const QColor windowText = palette().color(QPalette::WindowText);
    // The extended face stands in by a wider one: it is made smaller until
    // the name fits the label whole.
    const QString suite = QStringLiteral("Velmora\u00ae Personal");
    const QRect suitePlace(7, 7, 209, 30);
    Label1 = label(suite, suitePlace,
                   platform::fittedFont(platform::pixelFont(QStringLiteral("MicrogrammaDBolExt"), 25, true), suite,
                                        suitePlace.width()),
                   windowText);
    Label2 = label(QStringLiteral("Presents:"), {7, 33, 54, 14}, platform::pixelFont(QStringLiteral("Arial"), 11, true),
                   windowText);
    Label3 = label(QStringLiteral("Calcora One"), {33, 111, 261, 40},
                   platform::pixelFont(QStringLiteral("Times New Roman"), 35, true), QColor(0, 0, 128));

    Image1 = new QLabel(Container1);
    const QPixmap logo(QStringLiteral(":/calcora/pictures/logo.jpg"));
    Image1->setPixmap(logo);
    Image1->setGeometry(104, 46, logo.isNull() ? 121 : logo.width(), logo.isNull() ? 61 : logo.height());

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    Timer1->start();
}

void TForm2::Timer1Timer() { Timer1->stop(); }

void TForm2::waitForTimer()
{
    while (Timer1->isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
