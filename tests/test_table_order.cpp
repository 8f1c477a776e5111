// The results table as a view of its order: a header click sorts, the selected target stays
// selected as its row moves and when it leaves the list, and each drawing repaints only the rows
// in sight that changed, yet the screen always shows what a whole repaint would.
#include "results_table/results_table.h"
#include "support/fed_roster.h"
#include "table_order/table_columns.h"

#include <QHeaderView>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// A table over a roster of its own, fed as the window's drawings feed it.
class Fixture {
public:
    explicit Fixture(const QList<Fed>& fed) { feed(roster, fed); }

    void record(int position, const QVariant& result)
    {
        record_fed(*roster.records()[static_cast<std::size_t>(position)], result);
    }

    // The Target column of the rows shown, top to bottom, without the addresses.
    QStringList shown() const
    {
        QStringList out;
        for (int row = 0; row < table.rowCount(); ++row)
            if (!table.isRowHidden(row))
                out << table.item(row, col(Column::target))->text();
        return out;
    }

    QString selected() const
    {
        const int row = table.currentRow();
        return row < 0 || !table.selectionModel()->isRowSelected(row, QModelIndex())
                   ? QString()
                   : table.item(row, col(Column::target))->text();
    }

    Roster roster;
    ResultsTable table{roster, nullptr};
};

} // namespace

class TestTableOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void header_clicks_step_through_the_orders();
    void a_moving_row_keeps_the_selection();
    void the_rows_in_sight_are_repainted_as_they_move();
    void down_only_leaves_the_results_whole();
};

