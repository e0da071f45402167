// Type-to-find in the contact list.
#include "contacta/list_search.h"

#include "contacta/contact_text.h"

#include <QApplication>

namespace contacta {

void TypeToFindList::keyboardSearch(const QString& search)
{
    if (!sinceKey_.isValid() || sinceKey_.restart() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceKey_.start();
    typed_ += search;
    if (typed_.isEmpty() || count() == 0)
        return;

    const QCollator collator = listCollator();
    // "aaa" picks the third line that begins with "a".
    const bool oneLetterRepeated = typed_.count(typed_.front()) == typed_.size();
    const QString prefix = oneLetterRepeated ? typed_.left(1) : typed_;
    QList<int> rows;
    for (int row = 0; row < count(); ++row)
        if (startsWithCollated(collator, item(row)->text(), prefix))
            rows.append(row);
    if (rows.isEmpty())
        return;
    const qsizetype pick = oneLetterRepeated ? (typed_.size() - 1) % rows.size() : 0;
    setCurrentRow(rows[pick]);
    scrollToItem(currentItem());
}

} // namespace contacta
