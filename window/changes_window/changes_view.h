#pragma once

#include <QTableView>

// The list of changes, newest at the top. New changes come in above the rows in sight; while
// the person has scrolled down to read, the rows stay where they are rather than being pushed
// away. At the top, the newest come into sight.
class ChangesView : public QTableView {
    Q_OBJECT
public:
    explicit ChangesView(QWidget* parent);

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void updateGeometries() override;

private:
    // Rows that came in above those in sight since the scroll bar last took its range.
    int shift_ = 0;
    int shift_from_ = 0;
};
