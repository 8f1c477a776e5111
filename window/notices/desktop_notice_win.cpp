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
        connect(tray_, &QSystemTrayIcon::messageClicked, this, [this] {
            showing_ = false;
            Q_EMIT clicked();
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
        showing_ = true;
    }

    void withdraw() override
    {
        if (!showing_ || !tray_->isVisible())
            return;
        showing_ = false;
        // The tray takes a message without text as the removal of the one on show; the icon
        // itself stays.
        tray_->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon);
    }

private:
    QWidget* window_;
    QSystemTrayIcon* tray_;
    bool showing_ = false; // a message was shown and not yet clicked or taken back
};

} // namespace

DesktopNotice* make_desktop_notice(QWidget* window, QObject* parent)
{
    return new TrayNotice(window, parent);
}

#include "desktop_notice_win.moc"
