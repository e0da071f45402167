// The edit bar above the grid: the active cell's reference, which also
// takes a cell or a block to go to, and its content as the user edits it (the
// formula with "=" for a formula cell).
#pragma once

#include <QLineEdit>
#include <QWidget>

namespace sheet::view {

class EditBar : public QWidget
{
    Q_OBJECT

public:
    explicit EditBar(QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return name_; }
    QLineEdit* contentEdit() const { return content_; }
    void display(const QString& reference, const QString& content);

private:
    QLineEdit* name_;
    QLineEdit* content_;
};

} // namespace sheet::view
