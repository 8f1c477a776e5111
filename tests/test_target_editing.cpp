// Adding and removing targets by hand, the button rules, and the chart following the
// current row. Runs in a private network namespace: names it adds are looked up with no
// resolver reachable, so they come back without an address and nothing leaves the machine.
#include "box_watcher.h"
#include "main_window.h"
#include "support/window_test.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Drives the window's own controls, so the host arrives untrimmed and every check behind the Add
// button applies. It reports nothing: callers read the outcome from the records, the table, the
// log or the boxes seen. Both fields keep their contents afterwards, unless the window itself
// changes them.
void add(MainWindow& w, const QString& host, int port)
{
    host_field(w)->setText(host);
    spin_box(w, QStringLiteral("Port:"))->setValue(port);
    QTest::mouseClick(button(w, QStringLiteral("Add target")), Qt::LeftButton);
}

} // namespace

// Each test slot builds its own window, so no target or log line passes from one test to the next.
// A slot ending in _data runs before its namesake and supplies the rows that QFETCH reads. A
// BoxWatcher is declared after the window it accompanies, so it is destroyed before that window.
class TestTargetEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void add_trims_logs_and_fills_a_row_of_dashes();
    void refused_input_data();
    void refused_input();
    void same_host_other_port_and_other_case_are_new_targets();
    void first_add_selects_row_zero_and_later_adds_keep_it();
    void remove_with_no_current_row_does_nothing();
    void remove_does_nothing_while_running();
    void chart_follows_the_current_row_through_removals();
    void control_rules_along_a_session();
    void enter_adds_and_delete_removes_unless_monitoring();
    void port_field_adds_what_it_shows_data();
    void port_field_adds_what_it_shows();
};

void TestTargetEditing::add_trims_logs_and_fills_a_row_of_dashes()
{
    MainWindow w;
    BoxWatcher boxes;
    // Blanks on both sides, a space and a tab among them: the stored host must come out as "a.b".
    add(w, QStringLiteral("  a.b \t"), 80);
    add(w, QStringLiteral(" 127.0.0.1 "), 8080);

    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(records(w).size(), std::size_t{2});
    QCOMPARE(records(w)[0]->host, std::string("a.b"));
    // A name has no address just after the add, while an address given literally is its own and is
    // set at once.
    QVERIFY(!records(w)[0]->ip);
    QCOMPARE(records(w)[1]->ip, std::optional<std::string>("127.0.0.1"));
    // The host field keeps what was typed.
    QCOMPARE(host_field(w)->text(), QStringLiteral(" 127.0.0.1 "));

    // The address in parentheses appears only for a target that has one, so the name stands alone
    // and the literal address shows twice.
    QCOMPARE(first_column(w), (QStringList{"a.b:80", "127.0.0.1:8080 (127.0.0.1)"}));
    // Nothing has been probed yet, so every result column of both rows holds the em dash.
    for (int row = 0; row < 2; ++row)
        for (const Column column : RESULT_COLUMNS)
            QCOMPARE(cell_text(w, row, column), QStringLiteral("\u2014"));

    // The second add wrote the last block, so the first add's line is the one before it. The
    // pattern is anchored at both ends and leaves only the digits of the time open; the check
    // after it looks at the line's end alone.
    const QTextBlock added_a = activity_log(w)->document()->lastBlock().previous();
    QVERIFY2(
        QRegularExpression(QStringLiteral("^INFO \\[\\d\\d:\\d\\d:\\d\\d\\] INFO  Added a\\.b:80$"))
            .match(added_a.text())
            .hasMatch(),
        qPrintable(added_a.text()));
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Added 127.0.0.1:8080")));
}

