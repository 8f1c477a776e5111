// The results table alone, over a list of its own: a marked row shows its record again, the
// others stay as they were, and marks past the end of the list are ignored.
#include "results_table/results_table.h"
#include "results_table/row_view.h"
#include "results_table/table_columns.h"
#include "status/status_watch.h"

#include <QTest>

namespace {

// The table over a list of two loopback targets, neither probed yet.
struct TwoTargets {
    TwoTargets()
    {
        for (const int port : {1, 2}) {
            targets.push_back(std::make_shared<TargetStats>("127.0.0.1", port, "127.0.0.1"));
            table.append_row(*targets.back(), status.append());
        }
    }

    QStringList result_cells(int row) const { return table.row_texts(row).mid(1); }
    // As a drawing does: the status first, then the rows marked. Whether the current row was.
    bool draw(const std::vector<int>& rows)
    {
        status.take(rows);
        return table.mark_rows(rows);
    }

    QWidget window;
    TargetList targets;
    StatusWatch status{targets};
    ResultsTable table{targets, &window};
};

} // namespace

class TestResultsTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void a_marked_row_shows_its_record_and_only_it();
    void marks_past_the_end_are_ignored();
};

void TestResultsTable::a_marked_row_shows_its_record_and_only_it()
{
    TwoTargets list;
    const QStringList dashes(COLUMN_COUNT - 1, QStringLiteral("\u2014"));
    QCOMPARE(list.table.row_texts(1).first(), QStringLiteral("127.0.0.1:2 (127.0.0.1)"));
    QCOMPARE(list.result_cells(1), dashes);
    list.targets[1]->record({true, 7.0, reason::ok});
    list.targets[1]->record({false, std::nullopt, reason::refused});
    list.targets[0]->record({true, 3.0, reason::ok}); // not marked: not shown yet
    list.table.selectRow(0);

    QVERIFY(!list.draw({1})); // not the current row

    const RowView expected = row_view_for(list.targets[1]->snapshot());
    QCOMPARE(list.table.item(1, col(Column::status))->text(), QStringLiteral("OFFLINE"));
    QCOMPARE(list.table.item(1, col(Column::reason))->text(), QStringLiteral("REFUSED"));
    QCOMPARE(list.table.item(1, col(Column::status))->foreground().color(), expected.status_colour);
    QCOMPARE(list.table.item(1, col(Column::success_pct))->text(), QStringLiteral("50.0"));
    QCOMPARE(list.result_cells(0), dashes);

    QVERIFY(list.draw({0}));
    QCOMPARE(list.table.item(0, col(Column::last_ms))->text(), QStringLiteral("3.00"));
}

void TestResultsTable::marks_past_the_end_are_ignored()
{
    TwoTargets list;
    list.targets[0]->record({true, 3.0, reason::ok});
    QVERIFY(!list.draw({2, -1, 99}));
    QCOMPARE(list.table.rowCount(), 2);
    QCOMPARE(list.result_cells(0), QStringList(COLUMN_COUNT - 1, QStringLiteral("\u2014")));
}

QTEST_MAIN(TestResultsTable)
#include "test_results_table.moc"
