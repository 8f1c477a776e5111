#pragma once

#include <QWidget>

#include <functional>

class ChangeFilter;
class ChangeList;
class ChangesView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Status changes": a window of its own, beside the main one and not modal, that lists every
// status change of `list`, newest first, under a summary line. A field and "Down only" filter
// the list; Enter or a double-click on a change asks for its target in the main window; Esc
// closes it. While it is hidden its filter and view let the list be: a closed window costs
// the drawings nothing.
class StatusChangesWindow : public QWidget {
    Q_OBJECT
public:
    // `down_now` counts the targets OFFLINE now, for the summary. `parent` is the main window,
    // which it stays beside.
    StatusChangesWindow(ChangeList& list, std::function<int()> down_now, QWidget* parent);

    // Shows the window, raised and active, with the focus in the list.
    void open();
    // The summary, as the list and the targets are now; nothing while the window is hidden.
    void refresh_summary();

Q_SIGNALS:
    // The person chose a change of `target`, a listed target.
    void target_chosen(const QString& target);
    void export_requested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void choose(const QModelIndex& index);
    void refresh_count();

    ChangeList& list_;
    std::function<int()> down_now_;
    ChangeFilter* filter_;
    QLabel* summary_;
    QLineEdit* in_find_;
    QCheckBox* down_only_;
    QLabel* count_;
    QPushButton* btn_export_;
    ChangesView* view_;
    QLabel* note_;
};
