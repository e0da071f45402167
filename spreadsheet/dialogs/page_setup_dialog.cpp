// The Page Setup dialog's layout and its reading back.
#include "dialogs/page_setup_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sheet::dialogs {
namespace {

QDoubleSpinBox* marginBox(const char* name)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(0, kMaxMarginInches);
    box->setDecimals(2);
    box->setSingleStep(0.05);
    box->setSuffix(QStringLiteral(" in"));
    return box;
}

QSpinBox* countBox(const char* name, int low, int high)
{
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    return box;
}

QCheckBox* checkBox(const QString& text, const char* name)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

PageSetupDialog::PageSetupDialog(const PageSetupChoice& start, QWidget* parent) : QDialog(parent), start_(start)
{
    setWindowTitle(tr("Page Setup"));
    setObjectName(QStringLiteral("PageSetupDialog"));
    auto* grid = new QGridLayout;
    grid->addWidget(orientationGroup(), 0, 0);
    grid->addWidget(scalingGroup(), 0, 1);
    grid->addWidget(marginsGroup(), 1, 0);
    grid->addWidget(printGroup(), 1, 1);
    grid->addWidget(headerFooterGroup(), 2, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    load(start);
}

QWidget* PageSetupDialog::orientationGroup()
{
    auto* group = new QGroupBox(tr("Orientation"));
    portrait_ = new QRadioButton(tr("&Portrait"));
    portrait_->setObjectName(QStringLiteral("portrait"));
    landscape_ = new QRadioButton(tr("&Landscape"));
    landscape_->setObjectName(QStringLiteral("landscape"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(portrait_);
    layout->addWidget(landscape_);
    return group;
}

QWidget* PageSetupDialog::scalingGroup()
{
    auto* group = new QGroupBox(tr("Scaling"));
    adjust_ = new QRadioButton(tr("&Adjust to"));
    adjust_->setObjectName(QStringLiteral("adjust"));
    fit_ = new QRadioButton(tr("&Fit to"));
    fit_->setObjectName(QStringLiteral("fit"));
    scale_ = countBox("scale", kMinPrintScale, kMaxPrintScale);
    scale_->setSuffix(QStringLiteral(" %"));
    wide_ = countBox("pagesWide", 0, kMaxFitPages);
    tall_ = countBox("pagesTall", 0, kMaxFitPages);
    wide_->setSpecialValueText(tr("any"));
    tall_->setSpecialValueText(tr("any"));
    auto* layout = new QGridLayout(group);
    layout->addWidget(adjust_, 0, 0);
    layout->addWidget(scale_, 0, 1);
    layout->addWidget(fit_, 1, 0);
    layout->addWidget(wide_, 1, 1);
    layout->addWidget(new QLabel(tr("pages wide by")), 1, 2);
    layout->addWidget(tall_, 1, 3);
    layout->addWidget(new QLabel(tr("tall")), 1, 4);
    return group;
}

QWidget* PageSetupDialog::marginsGroup()
{
    auto* group = new QGroupBox(tr("Margins"));
    left_ = marginBox("leftMargin");
    right_ = marginBox("rightMargin");
    top_ = marginBox("topMargin");
    bottom_ = marginBox("bottomMargin");
    headerMargin_ = marginBox("headerMargin");
    footerMargin_ = marginBox("footerMargin");
    centerAcross_ = checkBox(tr("Centre &horizontally"), "centerAcross");
    centerDown_ = checkBox(tr("Centre &vertically"), "centerDown");
    auto* form = new QFormLayout(group);
    form->addRow(tr("&Top:"), top_);
    form->addRow(tr("&Bottom:"), bottom_);
    form->addRow(tr("L&eft:"), left_);
    form->addRow(tr("&Right:"), right_);
    form->addRow(tr("Hea&der:"), headerMargin_);
    form->addRow(tr("F&ooter:"), footerMargin_);
    form->addRow(centerAcross_);
    form->addRow(centerDown_);
    return group;
}

QWidget* PageSetupDialog::printGroup()
{
    auto* group = new QGroupBox(tr("Print"));
    rowHeadings_ = checkBox(tr("Ro&w headings"), "rowHeadings");
    colHeadings_ = checkBox(tr("Colu&mn headings"), "colHeadings");
    gridLines_ = checkBox(tr("&Grid lines"), "gridLines");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(rowHeadings_);
    layout->addWidget(colHeadings_);
    layout->addWidget(gridLines_);
    layout->addStretch();
    return group;
}

QWidget* PageSetupDialog::headerFooterGroup()
{
    auto* group = new QGroupBox(tr("Header and footer"));
    header_ = new QLineEdit;
    header_->setObjectName(QStringLiteral("header"));
    footer_ = new QLineEdit;
    footer_->setObjectName(QStringLiteral("footer"));
    auto* form = new QFormLayout(group);
    form->addRow(tr("He&ader:"), header_);
    form->addRow(tr("Foo&ter:"), footer_);
    form->addRow(new QLabel(tr("&&P page, &&N pages, &&D date, &&T time, &&F workbook, &&A sheet; "
                               "&&L, &&C, &&R left, centre, right")));
    return group;
}

void PageSetupDialog::load(const PageSetupChoice& c)
{
    const PageSetup& s = c.setup;
    (s.landscape ? landscape_ : portrait_)->setChecked(true);
    (s.fitToPages ? fit_ : adjust_)->setChecked(true);
    scale_->setValue(s.scale);
    wide_->setValue(s.fitWide);
    tall_->setValue(s.fitTall);
    left_->setValue(s.leftMargin);
    right_->setValue(s.rightMargin);
    top_->setValue(s.topMargin);
    bottom_->setValue(s.bottomMargin);
    headerMargin_->setValue(s.headerMargin);
    footerMargin_->setValue(s.footerMargin);
    centerAcross_->setChecked(s.centerHorizontally);
    centerDown_->setChecked(s.centerVertically);
    rowHeadings_->setChecked(s.printRowHeading);
    colHeadings_->setChecked(s.printColHeading);
    gridLines_->setChecked(s.printGridLines);
    header_->setText(c.header);
    footer_->setText(c.footer);
}

PageSetupChoice PageSetupDialog::choice() const
{
    PageSetupChoice c = start_;
    PageSetup& s = c.setup;
    s.landscape = landscape_->isChecked();
    s.fitToPages = fit_->isChecked();
    s.scale = scale_->value();
    s.fitWide = wide_->value();
    s.fitTall = tall_->value();
    s.leftMargin = left_->value();
    s.rightMargin = right_->value();
    s.topMargin = top_->value();
    s.bottomMargin = bottom_->value();
    s.headerMargin = headerMargin_->value();
    s.footerMargin = footerMargin_->value();
    s.centerHorizontally = centerAcross_->isChecked();
    s.centerVertically = centerDown_->isChecked();
    s.printRowHeading = rowHeadings_->isChecked();
    s.printColHeading = colHeadings_->isChecked();
    s.printGridLines = gridLines_->isChecked();
    c.header = header_->text();
    c.footer = footer_->text();
    return c;
}

} // namespace sheet::dialogs