void TestTableOrder::header_clicks_step_through_the_orders()
{
    Fixture f({{"a.example:1", {ms(30)}}, {"b.example:1", {ms(10)}}, {"c.example:1", {ms(20)}}});
    f.table.resize(600, 300);
    f.table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.table));
    QHeaderView* header = f.table.horizontalHeader();
    const auto click_last_ms = [&] {
        const int x = header->sectionViewportPosition(col(Column::last_ms)) + 5;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };

    click_last_ms();
    QCOMPARE(f.shown(), (QStringList{"b.example:1", "c.example:1", "a.example:1"}));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), col(Column::last_ms));
    QCOMPARE(f.table.accessibleDescription(), QStringLiteral("Sorted by Last(ms), ascending"));
    click_last_ms();
    QCOMPARE(f.shown(), (QStringList{"a.example:1", "c.example:1", "b.example:1"}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(f.table.accessibleDescription(), QStringLiteral("Sorted by Last(ms), descending"));
    click_last_ms();
    QCOMPARE(f.shown(), (QStringList{"a.example:1", "b.example:1", "c.example:1"}));
    QVERIFY(!header->isSortIndicatorShown());
    QCOMPARE(f.table.accessibleDescription(), QStringLiteral("In list order"));
}

void TestTableOrder::a_moving_row_keeps_the_selection()
{
    Fixture f({{"a.example:1", {ms(10)}}, {"b.example:1", {ms(20)}}, {"c.example:1", {ms(30)}}});
    f.table.sort_by(Column::last_ms, Qt::AscendingOrder);
    f.table.selectRow(1);
    QCOMPARE(f.selected(), QStringLiteral("b.example:1"));
    QSignalSpy drawn(&f.table, &ResultsTable::selected_target_drawn);
    QSignalSpy changed(&f.table, &ResultsTable::selected_target_changed);

    // b becomes the slowest, a the fastest stays: b moves to the bottom, still selected.
    f.record(1, ms(99));
    f.roster.draw_results({1});
    QCOMPARE(drawn.count(), 1); // the selected target was drawn
    QCOMPARE(f.shown(), (QStringList{"a.example:1", "c.example:1", "b.example:1"}));
    QCOMPARE(f.selected(), QStringLiteral("b.example:1"));
    QCOMPARE(f.table.selected_position(), std::optional<int>(1));
    QCOMPARE(f.table.item(2, col(Column::last_ms))->text(), QStringLiteral("99.00"));
    QCOMPARE(changed.count(), 0); // the same target, on another row

    // Others moving around it leave it where it is, selected.
    f.record(0, ms(200));
    f.roster.draw_results({0});
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(f.shown(), (QStringList{"c.example:1", "b.example:1", "a.example:1"}));
    QCOMPARE(f.selected(), QStringLiteral("b.example:1"));

    // Removed under the sort, the target below takes its row and the selection; the list
    // drops the right one.
    f.roster.remove(1);
    QCOMPARE(f.shown(), (QStringList{"c.example:1", "a.example:1"}));
    QCOMPARE(f.selected(), QStringLiteral("a.example:1"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.table.row_texts(0).first(), QStringLiteral("a.example:1"));
    QCOMPARE(f.table.row_texts(1).first(), QStringLiteral("c.example:1"));
    // The last one shown gone, the one before it is selected.
    f.roster.remove(0);
    QCOMPARE(f.selected(), QStringLiteral("c.example:1"));
    f.roster.remove(0);
    QCOMPARE(f.selected(), QString());
    QCOMPARE(f.table.selected_position(), std::nullopt);
    QCOMPARE(changed.count(), 3);
}

void TestTableOrder::the_rows_in_sight_are_repainted_as_they_move()
{
    // Sorted, each drawing repaints only the rows in sight that moved or changed. What the
    // screen shows after each must be what the whole table drawn anew shows.
    QList<Fed> fed;
    for (int i = 0; i < 100; ++i)
        fed.append({QStringLiteral("10.0.0.%1:80").arg(i + 1), {ms(i % 10)}});
    Fixture f(fed);
    f.table.sort_by(Column::last_ms, Qt::AscendingOrder);
    f.table.resize(700, 300);
    f.table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.table));
    const auto on_screen = [&f] {
        QCoreApplication::processEvents(); // the repaint the drawing asked for
        return f.table.screen()->grabWindow(f.table.winId()).toImage();
    };
    std::uint32_t seed = 11;
    for (int drawing = 0; drawing < 30; ++drawing) {
        draw_random(f.roster, seed, 3, 4);
        const QImage shown = on_screen();
        const QImage anew = f.table.grab().toImage().convertToFormat(shown.format());
        QVERIFY2(shown == anew, qPrintable(QStringLiteral("drawing %1").arg(drawing)));
    }
}

void TestTableOrder::down_only_leaves_the_results_whole()
{
    Fixture f({{"a.example:1", {ms(10)}},
               {"b.example:1", {failed()}},
               {"c.example:1", {}},
               {"d.example:1", {failed("TIMEOUT")}}});
    QSignalSpy arranged(&f.table, &ResultsTable::arrangement_changed);
    f.table.set_filter({}, true);
    QCOMPARE(f.shown(), (QStringList{"b.example:1", "d.example:1"}));
    QCOMPARE(f.table.shown_count(), 2);
    QVERIFY(!arranged.isEmpty());

    // b comes back and leaves at the next drawing; a goes down and joins.
    f.record(1, ms(3));
    f.record(0, failed("TIMEOUT"));
    f.roster.draw_results({0, 1});
    QCOMPARE(f.shown(), (QStringList{"a.example:1", "d.example:1"}));
    // Every target still goes into the results, in list order.
    QCOMPARE(f.table.result_rows().size(), std::size_t{4});
    QCOMPARE(f.table.result_rows()[1].cells.first(), QStringLiteral("b.example:1"));
    QCOMPARE(f.table.result_rows()[1].cells[col(Column::status)], QStringLiteral("ONLINE"));
    QCOMPARE(f.table.result_rows()[1].cells[col(Column::reason)], QString());

    f.table.set_filter({}, false);
    QCOMPARE(f.shown().size(), 4);
}

QTEST_MAIN(TestTableOrder)
#include "test_table_order.moc"
