// The window as a screen reader meets it: every control named, the table's cells whole, and
// status changes announced once.
#include "header/header_pills.h"
#include "main_window.h"
#include "notices/announcer.h"
#include "results_feed/results_drawing.h"
#include "results_table/results_delegate.h"
#include "roster/roster.h"
#include "signals.h"
#include "support/window_test.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

// Picks one widget of the window in a table of cases.
using WidgetOf = QWidget* (*)(const MainWindow&);

// The toolkit caches the interface it hands out and drops it when the widget goes, so callers keep
// the pointer as long as the widget lives and never free it.
QAccessibleInterface* interface_of(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    Q_ASSERT(iface != nullptr);
    return iface;
}

// Records `probes` into row `row`'s target and draws the row as a result would.
void probe_and_draw(MainWindow& w, int row, const QList<double>& probes)
{
    // The result goes straight into the record, with no probe run. The row doubles as the index
    // into the records, so both must be in the same order.
    record_probes(*records(w)[static_cast<std::size_t>(row)], probes);
    draw_rows_now(w, {row});
}

// Lets the announcer speak what the turn gave it, and returns what it has said since the
// last call.
QStringList take_spoken(QSignalSpy& spoken)
{
    QCoreApplication::processEvents();
    QStringList out;
    // Each entry of the spy holds the arguments of one emission, and the message is the first of
    // them.
    for (const QList<QVariant>& call : spoken)
        out << call.at(0).toString();
    spoken.clear();
    return out;
}

// Counts the times a widget is shown, and what its accessible name was then: the toolkit tells
// assistive technology of each showing.
class ShowRecorder : public QObject {
public:
    QStringList names_shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter sees the event before the widget handles it, so the name noted is the one set
        // by the time of showing. The cast holds because the recorder is installed on widgets
        // alone.
        if (event->type() == QEvent::Show)
            names_shown << static_cast<QWidget*>(watched)->accessibleName();
        // False passes the event on; true would swallow it, and the widget would not get its show
        // event.
        return false;
    }
};

} // namespace

// The data tables keep their values by meta-type, so both types must be declared before a column
// or a fetch can use them. The macro specialises a template of the toolkit and therefore stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(WidgetOf)
Q_DECLARE_METATYPE(QAccessible::Role)

class TestAccessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test does not run a slot ending in _data as a test. It calls it before the slot of the
    // same name without the ending, which then runs once for each row.
    void controls_have_names_and_roles_data();
    void controls_have_names_and_roles();
    void fields_are_named_by_their_labels_data();
    void fields_are_named_by_their_labels();
    void units_are_described();
    void chart_description_follows_the_selection();
    void pills_are_read_as_plain_text();
    void cells_are_read_whole_under_their_headers();
    void status_changes_are_announced_once();
    void changes_in_one_batch_are_announced_together();
    void an_announcement_shows_a_notification();
    void joined_announcement_data();
    void joined_announcement();
};

// Rows hold functions that find a widget, not widgets: the table is filled before any window
// exists, and each row gets a window of its own.
void TestAccessibility::controls_have_names_and_roles_data()
{
    QTest::addColumn<WidgetOf>("widget");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");

    // The parameter type turns each lambda into a plain function pointer, so what is streamed has
    // exactly the type of its column. Qt Test checks that match and aborts on a difference.
    const auto row = [](const char* tag, WidgetOf widget, const char* name,
                        QAccessible::Role role) {
        QTest::newRow(tag) << widget << QString::fromUtf8(name) << role;
    };
    row(
        "host", [](const MainWindow& w) -> QWidget* { return host_field(w); },
        "Host:", QAccessible::EditableText);
    row(
        "port",
        [](const MainWindow& w) -> QWidget* { return spin_box(w, QStringLiteral("Port:")); },
        "Port:", QAccessible::SpinBox);
    row(
        "interval",
        [](const MainWindow& w) -> QWidget* { return spin_box(w, QStringLiteral("Interval(s):")); },
        "Interval(s):", QAccessible::SpinBox);
    row(
        "timeout",
        [](const MainWindow& w) -> QWidget* { return spin_box(w, QStringLiteral("Timeout(s):")); },
        "Timeout(s):", QAccessible::SpinBox);
    row(
        "start",
        [](const MainWindow& w) -> QWidget* {
            return button(w, QStringLiteral("Start monitoring"));
        },
        "Start monitoring", QAccessible::Button);
    row(
        "table", [](const MainWindow& w) -> QWidget* { return results_table(w); }, "Results",
        QAccessible::Table);
    row(
        "chart", [](const MainWindow& w) -> QWidget* { return chart_view(w); }, "Latency chart",
        QAccessible::Chart);
    row(
        "log", [](const MainWindow& w) -> QWidget* { return activity_log(w); }, "Activity log",
        QAccessible::EditableText);
    // The pill is looked up by its caption, but its accessible name must hold caption and value
    // together, which in a fresh window is IDLE.
    row(
        "state pill",
        [](const MainWindow& w) -> QWidget* {
            return pill(w, QStringLiteral("Monitoring state:"));
        },
        "Monitoring state: IDLE", QAccessible::StaticText);
    row(
        "uptime pill",
        [](const MainWindow& w) -> QWidget* { return pill(w, QStringLiteral("Uptime:")); },
        "Uptime: \u2014", QAccessible::StaticText);
}

