// The results table's order and filter: sorted by any column, "—" last both ways, equal values
// in list order; rows that move keep the selected target selected; "Down only" and the text
// filter follow the records as drawings come.
#include "results_table/results_table.h"
#include "results_table/table_columns.h"
#include "status/status_watch.h"

#include <QHeaderView>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// One target and what it answered: a latency, a reason word, or nothing yet (empty).
struct Fed {
    QString target; // "host:port"
    QList<QVariant> results;
};

// A table over its own list, fed as the window's drawings feed it.
class Fixture {
public:
    explicit Fixture(const QList<Fed>& fed) : status(targets), table(targets, nullptr)
    {
        for (const Fed& f : fed) {
            const qsizetype colon = f.target.lastIndexOf(u':');
            targets.push_back(std::make_shared<TargetStats>(
                f.target.left(colon).toStdString(), f.target.mid(colon + 1).toInt(), std::nullopt));
            table.append_row(*targets.back(), status.append());
            for (const QVariant& result : f.results)
                record(static_cast<int>(targets.size()) - 1, result);
        }
        draw_all();
        // Appended rows are placed once the event loop turns.
        QCoreApplication::processEvents();
    }

    // A latency in ms, or a failure with the reason word given.
    void record(int position, const QVariant& result)
    {
        TargetStats& t = *targets[static_cast<std::size_t>(position)];
        if (result.typeId() == QMetaType::Double)
            t.record({true, result.toDouble(), reason::ok});
        else
            t.record({false, std::nullopt, result.toString().toStdString()});
    }

    void draw(const std::vector<int>& positions)
    {
        status.take(positions);
        table.mark_rows(positions);
    }

    // A drawing of `results` results for targets picked at random from `seed`: one in
    // `fail_one_in` a failure, the others latencies in half milliseconds up to 20, so that
    // equal values meet often.
    void draw_random(std::uint32_t& seed, int results, std::uint32_t fail_one_in)
    {
        const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        std::vector<int> changed;
        for (int i = 0; i < results; ++i) {
            const int position = static_cast<int>(next() % targets.size());
            record(position, next() % fail_one_in == 0 ? QVariant(QStringLiteral("REFUSED"))
                                                       : QVariant((next() % 40) / 2.0));
            changed.push_back(position);
        }
        draw(changed);
    }

    void draw_all()
    {
        std::vector<int> all(targets.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        draw(all);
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

    TargetList targets;
    StatusWatch status;
    ResultsTable table;
};

QVariant ms(double value)
{
    return value;
}

QVariant failed(const char* word = "REFUSED")
{
    return QString::fromLatin1(word);
}

} // namespace

class TestTableOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sorted_data();
    void sorted();
    void header_clicks_step_through_the_orders();
    void a_moving_row_keeps_the_selection();
    void drawings_keep_the_order_a_full_sort_gives();
    void the_rows_in_sight_are_repainted_as_they_move();
    void down_only_follows_the_status();
    void text_filter_matches_host_and_port();
};

