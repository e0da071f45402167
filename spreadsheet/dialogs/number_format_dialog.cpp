// The number format dialog's list, code line and live sample.
#include "dialogs/number_format_dialog.h"

#include "dialogs/color_button.h"
#include "model/number_format.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace sheet::dialogs {

NumberFormatDialog::NumberFormatDialog(const QStringList& formats, const QString& current, std::optional<double> sample,
                                       QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)), code_(new QLineEdit(this)), sample_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)), value_(sample)
{
    setWindowTitle(tr("Number Format"));
    list_->addItems(formats);
    code_->setMaxLength(int(NumberFormat::kMaxCodeLength));
    code_->setText(current);
    const auto found = list_->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        list_->setCurrentItem(found.front());
    sample_->setMinimumHeight(28);
    sample_->setFrameShape(QFrame::StyledPanel);
    connect(list_, &QListWidget::currentTextChanged, code_, &QLineEdit::setText);
    connect(code_, &QLineEdit::textChanged, this, &NumberFormatDialog::updateSample);
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] {
        if (canAccept())
            accept();
    });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // A label shows its & as an underline only when it has a buddy to
    // take the focus; without one it shows the & itself.
    auto* listLabel = new QLabel(tr("&Formats:"), this);
    listLabel->setBuddy(list_);
    layout->addWidget(listLabel);
    layout->addWidget(list_);
    auto* codeLabel = new QLabel(tr("&Code:"), this);
    codeLabel->setBuddy(code_);
    layout->addWidget(codeLabel);
    layout->addWidget(code_);
    layout->addWidget(new QLabel(tr("Sample:"), this));
    layout->addWidget(sample_);
    layout->addWidget(buttons_);
    updateSample();
}

QString NumberFormatDialog::code() const { return code_->text(); }

bool NumberFormatDialog::canAccept() const { return NumberFormat(code_->text()).isValid(); }

void NumberFormatDialog::updateSample()
{
    const NumberFormat f(code_->text());
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(f.isValid());
    QPalette pal = sample_->palette();
    pal.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    if (!f.isValid()) {
        sample_->setText(f.error());
    } else if (!value_) {
        sample_->setText(QString());
    } else {
        const FormattedValue v = f.format(*value_);
        sample_->setText(v.overflow ? QStringLiteral("########") : v.text);
        if (v.color)
            pal.setColor(QPalette::WindowText, toQColor(*v.color));
    }
    sample_->setPalette(pal);
}

} // namespace sheet::dialogs
