// TForm2, the splash window shown while Calcora One starts: borderless,
// white with a black line around it, the suite's name, "Calcora One" and the
// logo. Its timer's first tick, a second after the window was made, ends
// the start-up wait.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace platform {
class TContainer;
}

class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    platform::TContainer* Container1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Image1;
    QLabel* Label3;
    QTimer* Timer1;

    void Timer1Timer();
    // Lets window messages run until the timer has ticked, sleeping between
    // them rather than spinning.
    void waitForTimer();
};
