// Answers the next modal dialog of a widget test as a user would, once the
// dialog's own event loop runs. Answering sooner (some Qt code delivers
// posted events while a dialog is still being shown) would end the dialog
// before exec() has entered its loop, and exec() would then wait forever for
// an answer that was already given.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>

#include <functional>

namespace velmora::test {

// Calls answer with the first modal dialog of type D that is up and waiting
// in an event loop deeper than the one running now.
template <class D>
void answerNextModal(std::function<void(D*)> answer, int outerLoopLevel = QThread::currentThread()->loopLevel())
{
    QTimer::singleShot(1, qApp, [answer = std::move(answer), outerLoopLevel]() mutable {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || QThread::currentThread()->loopLevel() <= outerLoopLevel) {
            answerNextModal<D>(std::move(answer), outerLoopLevel);
            return;
        }
        answer(dialog);
    });
}

} // namespace velmora::test
