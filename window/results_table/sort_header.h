#pragma once

#include <QHeaderView>

// The results table's column headers, reachable by keyboard: Tab brings the focus to them,
// Left and Right choose a column, and Space or Enter sorts by it as a click does.
class SortHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit SortHeader(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;

private:
    void choose(int section);

    int chosen_ = 0; // the section the keys act on
};