void TestTableOrder::sorted_data()
{
    QTest::addColumn<QList<Fed>>("fed");
    QTest::addColumn<Column>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("expected");

    const QList<Fed> mixed{{"a.example:1", {ms(30)}},
                           {"b.example:1", {}},
                           {"c.example:1", {failed()}},
                           {"d.example:1", {ms(5), failed("TIMEOUT")}},
                           {"e.example:1", {ms(12)}}};
    QTest::newRow("Status ascending: OFFLINE, ONLINE, then no result")
        << mixed << Column::status << Qt::AscendingOrder
        << QStringList{"c.example:1", "d.example:1", "a.example:1", "e.example:1", "b.example:1"};
    QTest::newRow("Status descending: no result still last")
        << mixed << Column::status << Qt::DescendingOrder
        << QStringList{"a.example:1", "e.example:1", "c.example:1", "d.example:1", "b.example:1"};
    QTest::newRow("Last(ms) ascending: dashes last")
        << mixed << Column::last_ms << Qt::AscendingOrder
        << QStringList{"e.example:1", "a.example:1", "b.example:1", "c.example:1", "d.example:1"};
    QTest::newRow("Last(ms) descending: dashes still last")
        << mixed << Column::last_ms << Qt::DescendingOrder
        << QStringList{"a.example:1", "e.example:1", "b.example:1", "c.example:1", "d.example:1"};
    QTest::newRow("Min keeps a latency after failures")
        << mixed << Column::min << Qt::AscendingOrder
        << QStringList{"d.example:1", "e.example:1", "a.example:1", "b.example:1", "c.example:1"};
    QTest::newRow("FAIL as numbers, equal counts in list order")
        << QList<Fed>{{"a.example:1",
                       {failed(), failed(), failed(), failed(), failed(), failed(), failed(),
                        failed(), failed(), failed()}},
                      {"b.example:1", {failed(), failed()}},
                      {"c.example:1", {ms(1)}},
                      {"d.example:1", {failed(), failed()}}}
        << Column::fail << Qt::DescendingOrder
        << QStringList{"a.example:1", "b.example:1", "d.example:1", "c.example:1"};
    QTest::newRow("Reason: words in order, equal ones in list order")
        << QList<Fed>{{"a.example:1", {failed("TIMEOUT")}},
                      {"b.example:1", {failed("DNS")}},
                      {"c.example:1", {failed("TIMEOUT")}},
                      {"d.example:1", {failed("ERROR")}}}
        << Column::reason << Qt::AscendingOrder
        << QStringList{"b.example:1", "d.example:1", "a.example:1", "c.example:1"};
    QTest::newRow("Target: addresses in numeric order, then names, then ports as numbers")
        << QList<Fed>{{"10.0.0.10:80", {}}, {"db.example:5432", {}}, {"10.0.0.2:8080", {}},
                      {"10.0.0.2:443", {}}, {"App.example:80", {}},  {"9.255.255.255:1", {}}}
        << Column::target << Qt::AscendingOrder
        << QStringList{"9.255.255.255:1", "10.0.0.2:443",   "10.0.0.2:8080",
                       "10.0.0.10:80",    "App.example:80", "db.example:5432"};
    QTest::newRow("Target descending")
        << QList<Fed>{{"10.0.0.10:80", {}}, {"10.0.0.2:80", {}}, {"a.example:80", {}}}
        << Column::target << Qt::DescendingOrder
        << QStringList{"a.example:80", "10.0.0.10:80", "10.0.0.2:80"};
}

void TestTableOrder::sorted()
{
    QFETCH(QList<Fed>, fed);
    QFETCH(Column, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, expected);

    Fixture f(fed);
    f.table.sort_by(column, order);
    QCOMPARE(f.shown(), expected);
    // The list's own order comes back.
    f.table.sort_by(std::nullopt);
    QStringList listed;
    for (const Fed& one : fed)
        listed << one.target;
    QCOMPARE(f.shown(), listed);
}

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
    QSignalSpy selection(&f.table, &QTableWidget::itemSelectionChanged);

    // b becomes the slowest, a the fastest stays: b moves to the bottom, still selected.
    f.record(1, ms(99));
    QVERIFY(f.table.mark_rows({1})); // the selected target was among them
    QCOMPARE(f.shown(), (QStringList{"a.example:1", "c.example:1", "b.example:1"}));
    QCOMPARE(f.selected(), QStringLiteral("b.example:1"));
    QCOMPARE(f.table.selected_position(), std::optional<int>(1));
    QCOMPARE(f.table.item(2, col(Column::last_ms))->text(), QStringLiteral("99.00"));
    QVERIFY(!selection.isEmpty());

    // Others moving around it leave it where it is, selected.
    f.record(0, ms(200));
    QVERIFY(!f.table.mark_rows({0}));
    QCOMPARE(f.shown(), (QStringList{"c.example:1", "b.example:1", "a.example:1"}));
    QCOMPARE(f.selected(), QStringLiteral("b.example:1"));

    // Removed under the sort, the row below takes its place; the list drops the right one.
    f.table.remove_row_of(1);
    f.status.remove(1);
    f.targets.erase(f.targets.begin() + 1);
    QCOMPARE(f.shown(), (QStringList{"c.example:1", "a.example:1"}));
    QCOMPARE(f.table.row_texts(0).first(), QStringLiteral("a.example:1"));
    QCOMPARE(f.table.row_texts(1).first(), QStringLiteral("c.example:1"));
}

