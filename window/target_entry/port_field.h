#pragma once

#include <QSpinBox>

#include <optional>

// The port box of the controls row: a spin box that keeps what the user typed until they
// change it. A stock spin box puts its last valid value back when it loses the focus or Enter
// is pressed, so "0" or an emptied field would quietly turn into the previous port the moment
// Add is clicked. Here such text stays shown, and `typed_port` says there is no port in it.
class PortField : public QSpinBox {
    Q_OBJECT
public:
    explicit PortField(QWidget* parent);

    // The port the field shows, none when its text is not a port in the box's range.
    std::optional<int> typed_port() const;

Q_SIGNALS:
    // Enter or Return was pressed in the field, whatever it holds.
    void entered();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
