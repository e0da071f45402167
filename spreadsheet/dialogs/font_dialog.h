// The font dialog: family, size in points (halves allowed), bold, italic,
// underline, strike-out and colour, with a sample. The record's outline
// and shadow flags pass through unchanged.
#pragma once

#include "model/cell_style.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;

namespace sheet::dialogs {

class ColorButton;

class FontDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FontDialog(const QString& title, QWidget* parent = nullptr);
    void setFont(const CellFont& font);
    CellFont cellFont() const;

    QFontComboBox* familyBox() const { return family_; }
    QDoubleSpinBox* sizeBox() const { return size_; }
    QCheckBox* boldBox() const { return bold_; }

private:
    void updateSample();

    QFontComboBox* family_;
    QDoubleSpinBox* size_;
    QCheckBox *bold_, *italic_, *underline_, *strikeOut_;
    ColorButton* color_;
    QLabel* sample_;
    CellFont kept_;
};

} // namespace sheet::dialogs