void TestAccessibility::controls_have_names_and_roles()
{
    QFETCH(WidgetOf, widget);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);

    MainWindow w;
    QAccessibleInterface* iface = interface_of(widget(w));
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), role);
}

void TestAccessibility::fields_are_named_by_their_labels_data()
{
    QTest::addColumn<WidgetOf>("field");
    QTest::addColumn<QString>("label_text");

    // The explicit WidgetOf is needed here: a bare lambda has a type of its own, which would not
    // match the column.
    QTest::newRow("host") << WidgetOf([](const MainWindow& w) -> QWidget* { return host_field(w); })
                          << "Host:";
    QTest::newRow("port") << WidgetOf([](const MainWindow& w) -> QWidget* {
        return spin_box(w, QStringLiteral("Port:"));
    }) << "Port:";
    QTest::newRow("interval") << WidgetOf([](const MainWindow& w) -> QWidget* {
        return spin_box(w, QStringLiteral("Interval(s):"));
    }) << "Interval(s):";
    QTest::newRow("timeout") << WidgetOf([](const MainWindow& w) -> QWidget* {
        return spin_box(w, QStringLiteral("Timeout(s):"));
    }) << "Timeout(s):";
}

void TestAccessibility::fields_are_named_by_their_labels()
{
    QFETCH(WidgetOf, field);
    QFETCH(QString, label_text);

    MainWindow w;
    // Exactly one label, the one shown beside the field, with its text as shown: no mnemonic
    // marks.
    const auto labels = interface_of(field(w))->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    // A relation is a pair of interface and kind; the interface leads back to the widget. The cast
    // gives null if something other than a QLabel names the field.
    auto* label = qobject_cast<QLabel*>(labels.first().first->object());
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), label_text);
    // The buddy is what ties a label to its field in the toolkit, and it also decides where the
    // label's mnemonic puts the focus.
    QCOMPARE(label->buddy(), field(w));
}

// The labels show the unit only as "(s)", so the description has to spell it out. The space after
// "Seconds" makes sure that more words follow.
void TestAccessibility::units_are_described()
{
    MainWindow w;
    QVERIFY(interface_of(spin_box(w, QStringLiteral("Interval(s):")))
                ->text(QAccessible::Description)
                .startsWith("Seconds "));
    QVERIFY(interface_of(spin_box(w, QStringLiteral("Timeout(s):")))
                ->text(QAccessible::Description)
                .startsWith("Seconds "));
}

void TestAccessibility::chart_description_follows_the_selection()
{
    MainWindow w;
    // Fetched once and asked again after each selection: the description must be worked out when
    // asked for, not fixed when the interface is made.
    QAccessibleInterface* chart = interface_of(chart_view(w));
    QVERIFY(chart->text(QAccessible::Description).startsWith("No target selected"));

    add_by_hand(w, QStringLiteral("127.0.0.1"), 8081);
    add_by_hand(w, QStringLiteral("127.0.0.2"), 8082);
    // The second row goes first because the first target added is already selected; choosing row 0
    // here would change nothing.
    results_table(w)->selectRow(1);
    QCOMPARE(chart->text(QAccessible::Description),
             QStringLiteral("Latency in milliseconds of 127.0.0.2:8082 over its last 60 probes"));
    results_table(w)->selectRow(0);
    QVERIFY(chart->text(QAccessible::Description).contains("127.0.0.1:8081"));
}