void TestTargetEditing::refused_input_data()
{
    // One row is one second attempt, made on port 80 after "a.b" was accepted there. The icon
    // travels as an int, which is why the rows and the comparison both cast it.
    QTest::addColumn<QString>("second_host"); // added after "a.b" on port 80
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // Shared by the bare name, the incomplete address and the blank host: all three are refused as
    // invalid hosts, with one wording.
    const QString invalid_text = QStringLiteral(
        "Ingresá una IP completa (x.x.x.x) o un dominio con punto (ej: example.com).");
    QTest::newRow("bare name") << "localhost" << int(QMessageBox::Warning) << "Host inválido"
                               << invalid_text;
    QTest::newRow("incomplete address")
        << "10.0.0" << int(QMessageBox::Warning) << "Host inválido" << invalid_text;
    QTest::newRow("blank") << "   " << int(QMessageBox::Warning) << "Host inválido" << invalid_text;
    QTest::newRow("duplicate") << "a.b" << int(QMessageBox::Information) << "Duplicado"
                               << "Ese target ya existe.";
    // Trimming comes before the search for duplicates: " a.b  " becomes "a.b", which is already
    // listed on port 80, so the box says duplicate and not invalid host.
    QTest::newRow("duplicate once trimmed")
        << " a.b  " << int(QMessageBox::Information) << "Duplicado"
        << "Ese target ya existe.";
}

void TestTargetEditing::refused_input()
{
    QFETCH(QString, second_host);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);

    MainWindow w;
    BoxWatcher boxes;
    add(w, QStringLiteral("a.b"), 80);
    // Counted after the accepted add, so an equal count at the end means that the refusal wrote no
    // line of its own.
    const int log_lines = activity_log(w)->document()->blockCount();

    add(w, second_host, 80);

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(int(boxes.seen[0].icon), icon);
    QCOMPARE(boxes.seen[0].title, title);
    QCOMPARE(boxes.seen[0].text, text);
    QCOMPARE(boxes.seen[0].buttons, 1);
    QCOMPARE(records(w).size(), std::size_t{1});
    QCOMPARE(results_table(w)->rowCount(), 1);
    QCOMPARE(activity_log(w)->document()->blockCount(), log_lines);
    // The refused text stays as typed, outer blanks included: " a.b  " is still there with its
    // three spaces.
    QCOMPARE(host_field(w)->text(), second_host);
}

// A target is a duplicate only when host and port both match exactly. Against a.b:80, a.b:81
// differs by port and A.b:80 by case, so all three are listed, in the order they were added.
void TestTargetEditing::same_host_other_port_and_other_case_are_new_targets()
{
    MainWindow w;
    BoxWatcher boxes;
    add(w, QStringLiteral("a.b"), 80);
    add(w, QStringLiteral("a.b"), 81);
    add(w, QStringLiteral("A.b"), 80);
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(first_column(w), (QStringList{"a.b:80", "a.b:81", "A.b:80"}));
}

void TestTargetEditing::first_add_selects_row_zero_and_later_adds_keep_it()
{
    MainWindow w;
    BoxWatcher boxes;
    // Qt gives -1 as the current row when there is none.
    QCOMPARE(results_table(w)->currentRow(), -1);
    add(w, QStringLiteral("a.b"), 80);
    QCOMPARE(results_table(w)->currentRow(), 0);
    QCOMPARE(chart_title(w)->text(), QStringLiteral("Latency chart: a.b:80"));

    add(w, QStringLiteral("c.d"), 80);
    QCOMPARE(results_table(w)->currentRow(), 0);
    // Moving to row 1 before the third add tells keeping the current row apart from going back to
    // row 0: after the add at row 0, both would have looked the same.
    results_table(w)->selectRow(1);
    add(w, QStringLiteral("e.f"), 80);
    QCOMPARE(results_table(w)->currentRow(), 1);
    QCOMPARE(chart_title(w)->text(), QStringLiteral("Latency chart: c.d:80"));
}

void TestTargetEditing::remove_with_no_current_row_does_nothing()
{
    MainWindow w;
    BoxWatcher boxes;
    QTest::mouseClick(button(w, QStringLiteral("Remove")),
                      Qt::LeftButton); // enabled on a fresh window
    QCOMPARE(activity_log(w)->document()->blockCount(), 1);

    add(w, QStringLiteral("a.b"), 80);
    // clear() on the selection model drops the current index as well as the selection;
    // clearSelection() would leave the row current, and Remove would have a target.
    results_table(w)->selectionModel()->clear();
    const int log_lines = activity_log(w)->document()->blockCount();
    // The button is enabled, so the click does reach it, and the lack of a current row is what
    // must stop the removal.
    QVERIFY(button(w, QStringLiteral("Remove"))->isEnabled());
    QTest::mouseClick(button(w, QStringLiteral("Remove")), Qt::LeftButton);
    QCOMPARE(records(w).size(), std::size_t{1});
    QCOMPARE(activity_log(w)->document()->blockCount(), log_lines);
    QVERIFY(boxes.seen.isEmpty());
}

