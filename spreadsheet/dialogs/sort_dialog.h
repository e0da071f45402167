// The sort dialog: up to three keys, each ascending or descending, whether
// the first row (column) is a header, whether rows or columns are sorted,
// and whether case counts.
#pragma once

#include "dispatch/data_dialogs.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace sheet::dialogs {

class SortDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SortDialog(const dispatch::DataDialogs::SortRange& range, QWidget* parent = nullptr);
    // Key indices from the range's first column (row); "(none)" keys left out.
    SortOptions options() const;

    QComboBox* keyBox(int i) const { return keys_[std::size_t(i)]; }
    QCheckBox* descendingBox(int i) const { return descending_[std::size_t(i)]; }
    QCheckBox* headerBox() const { return header_; }
    QCheckBox* caseBox() const { return case_; }
    QRadioButton* columnsButton() const { return columns_; }

private:
    void fillKeys();

    dispatch::DataDialogs::SortRange range_;
    std::array<QComboBox*, 3> keys_{};
    std::array<QCheckBox*, 3> descending_{};
    QCheckBox* header_;
    QCheckBox* case_;
    QRadioButton* rows_;
    QRadioButton* columns_;
};

} // namespace sheet::dialogs
