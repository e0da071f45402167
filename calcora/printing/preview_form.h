// TfrmPreview, the Quick Preview window: created once at start-up and shown
// modally from the main window. It carries its caption, size and font; the
// page measurement and paging fill it.
#pragma once

#include <QDialog>

class TfrmPreview : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPreview(QWidget* parent = nullptr);
};