void TestAccessibility::pills_are_read_as_plain_text()
{
    QWidget card;
    auto* row = new QHBoxLayout(&card);
    HeaderPills pills(&card, row);
    // Two of six online after 17 seconds. The pills stand on a bare card, so these numbers can be
    // given directly, with no monitoring behind them.
    pills.show_running(2, 6, 17);
    QLabel* state = pill(card, QStringLiteral("Monitoring state:"));
    QCOMPARE(interface_of(state)->text(QAccessible::Name),
             QStringLiteral("Monitoring state: RUNNING \u2022 2/6 ONLINE"));
    QCOMPARE(interface_of(pill(card, QStringLiteral("Uptime:")))->text(QAccessible::Name),
             QStringLiteral("Uptime: 17s"));
    QVERIFY(state->text().contains("<span")); // what is drawn stays the pill's markup
    // The label found earlier is asked again, so its name must follow the change back and not keep
    // the running text.
    pills.show_idle();
    QCOMPARE(interface_of(state)->text(QAccessible::Name),
             QStringLiteral("Monitoring state: IDLE"));
}

void TestAccessibility::cells_are_read_whole_under_their_headers()
{
    // Declared before the table so that it outlives the table built on it.
    Roster roster;
    ResultsTable table(roster, nullptr);
    roster.append({{{"127.0.0.1", 5555}, "127.0.0.1"}});
    // The default reason word is the refused one, which gives the OFFLINE and REFUSED expected
    // below.
    record_probes(*roster.records()[0], {failed_probe});
    roster.draw_results({0});
    // A widget cannot be resized below its minimum width, so the minimum goes first; otherwise the
    // 400 pixels might not be granted and the target text might fit.
    table.setMinimumWidth(0);
    table.resize(400, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    const QString whole = QStringLiteral("127.0.0.1:5555 (127.0.0.1)");
    // Drawn shortened: the column is far narrower than the text.
    const int width = table.columnWidth(col(Column::target));
    // Proves the setup: if the text were drawn whole at this width, reading it whole from the cell
    // would show nothing.
    QVERIFY(elide_target_text(whole, table.fontMetrics(), width) != whole);

    QAccessibleTableInterface* cells = interface_of(&table)->tableInterface();
    QVERIFY(cells != nullptr);
    QCOMPARE(cells->columnCount(), COLUMN_COUNT);
    const QStringList headers = column_headers();
    // Texts are expected for the first three columns; the remaining ones are checked for a cell
    // and its header.
    const QStringList texts{whole, "OFFLINE", "REFUSED"};
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        QAccessibleInterface* cell = cells->cellAt(0, column);
        QVERIFY(cell != nullptr);
        if (column < texts.size())
            QCOMPARE(cell->text(QAccessible::Name), texts[column]);
        // The toolkit makes header cells anew for each question and leaves them to the asker.
        const auto over = cell->tableCellInterface()->columnHeaderCells();
        // The name is read before the loop below deletes the interfaces, and only when there is
        // exactly one, since an empty list has no first element.
        const QString header = over.size() == 1 ? over.first()->text(QAccessible::Name) : QString();
        for (QAccessibleInterface* made : over)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        // Compared only after the deletion: a failing QCOMPARE returns from the test at once and
        // would leave the header interfaces undeleted.
        QCOMPARE(over.size(), 1);
        QCOMPARE(header, headers[column]);
    }
}

// The steps build on one another, as whether a result is announced depends on the status before
// it: online, offline, offline twice more, online, online gives two announcements in all.
void TestAccessibility::status_changes_are_announced_once()
{
    MainWindow w;
    QSignalSpy spoken(w.findChild<Announcer*>(), &Announcer::spoken);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 8081);

    probe_and_draw(w, 0, {4.0});
    QCOMPARE(take_spoken(spoken), QStringList()); // a first result is no change
    probe_and_draw(w, 0, {failed_probe});
    QCOMPARE(take_spoken(spoken), QStringList{"127.0.0.1:8081 OFFLINE, REFUSED"});
    probe_and_draw(w, 0, {failed_probe});
    probe_and_draw(w, 0, {failed_probe});
    QCOMPARE(take_spoken(spoken), QStringList()); // still OFFLINE
    probe_and_draw(w, 0, {5.0});
    QCOMPARE(take_spoken(spoken), QStringList{"127.0.0.1:8081 ONLINE"});
    probe_and_draw(w, 0, {6.0});
    QCOMPARE(take_spoken(spoken), QStringList());
}

