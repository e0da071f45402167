// The control's Print Setup dialog: which printer of the printer object
// prints, on which paper and in which orientation. On OK the chosen printer
// becomes current; the caller takes the paper and orientation.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class QComboBox;
class QRadioButton;

namespace sheet::dialogs {

struct PrintSetupChoice
{
    int printerIndex = 0;
    std::int16_t paperSize = 9;
    bool landscape = false;
};

class PrintSetupDialog : public QDialog
{
    Q_OBJECT
public:
    PrintSetupDialog(const PrintSetupChoice& start, QWidget* parent = nullptr);
    PrintSetupChoice choice() const;

    // The papers offered, as device-mode codes with their names.
    static const std::vector<std::pair<std::int16_t, QString>>& papers();

private:
    QComboBox* printer_ = nullptr;
    QComboBox* paper_ = nullptr;
    QRadioButton *portrait_ = nullptr, *landscape_ = nullptr;
};

} // namespace sheet::dialogs
