// The icon in the desktop's notification area, shown for as long as the
// program runs. Desktops without a notification area simply show none.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace platform {

class TrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    void setIcon(const QIcon& icon);
    void setHint(const QString& hint);
    const QString& hint() const { return hint_; }
    // Shows the icon where the desktop has a notification area.
    void show();
    bool isShown() const;

private:
    QSystemTrayIcon* tray_ = nullptr;
    QIcon icon_;
    QString hint_;
};

} // namespace platform
