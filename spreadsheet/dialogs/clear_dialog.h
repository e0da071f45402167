// The control's question of what to clear from the selection: everything,
// only the formats, or only the contents.
#pragma once

#include <QDialog>

class QButtonGroup;

namespace sheet::dialogs {

enum class ClearWhat
{
    All = 0,
    Formats = 1,
    Contents = 2
};

class ClearDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ClearDialog(QWidget* parent = nullptr);
    ClearWhat choice() const;
    void setChoice(ClearWhat what);

private:
    QButtonGroup* group_;
};

} // namespace sheet::dialogs
