// The font dialog's layout and its record.
#include "dialogs/font_dialog.h"

#include "dialogs/color_button.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace sheet::dialogs {

FontDialog::FontDialog(const QString& title, QWidget* parent)
    : QDialog(parent), family_(new QFontComboBox(this)), size_(new QDoubleSpinBox(this)),
      bold_(new QCheckBox(tr("&Bold"), this)), italic_(new QCheckBox(tr("&Italic"), this)),
      underline_(new QCheckBox(tr("&Underline"), this)), strikeOut_(new QCheckBox(tr("&Strikeout"), this)),
      color_(new ColorButton(tr("&Colour..."), this)), sample_(new QLabel(tr("AaBbYyZz 123"), this))
{
    setWindowTitle(title);
    family_->setEditable(true);
    size_->setRange(1, 500); // as SetCellFont takes them
    size_->setDecimals(1);
    size_->setSingleStep(0.5);
    sample_->setMinimumSize(240, 60);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout;
    form->addRow(tr("&Font:"), family_);
    form->addRow(tr("Si&ze:"), size_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QWidget* w :
         {static_cast<QWidget*>(bold_), static_cast<QWidget*>(italic_), static_cast<QWidget*>(underline_),
          static_cast<QWidget*>(strikeOut_), static_cast<QWidget*>(color_), static_cast<QWidget*>(sample_)})
        layout->addWidget(w);
    layout->addWidget(buttons);
    connect(family_, &QFontComboBox::currentTextChanged, this, &FontDialog::updateSample);
    connect(size_, &QDoubleSpinBox::valueChanged, this, &FontDialog::updateSample);
    for (QCheckBox* c : {bold_, italic_, underline_, strikeOut_})
        connect(c, &QCheckBox::toggled, this, &FontDialog::updateSample);
    connect(color_, &ColorButton::colorChanged, this, &FontDialog::updateSample);
}

void FontDialog::setFont(const CellFont& font)
{
    kept_ = font;
    family_->setEditText(font.name);
    family_->setCurrentText(font.name);
    size_->setValue(font.twips / 20.0);
    bold_->setChecked(font.bold);
    italic_->setChecked(font.italic);
    underline_->setChecked(font.underline);
    strikeOut_->setChecked(font.strikeOut);
    color_->setColor(font.color);
    updateSample();
}

CellFont FontDialog::cellFont() const
{
    CellFont f = kept_;
    const QString name = family_->currentText().trimmed();
    if (!name.isEmpty())
        f.name = name;
    f.twips = std::int16_t(qRound(size_->value() * 20));
    f.bold = bold_->isChecked();
    f.italic = italic_->isChecked();
    f.underline = underline_->isChecked();
    f.strikeOut = strikeOut_->isChecked();
    f.color = color_->color();
    return f;
}

void FontDialog::updateSample()
{
    const CellFont f = cellFont();
    QFont q(f.name);
    q.setPointSizeF(std::min(f.twips / 20.0, 36.0));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeOut);
    sample_->setFont(q);
    QPalette pal = sample_->palette();
    pal.setColor(QPalette::WindowText, toQColor(f.color));
    sample_->setPalette(pal);
}

} // namespace sheet::dialogs
