// The alignment dialog: horizontal placement (general, left, centre,
// right, fill, justify, centre across the selection), vertical placement
// and word wrap. The orientation of the record passes through unchanged.
#pragma once

#include "model/cell_style.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;

namespace sheet::dialogs {

class AlignmentDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AlignmentDialog(QWidget* parent = nullptr);
    void setAlignment(const CellAlignment& a);
    CellAlignment alignment() const;

    QButtonGroup* horizontalGroup() const { return horizontal_; }
    QButtonGroup* verticalGroup() const { return vertical_; }
    QCheckBox* wrapBox() const { return wrap_; }

private:
    QButtonGroup* horizontal_;
    QButtonGroup* vertical_;
    QCheckBox* wrap_;
    std::int16_t orientation_ = 0;
};

} // namespace sheet::dialogs
