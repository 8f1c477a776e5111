#include "header/header_pills.h"

#include "shown_values.h"
#include "status/status_word.h"
#include "theme/colours.h"
#include "theme/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Rich-text markup of a rounded badge holding `text` with background `bg` and colour `fg`.
QString pill(const QString& text, const QString& bg, const QString& fg)
{
    return QStringLiteral("<span style=\"%1\">").arg(pill_span_style(bg, fg)) + text +
           QStringLiteral("</span>");
}

QLabel* make_pill_label(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Pill"));
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

int width_showing(QLabel* label, const QString& text)
{
    const QString shown = label->text();
    label->setText(pill(text, QLatin1String(colour::pill_bg), QLatin1String(colour::pill_muted)));
    const int width = label->sizeHint().width();
    label->setText(shown);
    return width;
}

QString running_text(const QString& online, const QString& total)
{
    return QStringLiteral("RUNNING \u2022 %1/%2 %3").arg(online, total, status_word(true));
}

// Shows `text` as a pill. A screen reader reads a label by its name alone, so the name says
// both what the pill is and what it shows, as plain text rather than markup.
void show_pill(QLabel* label, const QString& text, const QString& bg, const QString& fg,
               const QString& spoken)
{
    label->setText(pill(text, bg, fg));
    if (label->accessibleName() != spoken) // each change is sent to assistive technology
        label->setAccessibleName(spoken);
}

QString state_spoken(const QString& text)
{
    return QStringLiteral("Monitoring state: %1").arg(text);
}

} // namespace

HeaderPills::HeaderPills(QWidget* card, QBoxLayout* row)
    : QObject(card), state_(make_pill_label(card)), uptime_(make_pill_label(card))
{
    state_->installEventFilter(this);
    state_->setAccessibleDescription(
        QStringLiteral("Whether monitoring runs, and how many targets answered their last probe"));
    uptime_->setAccessibleDescription(QStringLiteral("Time since monitoring started"));
    auto* pills = new QHBoxLayout;
    pills->addWidget(state_);
    pills->addWidget(uptime_);
    row->addLayout(pills);
}

bool HeaderPills::eventFilter(QObject* watched, QEvent* event)
{
    // Only the RUNNING pill leads anywhere: it counts the targets online, and the IDLE one
    // counts nothing.
    if (watched == state_ && running_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        state_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
        Q_EMIT state_clicked();
    return QObject::eventFilter(watched, event);
}

void HeaderPills::shape()
{
    // Digits are all one width in the theme's fonts: room for an uptime of more than a day.
    uptime_running_width_ = width_showing(uptime_, QStringLiteral("Uptime: 000000s"));

    // The pills keep the height they are drawn round at.
    for (QLabel* label : {state_, uptime_}) {
        const int height = label->sizeHint().height();
        label->setFixedHeight(height);
        label->setStyleSheet(pill_round_ends(height));
    }
}

void HeaderPills::show_idle()
{
    const QString bg = QLatin1String(colour::pill_bg);
    const QString muted = QLatin1String(colour::pill_muted);
    state_->setMinimumWidth(0);
    uptime_->setMinimumWidth(0);
    const QString state = QStringLiteral("IDLE");
    const QString uptime = QStringLiteral("Uptime: %1").arg(no_value());
    show_pill(state_, state, bg, muted, state_spoken(state));
    state_->setToolTip({});
    state_->unsetCursor();
    running_ = false;
    show_pill(uptime_, uptime, bg, muted, uptime);
}

void HeaderPills::show_running(int online, int total, long long uptime_s)
{
    const QString bg = QLatin1String(colour::pill_bg);
    // Room for counts as long as the list's own: the online count never outgrows the total.
    const auto digits = QString::number(total).size();
    if (digits != state_running_digits_) {
        const QString zeros(digits, QLatin1Char('0'));
        state_running_width_ = width_showing(state_, running_text(zeros, zeros));
        state_running_digits_ = digits;
    }
    state_->setMinimumWidth(state_running_width_);
    uptime_->setMinimumWidth(uptime_running_width_);
    const QString state = running_text(QString::number(online), QString::number(total));
    const QString uptime = QStringLiteral("Uptime: %1s").arg(uptime_s);
    show_pill(state_, state, bg, QLatin1String(colour::pill_running), state_spoken(state));
    if (!running_)
        state_->setCursor(Qt::PointingHandCursor);
    running_ = true;
    show_pill(uptime_, uptime, bg, QLatin1String(colour::pill_muted), uptime);
}

void HeaderPills::show_pace(std::optional<std::chrono::steady_clock::duration> last_cycle,
                            std::chrono::steady_clock::duration interval)
{
    using seconds = std::chrono::duration<double>;
    const QString cycle =
        last_cycle ? QStringLiteral("%1 s").arg(fmt_fixed(seconds(*last_cycle).count(), 1))
                   : no_value();
    state_->setToolTip(QStringLiteral("Last cycle: %1 (interval: %2 s)\n"
                                      "Targets are probed one after another: a cycle lasts the "
                                      "interval, or longer when its probes take longer.")
                           .arg(cycle, QString::number(seconds(interval).count())));
}
