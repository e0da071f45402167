// The workbook's shared pool of cell texts. A text is stored once however
// many cells hold it, and cells carry its 32-bit id. Ids stay valid for the
// life of the pool (texts are not reclaimed until the workbook is reset).
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace sheet {

class StringPool
{
public:
    std::uint32_t intern(const QString& text);
    const QString& text(std::uint32_t id) const { return texts_[id]; }
    std::size_t size() const { return texts_.size(); }
    void clear();

private:
    std::vector<QString> texts_;
    QHash<QString, std::uint32_t> ids_; // id + 1
};

} // namespace sheet
