// The sort dialog (sort_dialog.h).
#include "dialogs/sort_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sheet::dialogs {

SortDialog::SortDialog(const dispatch::DataDialogs::SortRange& range, QWidget* parent) : QDialog(parent), range_(range)
{
    setWindowTitle(QStringLiteral("Sort"));
    auto* layout = new QVBoxLayout(this);
    auto* keysBox = new QGroupBox(QStringLiteral("Sort by"), this);
    auto* grid = new QGridLayout(keysBox);
    const QString captions[] = {QStringLiteral("&First key:"), QStringLiteral("&Second key:"),
                                QStringLiteral("&Third key:")};
    for (int i = 0; i < 3; ++i) {
        keys_[std::size_t(i)] = new QComboBox(keysBox);
        descending_[std::size_t(i)] = new QCheckBox(QStringLiteral("Descending"), keysBox);
        auto* label = new QLabel(captions[i], keysBox);
        label->setBuddy(keys_[std::size_t(i)]);
        grid->addWidget(label, i, 0);
        grid->addWidget(keys_[std::size_t(i)], i, 1);
        grid->addWidget(descending_[std::size_t(i)], i, 2);
    }
    layout->addWidget(keysBox);
    auto* optionsBox = new QGroupBox(QStringLiteral("Options"), this);
    auto* options = new QVBoxLayout(optionsBox);
    rows_ = new QRadioButton(QStringLiteral("Sort &rows (top to bottom)"), optionsBox);
    columns_ = new QRadioButton(QStringLiteral("Sort &columns (left to right)"), optionsBox);
    header_ = new QCheckBox(QStringLiteral("The range has a &header"), optionsBox);
    case_ = new QCheckBox(QStringLiteral("Case s&ensitive"), optionsBox);
    for (QWidget* w : {static_cast<QWidget*>(rows_), static_cast<QWidget*>(columns_), static_cast<QWidget*>(header_),
                       static_cast<QWidget*>(case_)})
        options->addWidget(w);
    rows_->setChecked(true);
    layout->addWidget(optionsBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(columns_, &QRadioButton::toggled, this, [this] { fillKeys(); });
    connect(header_, &QCheckBox::toggled, this, [this] { fillKeys(); });
    fillKeys();
}

// Rows sort by columns and columns by rows; the header's line is no key.
void SortDialog::fillKeys()
{
    const QStringList& labels = columns_->isChecked() ? range_.rowLabels : range_.columnLabels;
    for (int i = 0; i < 3; ++i) {
        QComboBox* box = keys_[std::size_t(i)];
        box->clear();
        if (i > 0)
            box->addItem(QStringLiteral("(none)"), -1);
        for (int k = 0; k < labels.size(); ++k)
            box->addItem(labels[k], k);
        box->setCurrentIndex(0);
    }
}

SortOptions SortDialog::options() const
{
    SortOptions o;
    o.byColumns = columns_->isChecked();
    o.header = header_->isChecked();
    o.caseSensitive = case_->isChecked();
    for (int i = 0; i < 3; ++i) {
        const int index = keys_[std::size_t(i)]->currentData().toInt();
        if (index >= 0)
            o.keys.push_back({index, descending_[std::size_t(i)]->isChecked()});
    }
    return o;
}

} // namespace sheet::dialogs
