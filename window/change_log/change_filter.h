#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class ChangeList;

// The changes a person asked to see: those of targets whose name holds the text (any case),
// and with "Down only" those to OFFLINE. The order stays the list's, newest first.
class ChangeFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    ChangeFilter(ChangeList& list, QObject* parent = nullptr);

    void set_filter(const QString& text, bool down_only);
    bool filtering() const { return !text_.isEmpty() || down_only_; }

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    ChangeList& list_;
    QString text_;
    bool down_only_ = false;
};
