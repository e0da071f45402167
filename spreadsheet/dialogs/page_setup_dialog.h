// The control's Page Setup dialog: orientation, scale or fit to pages,
// margins in inches, centring, the header and footer texts, and what prints
// besides the cells (row and column headings, grid lines). It edits a copy
// and hands it back only on OK.
#pragma once

#include "model/page_setup.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace sheet::dialogs {

struct PageSetupChoice
{
    PageSetup setup;
    QString header, footer;
};

class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    PageSetupDialog(const PageSetupChoice& start, QWidget* parent = nullptr);
    PageSetupChoice choice() const;

private:
    QWidget* orientationGroup();
    QWidget* scalingGroup();
    QWidget* marginsGroup();
    QWidget* printGroup();
    QWidget* headerFooterGroup();
    void load(const PageSetupChoice& c);

    PageSetupChoice start_;
    QRadioButton *portrait_ = nullptr, *landscape_ = nullptr;
    QRadioButton *adjust_ = nullptr, *fit_ = nullptr;
    QSpinBox *scale_ = nullptr, *wide_ = nullptr, *tall_ = nullptr;
    QDoubleSpinBox *left_ = nullptr, *right_ = nullptr, *top_ = nullptr, *bottom_ = nullptr;
    QDoubleSpinBox *headerMargin_ = nullptr, *footerMargin_ = nullptr;
    QCheckBox *centerAcross_ = nullptr, *centerDown_ = nullptr;
    QCheckBox *rowHeadings_ = nullptr, *colHeadings_ = nullptr, *gridLines_ = nullptr;
    QLineEdit *header_ = nullptr, *footer_ = nullptr;
};

} // namespace sheet::dialogs
