// The pattern dialog: a fill pattern (none, solid, hatches and dots) with
// its foreground and background colours, and a sample of the fill.
#pragma once

#include "model/cell_style.h"

#include <QDialog>

class QComboBox;
class QLabel;

namespace sheet::dialogs {

class ColorButton;

class PatternDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PatternDialog(QWidget* parent = nullptr);
    void setFill(const CellFill& fill);
    CellFill fill() const;

    QComboBox* patternBox() const { return pattern_; }
    ColorButton* foregroundButton() const { return foreground_; }

private:
    void updateSample();

    QComboBox* pattern_;
    ColorButton *foreground_, *background_;
    QLabel* sample_;
};

} // namespace sheet::dialogs
