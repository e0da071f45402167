// The Print Setup dialog.
#include "dialogs/print_setup_dialog.h"

#include "platform/printer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sheet::dialogs {

const std::vector<std::pair<std::int16_t, QString>>& PrintSetupDialog::papers()
{
    static const std::vector<std::pair<std::int16_t, QString>> list = {
        {platform::DMPAPER_A4, QStringLiteral("A4 (210 × 297 mm)")},
        {platform::DMPAPER_LETTER, QStringLiteral("Letter (8.5 × 11 in)")},
        {platform::DMPAPER_LEGAL, QStringLiteral("Legal (8.5 × 14 in)")},
        {platform::DMPAPER_A3, QStringLiteral("A3 (297 × 420 mm)")},
        {platform::DMPAPER_A5, QStringLiteral("A5 (148 × 210 mm)")},
    };
    return list;
}

PrintSetupDialog::PrintSetupDialog(const PrintSetupChoice& start, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Print Setup"));
    setObjectName(QStringLiteral("PrintSetupDialog"));
    printer_ = new QComboBox;
    printer_->setObjectName(QStringLiteral("printer"));
    printer_->addItems(platform::Printer().printers());
    printer_->setCurrentIndex(start.printerIndex);
    paper_ = new QComboBox;
    paper_->setObjectName(QStringLiteral("paper"));
    for (const auto& [code, name] : papers()) {
        paper_->addItem(name, int(code));
        if (code == start.paperSize)
            paper_->setCurrentIndex(paper_->count() - 1);
    }
    portrait_ = new QRadioButton(tr("&Portrait"));
    portrait_->setObjectName(QStringLiteral("portrait"));
    landscape_ = new QRadioButton(tr("&Landscape"));
    landscape_->setObjectName(QStringLiteral("landscape"));
    (start.landscape ? landscape_ : portrait_)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait_);
    orientation->addWidget(landscape_);
    auto* form = new QFormLayout;
    form->addRow(tr("P&rinter:"), printer_);
    form->addRow(tr("P&aper:"), paper_);
    form->addRow(tr("Orientation:"), orientation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

PrintSetupChoice PrintSetupDialog::choice() const
{
    PrintSetupChoice c;
    c.printerIndex = printer_->currentIndex();
    c.paperSize = std::int16_t(paper_->currentData().toInt());
    c.landscape = landscape_->isChecked();
    return c;
}

} // namespace sheet::dialogs
