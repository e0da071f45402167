// The pattern dialog, its swatches drawn with the grid's brushes.
#include "dialogs/pattern_dialog.h"

#include "dialogs/color_button.h"
#include "view/pattern_brush.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace sheet::dialogs {

PatternDialog::PatternDialog(QWidget* parent)
    : QDialog(parent), pattern_(new QComboBox(this)), foreground_(new ColorButton(tr("&Foreground..."), this)),
      background_(new ColorButton(tr("&Background..."), this)), sample_(new QLabel(this))
{
    setWindowTitle(tr("Pattern"));
    for (int i = 0; i <= kLastPattern; ++i) {
        QPixmap swatch(32, 16);
        swatch.fill(Qt::white);
        QPainter p(&swatch);
        p.fillRect(swatch.rect(), QBrush(Qt::black, view::patternBrush(std::int16_t(i))));
        p.end();
        pattern_->addItem(QIcon(swatch), i == 0 ? tr("None") : i == 1 ? tr("Solid") : tr("Pattern %1").arg(i), i);
    }
    sample_->setMinimumSize(120, 40);
    auto* form = new QFormLayout;
    form->addRow(tr("&Pattern:"), pattern_);
    form->addRow(tr("Colours:"), foreground_);
    form->addRow(QString(), background_);
    form->addRow(tr("Sample:"), sample_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(pattern_, &QComboBox::currentIndexChanged, this, &PatternDialog::updateSample);
    connect(foreground_, &ColorButton::colorChanged, this, &PatternDialog::updateSample);
    connect(background_, &ColorButton::colorChanged, this, &PatternDialog::updateSample);
    setFill(CellFill{});
}

void PatternDialog::setFill(const CellFill& fill)
{
    pattern_->setCurrentIndex(fill.pattern >= 0 && fill.pattern <= kLastPattern ? fill.pattern : 0);
    foreground_->setColor(fill.foreground);
    background_->setColor(fill.background);
    updateSample();
}

CellFill PatternDialog::fill() const
{
    return CellFill{std::int16_t(pattern_->currentData().toInt()), foreground_->color(), background_->color()};
}

void PatternDialog::updateSample()
{
    const CellFill f = fill();
    QPixmap pix(sample_->minimumSize());
    pix.fill(f.pattern == kPatternNone ? Qt::white : toQColor(f.background));
    QPainter p(&pix);
    p.fillRect(pix.rect(), QBrush(toQColor(f.foreground), view::patternBrush(f.pattern)));
    p.end();
    sample_->setPixmap(pix);
}

} // namespace sheet::dialogs