// Remove is disabled while monitoring runs: pressing it changes nothing and says nothing.
// (The Delete key, which presses it, is tried in enter_adds_and_delete_removes_unless_monitoring.)
void TestTargetEditing::remove_does_nothing_while_running()
{
    // Declared before the window, so the listener outlives it: locals are destroyed in reverse
    // order.
    AcceptingListener server;
    QVERIFY(server.isListening());
    MainWindow w;
    BoxWatcher boxes;
    add(w, QStringLiteral("127.0.0.1"), server.port());
    QTest::mouseClick(button(w, QStringLiteral("Start monitoring")), Qt::LeftButton);
    QVERIFY(monitoring(w));
    QVERIFY(!button(w, QStringLiteral("Remove"))->isEnabled());
    // A row is current, so a removal would have a target; the disabled button is all that holds it
    // back.
    QCOMPARE(results_table(w)->currentRow(), 0);

    QTest::mouseClick(button(w, QStringLiteral("Remove")), Qt::LeftButton);
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(records(w).size(), std::size_t{1});
    QCOMPARE(results_table(w)->rowCount(), 1);
    // Searches the whole log and not just its last line, so a removal would be found even if
    // monitoring had written something after it.
    QVERIFY(log_texts(w).filter(QStringLiteral("INFO  Removed")).isEmpty());
    QTest::mouseClick(button(w, QStringLiteral("Stop")), Qt::LeftButton);
}

void TestTargetEditing::chart_follows_the_current_row_through_removals()
{
    MainWindow w;
    BoxWatcher boxes;
    add(w, QStringLiteral("a.b"), 80);
    add(w, QStringLiteral("c.d"), 80);
    add(w, QStringLiteral("e.f"), 80);
    // Only the second target has a result, so its line tells whose history is drawn.
    records(w)[1]->record({true, 42.0, reason::ok});
    results_table(w)->selectRow(0);

    // Removing row 0 moves c.d up into it. The current row number is 0 before and after, so the
    // chart has to follow the target and not wait for the number to change.
    QTest::mouseClick(button(w, QStringLiteral("Remove")), Qt::LeftButton);
    QCOMPARE(first_column(w), (QStringList{"c.d:80", "e.f:80"}));
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Removed a.b:80")));
    QCOMPARE(results_table(w)->currentRow(), 0);
    QCOMPARE(chart_title(w)->text(), QStringLiteral("Latency chart: c.d:80"));
    // The single result recorded for c.d is drawn at index 0 with its 42 ms; a.b had no results,
    // so this line can't be left over from it.
    QCOMPARE(chart_points(w), (QList<QPointF>{{0, 42.0}}));

    // e.f has no results: selecting it must empty the line that c.d had drawn.
    results_table(w)->selectRow(1);
    QCOMPARE(chart_title(w)->text(), QStringLiteral("Latency chart: e.f:80"));
    QVERIFY(chart_points(w).isEmpty());
    // The first click removes e.f from the bottom row, and the current row falls back to c.d. The
    // second click removes c.d and leaves the list empty, which is why the last log line below
    // names c.d.
    QTest::mouseClick(button(w, QStringLiteral("Remove")), Qt::LeftButton);
    QTest::mouseClick(button(w, QStringLiteral("Remove")), Qt::LeftButton);
    QCOMPARE(results_table(w)->rowCount(), 0);
    QCOMPARE(chart_title(w)->text(), QStringLiteral("Latency chart (select a target)"));
    QVERIFY(chart_points(w).isEmpty());
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Removed c.d:80")));
}

