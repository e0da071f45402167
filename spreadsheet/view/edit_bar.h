// The edit bar above the grid: the active cell's reference, which also
// takes a cell or a block to go to, and its content as the user edits it (the
// formula with "=" for a formula cell), and a mark while a calculation is
// pending.
#pragma once

#include <QLineEdit>
#include <QWidget>

class QLabel;

namespace sheet::view {

class EditBar : public QWidget
{
    Q_OBJECT

public:
    explicit EditBar(QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return name_; }
    QLineEdit* contentEdit() const { return content_; }
    void display(const QString& reference, const QString& content);
    // "Calculate" at the bar's end while a workbook that calculates by hand
    // has formulas waiting for F9.
    void showCalculationPending(bool pending);
    QLabel* pendingLabel() const { return pending_; }

private:
    QLineEdit* name_;
    QLineEdit* content_;
    QLabel* pending_;
};

} // namespace sheet::view
