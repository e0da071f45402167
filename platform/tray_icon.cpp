#include "platform/tray_icon.h"

#include <QSystemTrayIcon>

namespace platform {

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

void TrayIcon::setIcon(const QIcon& icon)
{
    icon_ = icon;
    if (tray_)
        tray_->setIcon(icon);
}

void TrayIcon::setHint(const QString& hint)
{
    hint_ = hint;
    if (tray_)
        tray_->setToolTip(hint);
}

void TrayIcon::show()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!tray_) {
        tray_ = new QSystemTrayIcon(icon_, this);
        tray_->setToolTip(hint_);
    }
    tray_->show();
}

bool TrayIcon::isShown() const { return tray_ && tray_->isVisible(); }

} // namespace platform
