// Notifications as a tray icon's message, which Windows shows as a notification of its own.
#include "notices/desktop_notice.h"

#include "program_info/app_info.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

class TrayNotice final : public DesktopNotice {
    Q_OBJECT
public:
    TrayNotice(QWidget* window, QObject* parent)
        : DesktopNotice(parent), window_(window), tray_(new QSystemTrayIcon(this))
    {
        tray_->setToolTip(APP_NAME);
        // Clicking the message brings the window forward, where the changes are.
        connect(tray_, &QSystemTrayIcon::messageClicked, this, [this] {
            if (window_->isMinimized())
                window_->showNormal();
            window_->raise();
            window_->activateWindow();
        });
    }

    void show(const QString& title, const QString& body) override
    {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return;
        // A message needs a visible icon; the window's, or a plain one when it has none.
        const QIcon icon = window_->windowIcon();
        tray_->setIcon(icon.isNull() ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon)
                                     : icon);
        tray_->show();
        // A newer message from the same icon takes the place of the one before.
        tray_->showMessage(title, body, QSystemTrayIcon::Information);
    }

private:
    QWidget* window_;
    QSystemTrayIcon* tray_;
};

} // namespace

DesktopNotice* make_desktop_notice(QWidget* window, QObject* parent)
{
    return new TrayNotice(window, parent);
}

#include "desktop_notice_win.moc"
