// Which target each row shows, with no widget: sorted by any column, "—" last both ways, equal
// values in list order; "Down only" and the text filter; targets joining and leaving under a
// sort or a filter; and drawings that move only what changed, checked against a whole sort.
#include "support/fed_roster.h"
#include "table_order/row_arrangement.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// An arrangement that follows its roster, as the table's does.
class Arranged {
public:
    Arranged()
    {
        QObject::connect(&roster, &Roster::appended, &roster,
                         [this](int first, int count) { order.appended(first, count); });
        QObject::connect(&roster, &Roster::removed, &roster,
                         [this](int position) { order.removed(position); });
        QObject::connect(
            &roster, &Roster::results_drawn, &roster,
            [this](const std::vector<int>& positions) { order.results_drawn(positions); });
    }

    // The targets on the rows shown, top to bottom.
    QStringList shown() const
    {
        QStringList out;
        for (int row = 0; row < order.shown(); ++row)
            out << roster.name(order.position_at(row));
        return out;
    }

    Roster roster;
    RowArrangement order{roster};
};

QStringList names(const QList<Fed>& fed)
{
    QStringList out;
    for (const Fed& one : fed)
        out << one.target;
    return out;
}

} // namespace

class TestRowArrangement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sorted_data();
    void sorted();
    void a_column_steps_through_the_orders();
    void down_only_follows_the_drawn_status();
    void text_filter_matches_host_and_port();
    void newcomers_are_placed_at_once();
    void a_target_leaving_closes_up_its_row();
    void drawings_keep_the_order_a_full_sort_gives();
    void positions_past_the_end_are_never_drawn();
};

void TestRowArrangement::sorted_data()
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
    QTest::newRow("Reason: words in order, equal ones in list order, ONLINE blank first")
        << QList<Fed>{{"a.example:1", {failed("TIMEOUT")}},
                      {"b.example:1", {failed("DNS")}},
                      {"c.example:1", {failed("TIMEOUT")}},
                      {"d.example:1", {failed("ERROR")}},
                      {"e.example:1", {failed("ERROR"), ms(2)}}}
        << Column::reason << Qt::AscendingOrder
        << QStringList{"e.example:1", "b.example:1", "d.example:1", "a.example:1", "c.example:1"};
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

void TestRowArrangement::sorted()
{
    QFETCH(QList<Fed>, fed);
    QFETCH(Column, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, expected);

    Arranged a;
    feed(a.roster, fed);
    QVERIFY(a.order.sort_by(column, order) || expected == names(fed));
    QCOMPARE(a.shown(), expected);
    // The list's own order comes back.
    a.order.sort_by(std::nullopt);
    QCOMPARE(a.shown(), names(fed));
}

void TestRowArrangement::a_column_steps_through_the_orders()
{
    Arranged a;
    feed(a.roster,
         {{"a.example:1", {ms(30)}}, {"b.example:1", {ms(10)}}, {"c.example:1", {ms(20)}}});
    a.order.step_sort(Column::last_ms);
    QCOMPARE(a.shown(), (QStringList{"b.example:1", "c.example:1", "a.example:1"}));
    QCOMPARE(a.order.sort_order(), Qt::AscendingOrder);
    a.order.step_sort(Column::last_ms);
    QCOMPARE(a.shown(), (QStringList{"a.example:1", "c.example:1", "b.example:1"}));
    a.order.step_sort(Column::last_ms);
    QCOMPARE(a.shown(), (QStringList{"a.example:1", "b.example:1", "c.example:1"}));
    QCOMPARE(a.order.sort_column(), std::nullopt);
    // Another column starts ascending again.
    a.order.step_sort(Column::last_ms);
    a.order.step_sort(Column::target);
    QCOMPARE(a.order.sort_column(), std::optional<Column>(Column::target));
    QCOMPARE(a.order.sort_order(), Qt::AscendingOrder);
}

void TestRowArrangement::down_only_follows_the_drawn_status()
{
    Arranged a;
    feed(a.roster, {{"a.example:1", {ms(10)}},
                    {"b.example:1", {failed()}},
                    {"c.example:1", {}},
                    {"d.example:1", {failed("TIMEOUT")}}});
    QVERIFY(a.order.set_filter({}, true));
    QCOMPARE(a.shown(), (QStringList{"b.example:1", "d.example:1"}));

    // Recorded but not drawn yet: the rows hold still, as the Status cells do.
    record_fed(*a.roster.records()[1], ms(3));
    record_fed(*a.roster.records()[0], failed("TIMEOUT"));
    QCOMPARE(a.shown(), (QStringList{"b.example:1", "d.example:1"}));
    // Drawn: b comes back and leaves, a goes down and joins.
    a.roster.draw_results({0, 1});
    QCOMPARE(a.shown(), (QStringList{"a.example:1", "d.example:1"}));
    QCOMPARE(a.order.row_of(1), -1);
    QCOMPARE(a.roster.online_count(), 1);

    QVERIFY(a.order.set_filter({}, false));
    QCOMPARE(a.order.shown(), 4);
    QVERIFY(!a.order.set_filter({}, false)); // no change, no new arrangement
}

