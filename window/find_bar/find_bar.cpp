#include "find_bar/find_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShortcut>

FindBar::FindBar(QWidget* parent)
    : QFrame(parent), in_find_(new QLineEdit(this)),
      down_only_(new QCheckBox(QStringLiteral("Down only"), this)), count_(new QLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* label = new QLabel(QStringLiteral("Find:"), this);
    label->setBuddy(in_find_);
    in_find_->setAccessibleName(QStringLiteral("Find targets"));
    in_find_->setPlaceholderText(QStringLiteral("host:port"));
    in_find_->setAccessibleDescription(
        QStringLiteral("Shows only the targets whose host:port holds this text"));
    down_only_->setAccessibleDescription(QStringLiteral("Shows only the OFFLINE targets"));
    count_->setObjectName(QStringLiteral("Sub"));
    row->addWidget(label);
    row->addWidget(in_find_, 1);
    row->addWidget(down_only_);
    row->addWidget(count_);

    const auto changed = [this] {
        Q_EMIT filter_changed(in_find_->text(), down_only_->isChecked());
    };
    connect(in_find_, &QLineEdit::textChanged, this, changed);
    // The clear button shows only when there is something to clear.
    connect(in_find_, &QLineEdit::textChanged, this,
            [this](const QString& text) { in_find_->setClearButtonEnabled(!text.isEmpty()); });
    connect(down_only_, &QCheckBox::toggled, this, changed);
    // From anywhere in the window while the bar is shown (a shortcut of a hidden widget is
    // not heard); a menu or a box that is open takes the key first.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::clear_and_close);
    hide();
}

void FindBar::open(bool down_only)
{
    show();
    if (down_only)
        down_only_->setChecked(true);
    in_find_->setFocus(Qt::ShortcutFocusReason);
    in_find_->selectAll();
}

void FindBar::clear_and_close()
{
    {
        // One change for both, rather than one for each.
        const QSignalBlocker quiet_field(in_find_);
        const QSignalBlocker quiet_box(down_only_);
        in_find_->clear();
        down_only_->setChecked(false);
    }
    Q_EMIT filter_changed({}, false);
    hide();
    Q_EMIT closed();
}

void FindBar::show_count(int shown, int total)
{
    const QLocale english(QLocale::English);
    const QString text = QStringLiteral("Showing %1 of %2 targets")
                             .arg(english.toString(shown), english.toString(total));
    if (count_->text() == text)
        return;
    count_->setText(text);
    count_->setAccessibleName(text);
}
