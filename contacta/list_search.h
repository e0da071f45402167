// The contact list with type-to-find: the letters typed in quick succession
// select the first line that begins with them, in the list's own collation
// (ignoring case). The same letter typed again steps on to the next line that
// begins with it, as a sorted list box does.
#pragma once

#include <QElapsedTimer>
#include <QListWidget>

namespace contacta {

class TypeToFindList : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

    void keyboardSearch(const QString& search) override;

private:
    QString typed_;
    QElapsedTimer sinceKey_;
};

} // namespace contacta