void TestRowArrangement::text_filter_matches_host_and_port()
{
    Arranged a;
    feed(a.roster, {{"web.example:80", {}},
                    {"web.example:8080", {}},
                    {"db.example:5432", {}},
                    {"10.0.0.80:22", {}}});
    a.order.set_filter(QStringLiteral(" WEB "), false);
    QCOMPARE(a.shown(), (QStringList{"web.example:80", "web.example:8080"}));
    a.order.set_filter(QStringLiteral(":80"), false);
    QCOMPARE(a.shown(), (QStringList{"web.example:80", "web.example:8080"}));
    a.order.set_filter(QStringLiteral("80"), false);
    QCOMPARE(a.shown(), (QStringList{"web.example:80", "web.example:8080", "10.0.0.80:22"}));
    // Sorted and filtered at once.
    a.order.sort_by(Column::target, Qt::DescendingOrder);
    QCOMPARE(a.shown(), (QStringList{"web.example:8080", "web.example:80", "10.0.0.80:22"}));
    a.order.set_filter(QStringLiteral("nothing"), false);
    QCOMPARE(a.shown(), QStringList{});
    QCOMPARE(a.order.total(), 4);
}

void TestRowArrangement::newcomers_are_placed_at_once()
{
    // Targets appended under a sort and a filter have their rows as soon as they are listed,
    // so that the first of them can be selected at once.
    Arranged a;
    a.order.sort_by(Column::target, Qt::DescendingOrder);
    a.order.set_filter(QStringLiteral("example"), false);
    feed(a.roster, {{"a.example:1", {}}, {"10.0.0.1:1", {}}, {"c.example:1", {}}});
    QCOMPARE(a.shown(), (QStringList{"c.example:1", "a.example:1"}));
    QCOMPARE(a.order.row_of(1), -1);
    feed(a.roster, {{"b.example:1", {}}});
    QCOMPARE(a.shown(), (QStringList{"c.example:1", "b.example:1", "a.example:1"}));
    QCOMPARE(a.order.row_of(3), 1);

    // In list order and unfiltered, a newcomer takes the row below the others.
    Arranged plain;
    feed(plain.roster, {{"a.example:1", {}}});
    feed(plain.roster, {{"b.example:1", {}}, {"c.example:1", {}}});
    QCOMPARE(plain.shown(), (QStringList{"a.example:1", "b.example:1", "c.example:1"}));
}

void TestRowArrangement::a_target_leaving_closes_up_its_row()
{
    Arranged a;
    feed(a.roster, {{"a.example:1", {ms(30)}},
                    {"b.example:1", {ms(10)}},
                    {"c.example:1", {failed()}},
                    {"d.example:1", {ms(20)}}});
    a.order.sort_by(Column::last_ms, Qt::AscendingOrder);
    a.order.set_filter(QStringLiteral(".example"), false);
    QCOMPARE(a.shown(), (QStringList{"b.example:1", "d.example:1", "a.example:1", "c.example:1"}));

    a.roster.remove(3); // d, shown in the middle
    QCOMPARE(a.shown(), (QStringList{"b.example:1", "a.example:1", "c.example:1"}));
    a.order.set_filter(QStringLiteral("c."), false);
    a.roster.remove(0); // a, hidden
    QCOMPARE(a.shown(), QStringList{"c.example:1"});
    QCOMPARE(a.order.total(), 2);
    QCOMPARE(a.order.row_of(1), 0);
    QCOMPARE(a.order.row_of(0), -1);
    // Every position is on exactly one row, the hidden ones below the shown.
    QCOMPARE(a.order.row_of(a.order.position_at(0)), 0);
    QCOMPARE(a.order.position_at(1), 0);
}

void TestRowArrangement::drawings_keep_the_order_a_full_sort_gives()
{
    // Drawings place only the targets they changed; after many, the order must be the one a
    // sort of them all gives. Latencies repeat, so equal values meet often.
    QList<Fed> fed;
    for (int i = 0; i < 200; ++i)
        fed.append({QStringLiteral("t%1.example:%2").arg(i % 7).arg(1000 + i), {}});
    for (const Column column : {Column::last_ms, Column::status, Column::reason}) {
        Arranged a;
        feed(a.roster, fed);
        a.order.sort_by(column, Qt::DescendingOrder);
        a.order.set_filter(QStringLiteral("t3"), false);
        std::uint32_t seed = 7;
        for (int drawing = 0; drawing < 40; ++drawing) {
            draw_random(a.roster, seed, 30, 5);
            if (drawing == 20)
                a.order.set_filter({}, true); // down only, on the same order
        }
        const QStringList drawn = a.shown();
        a.order.sort_by(column, Qt::DescendingOrder);
        QCOMPARE(drawn, a.shown());
    }
}

void TestRowArrangement::positions_past_the_end_are_never_drawn()
{
    // A stopped worker's last result may name a position no longer listed.
    Arranged a;
    feed(a.roster, {{"a.example:1", {}}});
    QSignalSpy drawn(&a.roster, &Roster::results_drawn);
    record_fed(*a.roster.records()[0], failed());
    QCOMPARE(a.roster.draw_results({-1, 1, 5}).size(), 0);
    QCOMPARE(drawn.count(), 0);
    a.roster.draw_results({0, 3});
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(a.roster.status(0), std::optional<bool>(false));
}

QTEST_GUILESS_MAIN(TestRowArrangement)
#include "test_row_arrangement.moc"