void TestTableOrder::drawings_keep_the_order_a_full_sort_gives()
{
    // Drawings place only the rows they changed; after many, the order must be the one a
    // sort of the whole table gives. Latencies repeat, so equal values meet often.
    QList<Fed> fed;
    for (int i = 0; i < 200; ++i)
        fed.append({QStringLiteral("t%1.example:%2").arg(i % 7).arg(1000 + i), {}});
    Fixture f(fed);
    f.table.sort_by(Column::last_ms, Qt::DescendingOrder);
    f.table.set_filter(QStringLiteral("t3"), false);
    std::uint32_t seed = 7;
    for (int drawing = 0; drawing < 40; ++drawing) {
        f.draw_random(seed, 30, 5);
        if (drawing == 20)
            f.table.set_filter({}, true); // down only, on the same order
    }
    const QStringList drawn = f.shown();
    f.table.sort_by(Column::last_ms, Qt::DescendingOrder);
    QCOMPARE(drawn, f.shown());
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
        f.draw_random(seed, 3, 4);
        const QImage shown = on_screen();
        const QImage anew = f.table.grab().toImage().convertToFormat(shown.format());
        QVERIFY2(shown == anew, qPrintable(QStringLiteral("drawing %1").arg(drawing)));
    }
}

void TestTableOrder::down_only_follows_the_status()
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
    f.draw({0, 1});
    QCOMPARE(f.shown(), (QStringList{"a.example:1", "d.example:1"}));
    // Every target still goes into the results, in list order.
    QCOMPARE(f.table.result_rows().size(), std::size_t{4});
    QCOMPARE(f.table.result_rows()[1].cells.first(), QStringLiteral("b.example:1"));
    QCOMPARE(f.table.result_rows()[1].cells[col(Column::status)], QStringLiteral("ONLINE"));

    f.table.set_filter({}, false);
    QCOMPARE(f.shown().size(), 4);
}

void TestTableOrder::text_filter_matches_host_and_port()
{
    Fixture f({{"web.example:80", {}},
               {"web.example:8080", {}},
               {"db.example:5432", {}},
               {"10.0.0.80:22", {}}});
    f.table.set_filter(QStringLiteral("WEB"), false);
    QCOMPARE(f.shown(), (QStringList{"web.example:80", "web.example:8080"}));
    f.table.set_filter(QStringLiteral(":80"), false);
    QCOMPARE(f.shown(), (QStringList{"web.example:80", "web.example:8080"}));
    f.table.set_filter(QStringLiteral("80"), false);
    QCOMPARE(f.shown(), (QStringList{"web.example:80", "web.example:8080", "10.0.0.80:22"}));
    // Sorted and filtered at once.
    f.table.sort_by(Column::target, Qt::DescendingOrder);
    QCOMPARE(f.shown(), (QStringList{"web.example:8080", "web.example:80", "10.0.0.80:22"}));
    f.table.set_filter(QStringLiteral("nothing"), false);
    QCOMPARE(f.shown(), QStringList{});
    QCOMPARE(f.table.shown_count(), 0);
}

QTEST_MAIN(TestTableOrder)
#include "test_table_order.moc"