void TestTargetEditing::control_rules_along_a_session()
{
    AcceptingListener server;
    QVERIFY(server.isListening());
    MainWindow w;
    BoxWatcher boxes;

    // One stage of a single session. act carries the window on from the state the previous step
    // left, so the steps can't be reordered or run alone.
    struct Step {
        const char* name;
        std::function<void()> act;
        // start, stop, add, remove, import, export
        std::array<bool, 6> enabled;
    };
    const std::vector<Step> steps = {
        // The rules are first applied by an action, so a fresh window keeps Remove and
        // Export enabled.
        {"fresh", [] {}, {false, false, true, true, true, true}},
        {"one target",
         [&] { add(w, QStringLiteral("127.0.0.1"), server.port()); },
         {true, false, true, true, true, true}},
        {"running",
         [&] { QTest::mouseClick(button(w, QStringLiteral("Start monitoring")), Qt::LeftButton); },
         {false, true, false, false, false, true}},
        {"stopped",
         [&] { QTest::mouseClick(button(w, QStringLiteral("Stop")), Qt::LeftButton); },
         {true, false, true, true, true, true}},
        {"emptied",
         [&] { QTest::mouseClick(button(w, QStringLiteral("Remove")), Qt::LeftButton); },
         {false, false, true, false, true, false}},
    };
    // In the order of Step::enabled, as the loop below pairs the two by index. The buttons are
    // found by their labels once and belong to the window.
    const std::array<QPushButton*, 6> buttons = {
        button(w, QStringLiteral("Start monitoring")), button(w, QStringLiteral("Stop")),
        button(w, QStringLiteral("Add target")),       button(w, QStringLiteral("Remove")),
        button(w, QStringLiteral("Import TXT")),       button(w, QStringLiteral("Export TXT"))};
    // From "fresh" to "one target" only Start changes, to enabled. While running, only Stop and
    // Export are left; once emptied, only Add and Import. A failure names the step and the button,
    // as in "running: Remove".
    for (const Step& step : steps) {
        step.act();
        for (std::size_t b = 0; b < buttons.size(); ++b)
            QVERIFY2(buttons[b]->isEnabled() == step.enabled[b],
                     qPrintable(QStringLiteral("%1: %2").arg(step.name, buttons[b]->text())));
    }
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(!monitoring(w));
}

void TestTargetEditing::enter_adds_and_delete_removes_unless_monitoring()
{
    AcceptingListener server;
    QVERIFY(server.isListening());
    MainWindow w;
    BoxWatcher boxes;
    w.show();
    // Focus and key handling depend on the window being active, so this comes before any key is
    // sent.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString loopback = QStringLiteral("127.0.0.1");
    // The first column's text for a loopback target: the address shows twice, as host and as
    // resolved address.
    const auto listed = [&](int port) {
        return QStringLiteral("127.0.0.1:%1 (127.0.0.1)").arg(port);
    };

    // Enter in the host field, and the keypad's Enter in the port field, add as the button.
    host_field(w)->setText(loopback);
    spin_box(w, QStringLiteral("Port:"))->setValue(server.port());
    host_field(w)->setFocus();
    QTest::keyClick(host_field(w), Qt::Key_Return);
    // Another port makes this a second target; the host field still holds the loopback address.
    spin_box(w, QStringLiteral("Port:"))->setValue(1);
    spin_box(w, QStringLiteral("Port:"))->setFocus();
    QTest::keyClick(spin_box(w, QStringLiteral("Port:")), Qt::Key_Enter);
    QCOMPARE(first_column(w), (QStringList{listed(server.port()), listed(1)}));
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Added 127.0.0.1:1")));
    // With the button's checks.
    QTest::keyClick(spin_box(w, QStringLiteral("Port:")), Qt::Key_Return);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Duplicado"));
    // The box took the window's activation with it.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // While monitoring neither key does anything, not even say why.
    button(w, QStringLiteral("Start monitoring"))->click();
    // Port 2 isn't listed, so an add that got through would succeed and show in the records and
    // the log, rather than be stopped as a duplicate.
    spin_box(w, QStringLiteral("Port:"))->setValue(2);
    QTest::keyClick(spin_box(w, QStringLiteral("Port:")), Qt::Key_Return);
    results_table(w)->setFocus();
    results_table(w)->selectRow(1);
    QVERIFY(results_table(w)->hasFocus());
    QTest::keyClick(results_table(w), Qt::Key_Delete);
    QCOMPARE(records(w).size(), std::size_t{2});
    QVERIFY(log_texts(w).filter(QStringLiteral("INFO  Added 127.0.0.1:2")).isEmpty());
    QVERIFY(log_texts(w).filter(QStringLiteral("INFO  Removed")).isEmpty());
    // Still the one box from the duplicate above: the two keys raised none.
    QCOMPARE(boxes.seen.size(), 1);
    // click() sends no mouse event, so the focus stays on the table for the Delete key that
    // follows.
    button(w, QStringLiteral("Stop"))->click();

    // Delete removes the selected target.
    QTest::keyClick(results_table(w), Qt::Key_Delete);
    QCOMPARE(first_column(w), (QStringList{listed(server.port())}));
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Removed 127.0.0.1:1")));
    QCOMPARE(boxes.seen.size(), 1);
}

