// The sheets of a workbook and their shared texts, as formulas read them.
#include "model/book_store.h"

namespace sheet {

int BookStore::sheetCount() const { return int(sheets_.size()); }

const Sheet& BookStore::sheet(int index) const
{
    checkSheet(index);
    return *sheets_[index];
}

std::optional<int> BookStore::sheetIndex(QStringView name) const
{
    for (int i = 0; i < sheetCount(); ++i)
        if (sheets_[i]->name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

void BookStore::checkSheet(int index) const
{
    if (index < 0 || index >= sheetCount())
        throw EngineError(QStringLiteral("There is no sheet number %1").arg(index + 1));
}

std::function<QString(int)> BookStore::sheetNamer() const
{
    return [this](int s) { return s >= 0 && s < sheetCount() ? sheets_[s]->name() : QStringLiteral("#REF"); };
}

} // namespace sheet
