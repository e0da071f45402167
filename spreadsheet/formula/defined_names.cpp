// The defined-name table (defined_names.h).
#include "formula/defined_names.h"

#include "formula/engine.h"

#include <algorithm>

namespace sheet {

namespace {

QString key(QStringView name) { return name.toString().toUpper(); }

} // namespace

const NameEntry* NameTable::find(QStringView name, int scope) const
{
    const auto it = entries_.constFind(key(name));
    if (it == entries_.cend())
        return nullptr;
    for (const NameEntry& e : *it)
        if (e.scope == scope)
            return &e;
    return nullptr;
}

const NameEntry* NameTable::lookup(QStringView name, int sheet) const
{
    const auto it = entries_.constFind(key(name));
    if (it == entries_.cend())
        return nullptr;
    const NameEntry* global = nullptr;
    for (const NameEntry& e : *it) {
        if (e.scope == sheet)
            return &e;
        if (e.scope == kWorkbookScope)
            global = &e;
    }
    return global;
}

void NameTable::set(NameEntry entry)
{
    auto& list = entries_[key(entry.name)];
    for (NameEntry& e : list)
        if (e.scope == entry.scope) {
            e = std::move(entry);
            return;
        }
    list.push_back(std::move(entry));
}

bool NameTable::remove(QStringView name, int scope)
{
    const auto it = entries_.find(key(name));
    if (it == entries_.end())
        return false;
    auto& list = *it;
    const auto gone = std::remove_if(list.begin(), list.end(), [&](const NameEntry& e) { return e.scope == scope; });
    const bool removed = gone != list.end();
    list.erase(gone, list.end());
    if (list.empty())
        entries_.erase(it);
    return removed;
}

std::vector<const NameEntry*> NameTable::sorted() const
{
    std::vector<const NameEntry*> out;
    for (const auto& list : entries_)
        for (const NameEntry& e : list)
            out.push_back(&e);
    std::sort(out.begin(), out.end(), [](const NameEntry* a, const NameEntry* b) {
        if (a->scope != b->scope)
            return a->scope < b->scope;
        return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

void NameTable::applyStructure(const StructureEdit& e)
{
    using K = StructureEdit::Kind;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& list = *it;
        for (auto entry = list.begin(); entry != list.end();) {
            int& s = entry->scope;
            if (e.kind == K::DeleteSheets && s >= e.at && s < e.at + e.count) {
                entry = list.erase(entry);
                continue;
            }
            if (e.kind == K::InsertSheets && s >= e.at)
                s += e.count;
            else if (e.kind == K::DeleteSheets && s >= e.at + e.count)
                s -= e.count;
            if (FormulaPtr code = adjustReferences(*entry->code, e, 0, 0, 0, 0))
                entry->code = std::move(code);
            ++entry;
        }
        it = list.empty() ? entries_.erase(it) : std::next(it);
    }
}

} // namespace sheet