void TestAccessibility::changes_in_one_batch_are_announced_together()
{
    MainWindow w;
    QSignalSpy spoken(w.findChild<Announcer*>(), &Announcer::spoken);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 8081);
    add_by_hand(w, QStringLiteral("127.0.0.2"), 8082);
    // Both targets need a first result, so that the failures below count as changes. What these
    // two draws say is not taken separately, so the single message expected at the end also shows
    // that they said nothing.
    probe_and_draw(w, 0, {4.0});
    probe_and_draw(w, 1, {4.0});

    // Recorded without drawing: probe_and_draw would draw each row by itself and split the batch.
    // Both updates are signalled first, then one draw_now handles them together.
    record_probes(*records(w)[0], {failed_probe}, reason::timeout);
    record_probes(*records(w)[1], {failed_probe});
    Q_EMIT bridge(w)->updated(0);
    Q_EMIT bridge(w)->updated(1);
    drawing(w)->draw_now();
    QCOMPARE(take_spoken(spoken),
             QStringList{"127.0.0.1:8081 OFFLINE, TIMEOUT. 127.0.0.2:8082 OFFLINE, REFUSED"});
}

void TestAccessibility::an_announcement_shows_a_notification()
{
    QWidget window;
    auto* announcer = new Announcer(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(interface_of(announcer)->role(), QAccessible::Notification);
    QVERIFY(!announcer->isVisible()); // nothing said yet
    // No size, so the hidden announcer takes no room in the window.
    QCOMPARE(announcer->size(), QSize(0, 0));

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Screen readers read a notification as it appears, by its name; the same message twice is
    // read twice.
    ShowRecorder shows;
    announcer->installEventFilter(&shows);
    for (const QString message : {"a:1 OFFLINE, DNS", "a:1 OFFLINE, DNS"}) {
        announcer->announce(message);
        // Gives each message a turn of its own, since the announcer speaks once the event loop
        // runs.
        QCoreApplication::processEvents();
    }
    QCOMPARE(shows.names_shown, QStringList({"a:1 OFFLINE, DNS", "a:1 OFFLINE, DNS"}));
    QCOMPARE(interface_of(announcer)->text(QAccessible::Name), QStringLiteral("a:1 OFFLINE, DNS"));
#endif
}

void TestAccessibility::joined_announcement_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<qsizetype>("total"); // 0: the messages are all there are
    QTest::addColumn<QString>("joined");

    QTest::newRow("none") << QStringList{} << qsizetype{0} << "";
    QTest::newRow("one") << QStringList{"a:1 ONLINE"} << qsizetype{0} << "a:1 ONLINE";
    // A message may itself hold a comma, so messages are parted by a full stop and a space.
    QTest::newRow("three, all read") << QStringList{"a:1 ONLINE", "b:2 OFFLINE, DNS", "c:3 ONLINE"}
                                     << qsizetype{0} << "a:1 ONLINE. b:2 OFFLINE, DNS. c:3 ONLINE";
    // Three messages are worded and the rest counted: 5 - 3 = 2.
    QTest::newRow("five, two counted")
        << QStringList{"a:1 ONLINE", "b:2 ONLINE", "c:3 ONLINE", "d:4 ONLINE", "e:5 ONLINE"}
        << qsizetype{0} << "a:1 ONLINE. b:2 ONLINE. c:3 ONLINE. 2 more targets changed";
    // Here the total, not the length of the list, gives the count: 1400 - 3 = 1397.
    QTest::newRow("three worded of 1400")
        << QStringList{"a:1 ONLINE", "b:2 ONLINE", "c:3 ONLINE"} << qsizetype{1400}
        << "a:1 ONLINE. b:2 ONLINE. c:3 ONLINE. 1397 more targets changed";
}

void TestAccessibility::joined_announcement()
{
    QFETCH(QStringList, messages);
    QFETCH(qsizetype, total);
    QFETCH(QString, joined);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(::joined_announcement(messages, total), joined);
}

// Makes a QApplication, which widgets need, and runs the slots. The include after it brings in the
// meta-object code, as the class is declared in a source file and not in a header.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