void TestTargetEditing::port_field_adds_what_it_shows_data()
{
    QTest::addColumn<QString>("typed"); // keys typed into the emptied port field
    QTest::addColumn<bool>("by_enter"); // Enter in the field, else a click on Add
    QTest::addColumn<int>("added");     // the port added; 0: refused
    QTest::addColumn<QString>("shown"); // what the field shows afterwards
    struct Case {
        const char* name;
        QString typed;
        int added;
        QString shown;
    };
    // 0 and 65536 lie just outside the accepted range of 1 to 65535. The spaced port is expected
    // back as "443", without its spaces.
    const Case cases[] = {
        {"empty", "", 0, ""},
        {"0", "0", 0, "0"},
        {"65536 typed digit by digit", "65536", 0, "65536"},
        // A sixth digit was once dropped unseen: 1234567 showed, and added, 12345.
        {"a sixth and seventh digit", "1234567", 0, "1234567"},
        {"a valid port", "8080", 8080, "8080"},
        {"a valid port with spaces", " 443 ", 443, "443"},
    };
    // Six cases by two ways of submitting give twelve rows, named like "empty, Enter" and "empty,
    // Add".
    for (const Case& c : cases)
        for (const bool by_enter : {true, false})
            QTest::addRow("%s, %s", c.name, by_enter ? "Enter" : "Add")
                << c.typed << by_enter << c.added << c.shown;
}

// What the field shows is what Add takes, or nothing: the spin box's last valid port (80,
// already listed here) never stands in for text that is not a port.
void TestTargetEditing::port_field_adds_what_it_shows()
{
    QFETCH(QString, typed);
    QFETCH(bool, by_enter);
    QFETCH(int, added);
    QFETCH(QString, shown);

    MainWindow w;
    BoxWatcher boxes;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    host_field(w)->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(button(w, QStringLiteral("Add target")), Qt::LeftButton);
    // The port wasn't touched, so this also pins the field's initial 80. With 80 taken, a refused
    // text that fell back to it would raise "Duplicado" instead of the "Puerto inválido" expected
    // below.
    QCOMPARE(first_column(w), QStringList{"127.0.0.1:80 (127.0.0.1)"});

    spin_box(w, QStringLiteral("Port:"))->setFocus();
    QTRY_VERIFY(spin_box(w, QStringLiteral("Port:"))->hasFocus());
    // The keys go to whichever widget has the focus, as real typing does. Ctrl+A and Backspace
    // empty the field first, so the digits don't join the 80 already there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    // Compared before submitting, so a digit dropped during typing fails here and isn't confused
    // with a change made by Enter or by leaving the field.
    QCOMPARE(spin_box(w, QStringLiteral("Port:"))->text().trimmed(),
             typed.trimmed()); // spaces go as they are typed
    // Both ways matter: a QSpinBox normally puts a valid value in place of unacceptable text when
    // editing ends, be it by Enter or by loss of focus.
    if (by_enter)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else
        QTest::mouseClick(button(w, QStringLiteral("Add target")),
                          Qt::LeftButton); // takes the focus from the field

    if (added == 0) {
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Puerto inválido"));
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Ingresá un puerto entre 1 y 65535."));
        QCOMPARE(boxes.seen[0].buttons, 1);
        QCOMPARE(records(w).size(), std::size_t{1});
        // The last line is still the one from the first add, so the refusal logged nothing.
        QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Added 127.0.0.1:80")));
    } else {
        QVERIFY(boxes.seen.isEmpty());
        QCOMPARE(records(w).size(), std::size_t{2});
        QCOMPARE(records(w)[1]->port, added);
        QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Added 127.0.0.1:%1").arg(added)));
    }
    // Holds for both outcomes: a refused "1234567" stays whole in the field, and an accepted port
    // is still shown after the add.
    QCOMPARE(spin_box(w, QStringLiteral("Port:"))->text(), shown);
}

// Supplies main(), which creates the application object and runs the slots. The .moc include after
// it is needed because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestTargetEditing)
#include "test_target_editing.moc"
