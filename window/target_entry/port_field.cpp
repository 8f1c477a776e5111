#include "target_entry/port_field.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

PortField::PortField(QWidget* parent) : QSpinBox(parent)
{
    setRange(1, 65535);
    setValue(80);
}

std::optional<int> PortField::typed_port() const
{
    QString text = lineEdit()->text();
    int pos = 0;
    if (QSpinBox::validate(text, pos) != QValidator::Acceptable)
        return std::nullopt;
    return valueFromText(text);
}

QValidator::State PortField::validate(QString& input, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    // A number past the largest port is shown as typed, whatever its length, rather than
    // losing a keystroke without a word: Add then refuses it. (Nine digits still fit in an
    // int, and nobody types more into a port field.)
    const QString digits = input.trimmed();
    constexpr qsizetype MOST_DIGITS_SHOWN = 9;
    if (state == QValidator::Invalid && !digits.isEmpty() && digits.size() <= MOST_DIGITS_SHOWN &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return QValidator::Intermediate;
    return state;
}

void PortField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QSpinBox::keyPressEvent(event);
        return;
    }
    if (typed_port())
        QSpinBox::keyPressEvent(event); // settles the value on the text
    else
        event->ignore(); // the spin box would put the last valid port back
    Q_EMIT entered();
}

void PortField::focusOutEvent(QFocusEvent* event)
{
    const QString typed = lineEdit()->text();
    const bool is_port = typed_port().has_value();
    QSpinBox::focusOutEvent(event);
    if (!is_port && lineEdit()->text() != typed)
        lineEdit()->setText(typed);
}
