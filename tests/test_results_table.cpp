// The results table alone, over a roster of its own: a drawn target's row shows its record
// again, the others stay as they were, and drawings of positions past the end of the list are
// ignored. Its cells look exactly as the style would draw them.
#include "results_table/results_delegate.h"
#include "results_table/results_table.h"
#include "results_table/row_view.h"
#include "roster/roster.h"
#include "table_order/table_columns.h"
#include "theme/theme.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// The table over a roster of two loopback targets, neither probed yet.
struct TwoTargets {
    TwoTargets()
    {
        roster.append({{{"127.0.0.1", 1}, "127.0.0.1"}, {{"127.0.0.1", 2}, "127.0.0.1"}});
    }

    TargetStats& record(int position) const
    {
        return *roster.records()[static_cast<std::size_t>(position)];
    }
    QStringList result_cells(int position) const { return table.row_texts(position).mid(1); }
    // Draws the targets at `positions`. Whether the table said the selected one was drawn.
    bool draw(const std::vector<int>& positions)
    {
        QSignalSpy selected_drawn(&table, &ResultsTable::selected_target_drawn);
        roster.draw_results(positions);
        return !selected_drawn.isEmpty();
    }

    QWidget window;
    Roster roster;
    ResultsTable table{roster, &window};
};

// The cells as the style draws them, text and all, with the table's own colours and
// shortened target names.
class StyleDrawn : public ResultsDelegate {
public:
    using ResultsDelegate::ResultsDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index); // through our initStyleOption
    }
};

} // namespace

class TestResultsTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void a_drawn_row_shows_its_record_and_only_it();
    void drawings_past_the_end_are_ignored();
    void cells_look_as_the_style_draws_them_data();
    void cells_look_as_the_style_draws_them();
};

void TestResultsTable::a_drawn_row_shows_its_record_and_only_it()
{
    TwoTargets list;
    const QStringList dashes(COLUMN_COUNT - 1, QStringLiteral("\u2014"));
    QCOMPARE(list.table.row_texts(1).first(), QStringLiteral("127.0.0.1:2 (127.0.0.1)"));
    QCOMPARE(list.result_cells(1), dashes);
    list.record(1).record({true, 7.0, reason::ok});
    list.record(1).record({false, std::nullopt, reason::refused});
    list.record(0).record({true, 3.0, reason::ok}); // not drawn: not shown yet
    list.table.selectRow(0);

    QVERIFY(!list.draw({1})); // not the selected target

    const RowView expected = row_view_for(list.record(1).snapshot(), false);
    QCOMPARE(list.table.item(1, col(Column::status))->text(), QStringLiteral("OFFLINE"));
    QCOMPARE(list.table.item(1, col(Column::reason))->text(), QStringLiteral("REFUSED"));
    QCOMPARE(list.table.item(1, col(Column::status))->foreground().color(), expected.status_colour);
    QCOMPARE(list.table.item(1, col(Column::success_pct))->text(), QStringLiteral("50.0"));
    QCOMPARE(list.result_cells(0), dashes);

    QVERIFY(list.draw({0}));
    QCOMPARE(list.table.item(0, col(Column::last_ms))->text(), QStringLiteral("3.00"));
}

void TestResultsTable::drawings_past_the_end_are_ignored()
{
    TwoTargets list;
    list.record(0).record({true, 3.0, reason::ok});
    QVERIFY(!list.draw({2, -1, 99}));
    QCOMPARE(list.table.rowCount(), 2);
    QCOMPARE(list.result_cells(0), QStringList(COLUMN_COUNT - 1, QStringLiteral("\u2014")));
}

void TestResultsTable::cells_look_as_the_style_draws_them_data()
{
    QTest::addColumn<bool>("themed"); // the theme, once given, stays for the rows after
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("select");
    // The style's own colours, where selected text is drawn in another colour.
    QTest::newRow("unthemed, a row selected") << false << 1100 << true;
    QTest::newRow("wide") << true << 1100 << false;
    QTest::newRow("a row selected") << true << 1100 << true;
    // Columns too narrow for their words: the style shortens them.
    QTest::newRow("narrow") << true << 420 << true;
}

void TestResultsTable::cells_look_as_the_style_draws_them()
{
    QFETCH(bool, themed);
    QFETCH(int, width);
    QFETCH(bool, select);
    if (themed)
        apply_theme(*qApp);
    QWidget window;
    Roster roster;
    ResultsTable table{roster, &window};
    roster.append(
        {{{"127.0.0.1", 80}, std::nullopt},
         {{"127.0.0.2", 443}, std::nullopt},
         {{"a-rather-long-host-name-that-will-not-fit.internal.example.com", 8080}, std::nullopt},
         {{"10.0.0.1", 22}, std::nullopt}}); // no result yet
    const TargetList& targets = roster.records();
    targets[0]->record({true, 12.5, reason::ok});
    targets[1]->record({false, std::nullopt, reason::refused});
    targets[2]->record({false, std::nullopt, reason::timeout});
    targets[2]->record({true, 987.65, reason::ok});
    roster.draw_results({0, 1, 2});
    window.resize(width, 240);
    table.resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (select)
        table.selectRow(1);

    const QImage drawn = table.grab().toImage();
    auto* ours = table.itemDelegate();
    StyleDrawn by_style(&table);
    table.setItemDelegate(&by_style);
    const QImage expected = table.grab().toImage();
    table.setItemDelegate(ours);

    QCOMPARE(drawn.size(), expected.size());
    if (drawn != expected) {
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += drawn.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    }
}

QTEST_MAIN(TestResultsTable)
#include "test_results_table.moc"
