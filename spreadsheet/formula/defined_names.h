// The workbook's defined names: each belongs to the whole workbook or to one
// sheet, and a name is looked up from a sheet by taking that sheet's own
// name first and the workbook's after it, as users of other spreadsheets
// expect. Names compare in any letter case and keep the case they were
// defined with. The table follows structure edits itself: the references of
// every name move with their cells, and a sheet's names move with the sheet
// or go with it when it is deleted.
#pragma once

#include "formula/formula.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <vector>

namespace sheet {

struct StructureEdit;

inline constexpr int kWorkbookScope = -1;

struct NameEntry
{
    QString name;               // letter case as defined
    int scope = kWorkbookScope; // the sheet it belongs to, or kWorkbookScope
    FormulaPtr code;            // read at row 0, column 0
};

class NameTable
{
public:
    // The entry of that scope only.
    const NameEntry* find(QStringView name, int scope) const;
    // What the name means on the sheet: its own name, else the workbook's.
    const NameEntry* lookup(QStringView name, int sheet) const;
    // Adds the entry or replaces the one of the same name and scope.
    void set(NameEntry entry);
    bool remove(QStringView name, int scope);
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.isEmpty(); }
    // Every entry, workbook names first, then by sheet, each group by name.
    std::vector<const NameEntry*> sorted() const;
    // Moves every name's references and scope for the edit; the names of
    // deleted sheets are dropped.
    void applyStructure(const StructureEdit& e);

private:
    // Upper-case name to its entries, one per scope.
    QHash<QString, std::vector<NameEntry>> entries_;
};

} // namespace sheet
