// The border dialog: which borders to draw (the outline of the selection,
// and the left, right, top and bottom of every cell), the line style and
// its colour. Sides left unticked keep the borders they have; the style
// "None" with a side ticked removes that border.
#pragma once

#include "dispatch/format_dialogs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace sheet::dialogs {

class ColorButton;

class BorderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BorderDialog(QWidget* parent = nullptr);
    // Opens on the active cell's borders: its first drawn side gives the
    // style and colour.
    void setBorders(const std::array<CellBorder, 4>& current);
    dispatch::BorderChoice choice() const;

    QCheckBox* outlineBox() const { return outline_; }
    QCheckBox* sideBox(int side) const { return sides_[std::size_t(side)]; }
    QComboBox* lineBox() const { return line_; }

private:
    QCheckBox* outline_;
    std::array<QCheckBox*, 4> sides_{};
    QComboBox* line_;
    ColorButton* color_;
};

} // namespace sheet::dialogs
