#pragma once

#include "results_table/blank_grounds.h"
#include "results_table/laid_out_texts.h"

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

class QFontMetrics;

// Draws the results table's cells: a target's name shortened so that its port stays in view,
// and each cell's own text colour (ONLINE green, OFFLINE red) kept on the selected row; and
// shows their tooltips, a long one wrapped.
class ResultsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws a cell as the style does, its text from a line laid out once.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Shows a cell's tooltip broken into lines that fit the screen.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // A Target text fitted to its column, found once while the column's width and the font
    // hold.
    const QString& fitted_target(const QString& text, const QStyleOptionViewItem& option,
                                 int width) const;

    mutable LaidOutTexts texts_;
    mutable BlankGrounds grounds_;
    mutable QHash<QString, QString> fitted_targets_;
    mutable QFont fitted_font_;
    mutable int fitted_width_ = -1;
};

// A Target cell's text ("host:port", maybe followed by " (ip)") fitted into `width` pixels:
// the address in parentheses gives way first, then the host: a numeric address loses its first
// parts, a name its last labels. ":port" stays whole.
QString elide_target_text(const QString& text, const QFontMetrics& metrics, int width);
