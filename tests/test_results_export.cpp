// The results table's actions: Copy of the selected row, and the results written as CSV, read
// back with a real CSV reader (Python's csv module).
#include "box_watcher.h"
#include "csv_text/csv_text.h"
#include "host.h"
#include "main_window.h"
#include "results_table/results_csv.h"
#include "support/answered_dialogs.h"
#include "support/csv_reader.h"
#include "support/loopback.h"
#include "support/window_test.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The table's action named `text`.
QAction* table_action(const MainWindow& w, const QString& text)
{
    // The text must match exactly, including the ellipsis character in the export action's name.
    // The first match wins, and the null returned when nothing matches has to be checked before
    // the action is triggered.
    for (QAction* action : results_table(w)->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Three targets as the table shows them: one ONLINE, one OFFLINE without a latency, one
// without a result, at `third_port`.
void fill(MainWindow& w, int third_port = 7303)
{
    add_by_hand(w, QStringLiteral("127.0.0.1"), 7301);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 7302);
    add_by_hand(w, QStringLiteral("127.0.0.1"), third_port);
    // Records are indexed in the order the targets were added, so 0 and 1 are ports 7301 and 7302.
    // The third target gets no probe and stays all dashes.
    record_probes(*records(w)[0], {12.3, 20.0});
    record_probes(*records(w)[1], {failed_probe});
    // Recording alone does not put a result on the screen, so both probed rows are drawn here
    // before a test reads their cells.
    draw_rows_now(w, {0});
    draw_rows_now(w, {1});
}

// The first ten names are the table's own columns and the last three come from each target's
// history. The order matters, as the tests below pick fields by index, such as 10 for "status
// since".
const QStringList headers{"Target",       "Status",     "Reason",       "Last(ms)", "Min",
                          "Avg",          "Max",        "OK",           "FAIL",     "Success%",
                          "status since", "times down", "time down (s)"};

} // namespace

class TestResultsExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void csv_field_data();
    void csv_field();
    void results_csv();
    void copy_puts_the_selected_row_on_the_clipboard();
    void the_export_reads_back_as_the_table_shows();
    void a_failed_export_is_said();
    void keys_open_the_table_menu_data();
    void keys_open_the_table_menu();
};

void TestResultsExport::initTestCase()
{
    // A failure in initTestCase makes Qt Test run none of the tests, so without the interpreter
    // the cause is reported once rather than as an unreadable CSV later.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty(),
             "python3 is in the package list");
}

void TestResultsExport::csv_field_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "a.b:80 (192.0.2.7)"
                           << "a.b:80 (192.0.2.7)";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("comma") << "a,b"
                           << "\"a,b\"";
    // A field holding a quote is enclosed in quotes and each quote inside is doubled, so say "hi"
    // gains two outer quotes and two inner ones.
    QTest::newRow("quote") << "say \"hi\""
                           << "\"say \"\"hi\"\"\"";
    QTest::newRow("line break") << "a\nb"
                                << "\"a\nb\"";
    QTest::newRow("carriage return") << "a\rb"
                                     << "\"a\rb\"";
    QTest::newRow("not ASCII") << "h\u00f6st:1"
                               << "h\u00f6st:1";
}

void TestResultsExport::csv_field()
{
    QFETCH(QString, field);
    QFETCH(QString, written);
    // The leading :: is needed because this slot has the same name as the function under test and
    // would hide it. The same goes for results_csv below.
    QCOMPARE(::csv_field(field), written);
}

void TestResultsExport::results_csv()
{
    // Local time, 12:00:05. The expected text is local time too, so the result does not depend on
    // the machine's time zone.
    const QDateTime noon(QDate(2026, 3, 1), QTime(12, 0, 5));
    const Moment since{
        std::chrono::system_clock::time_point(std::chrono::milliseconds(noon.toMSecsSinceEpoch())),
        std::chrono::steady_clock::now()};
    // Moves the wall clock and the steady clock by the same amount, so that the printed times and
    // the measured durations agree.
    const auto at = [&](int s) {
        return Moment{since.wall + std::chrono::seconds(s), since.steady + std::chrono::seconds(s)};
    };
    // Down from 0 to 30 s, up until 100 s, then down again with no end. Exported at 160 s that
    // makes two times down and 30 + 60 = 90 seconds, with the current status dating from 12:00:05
    // + 100 s = 12:01:45.
    StatusHistory down_twice;
    down_twice.change_to(false, since);
    down_twice.change_to(true, at(30));
    down_twice.change_to(false, at(100));
    const QString dash = QStringLiteral("\u2014");
    const std::vector<ResultRow> rows{
        {{"a.b:80", dash, dash, dash, dash, dash, dash, dash, dash, dash}, {}},
        {{"h\u00f6st.example:443 (192.0.2.7)", "OFFLINE", "REFUSED", dash, "1.00", "2.50", "4.00",
          "2", "3", "40.0"},
         down_twice}};
    // With no rows the header line is still written, ended by CRLF.
    QCOMPARE(QString::fromUtf8(::results_csv({}, at(0))),
             headers.join(u',') + QStringLiteral("\r\n"));
    // The target without a history has ten empty fields, nine for its dashes and one for "status
    // since", and then zeros for the two counts.
    QCOMPARE(QString::fromUtf8(::results_csv(rows, at(160))),
             headers.join(u',') +
                 "\r\n"
                 "a.b:80,,,,,,,,,,,0,0\r\n"
                 "h\u00f6st.example:443 (192.0.2.7),OFFLINE,REFUSED,,1.00,2.50,4.00,2,3,40.0,"
                 "2026-03-01T12:01:45,2,90\r\n");
}

void TestResultsExport::copy_puts_the_selected_row_on_the_clipboard()
{
    MainWindow w;
    fill(w);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QClipboard* clipboard = QGuiApplication::clipboard();

    results_table(w)->selectRow(1);
    results_table(w)->setFocus();
    // Emptied first, so that text left from earlier cannot pass for the result of the key press.
    clipboard->clear();
    QTest::keyClick(results_table(w), Qt::Key_C, Qt::ControlModifier);
    // The whole row goes out as ten cells joined by tabs. Unlike in the CSV, the dashes are kept:
    // four of them, for the latencies of a target that never answered.
    QCOMPARE(clipboard->text(),
             QStringLiteral("127.0.0.1:7302 (127.0.0.1)\tOFFLINE\tREFUSED\t\u2014\t\u2014\t"
                            "\u2014\t\u2014\t0\t1\t0.0"));

    // The same from the context menu, for the row in front of it.
    results_table(w)->selectRow(0);
    QAction* copy = table_action(w, QStringLiteral("Copy"));
    QVERIFY(copy != nullptr);
    copy->trigger();
    QCOMPARE(clipboard->text(), results_table(w)->row_texts(0).join(u'\t'));
    QCOMPARE(results_table(w)->row_texts(0).size(), COLUMN_COUNT);
    QVERIFY(!clipboard->text().contains(u'\n'));
}

// Written while monitoring runs, the file holds the header and a line per target with the
// cells the table shows, "—" as an empty field, and each target's history.
void TestResultsExport::the_export_reads_back_as_the_table_shows()
{
    QTemporaryDir dir;
    // The proposed name is results.csv, so this different name shows that the dialog's answer
    // decides where the file goes. The log line is expected to give the name without its folder.
    const QString path = dir.filePath(QStringLiteral("results, today.csv"));
    AnsweredDialogs save(path);
    BoxWatcher boxes;
    MainWindow w(save, resolve_ip);
    // Probed once monitoring runs, the target without a result is refused.
    const RefusingPort refusing;
    fill(w, refusing.port());
    QAction* export_csv = table_action(w, QStringLiteral("Export results as CSV\u2026"));
    QVERIFY(export_csv != nullptr);
    export_csv->trigger();
    QCOMPARE(save.asked.size(), 1);
    QCOMPARE(save.asked[0].kind, QStringLiteral("save"));
    QCOMPARE(save.asked[0].caption, QStringLiteral("Export results"));
    QCOMPARE(save.asked[0].proposed_name, QStringLiteral("results.csv"));
    QCOMPARE(save.asked[0].filter, QStringLiteral("CSV files (*.csv)"));
    QVERIFY(last_log_line(w).endsWith(
        QStringLiteral("] INFO  Exported results to results, today.csv")));

    const QList<QStringList> rows = read_csv(path);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], headers);
    for (int row = 0; row < 3; ++row) {
        QStringList shown = results_table(w)->row_texts(row);
        // The pattern is anchored at both ends, so only a cell that is nothing but a dash becomes
        // empty. This changes a copy of the texts, not the table.
        shown.replaceInStrings(QRegularExpression(QStringLiteral("^\u2014$")), QString());
        // The cut at COLUMN_COUNT leaves out the three history fields, which the table does not
        // show and which are checked separately below.
        QCOMPARE(rows[row + 1].mid(0, COLUMN_COUNT), shown);
    }
    QCOMPARE(rows[2].mid(1, 5), (QStringList{"OFFLINE", "REFUSED", "", "", ""}));
    // Ten empty fields, nine result cells and "status since", then zero times down and zero
    // seconds. A null QString compares equal to an empty one, so either form read from the file
    // matches.
    QCOMPARE(rows[3].mid(1), QStringList(10, QString()) << "0"
                                                        << "0");
    // Status since: a local date and time to the second, for targets with a result.
    const QDateTime since = QDateTime::fromString(rows[1][10], Qt::ISODate);
    // The moment of the first result is not known exactly, so anything within a minute of now is
    // accepted.
    QVERIFY2(since.isValid() && std::abs(since.secsTo(QDateTime::currentDateTime())) < 60,
             qPrintable(rows[1][10]));
    QCOMPARE(rows[1].mid(11), (QStringList{"0", "0"}));
    // Only the count is compared for the target that is down: its seconds of down time depend on
    // how long the test has been running.
    QCOMPARE(rows[2][11], QStringLiteral("1"));

    // Allowed while monitoring runs; written whole over the earlier file.
    spin_box(w, QStringLiteral("Interval(s):"))->setValue(1);
    button(w, QStringLiteral("Start monitoring"))->click();
    QVERIFY(monitoring(w));
    // Runs the event loop until the third target's refusal is drawn. Exporting before that would
    // still write an empty reason.
    QTRY_COMPARE(cell_text(w, 2, Column::reason), QStringLiteral("REFUSED"));
    export_csv->trigger();
    QCOMPARE(read_csv(path)[3][2], QStringLiteral("REFUSED"));
    QVERIFY(boxes.seen.isEmpty());
    button(w, QStringLiteral("Stop"))->click();
}

void TestResultsExport::a_failed_export_is_said()
{
    QTemporaryDir dir;
    // The folder is never created, so the file cannot be opened and the system reports ENOENT.
    const QString path = dir.filePath(QStringLiteral("missing folder/results.csv"));
    AnsweredDialogs save(path);
    BoxWatcher boxes;
    MainWindow w(save, resolve_ip);
    fill(w);
    // Kept to compare after the export: a failed one must leave the log as it was, with no line
    // claiming success.
    const QString last = last_log_line(w);
    table_action(w, QStringLiteral("Export results as CSV\u2026"))->trigger();
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("No se pudo exportar"));
    // The system's own wording is asked for with strerror instead of being spelled out, so the
    // check holds in whatever language the system reports errors.
    QVERIFY2(boxes.seen[0].text.contains(QDir::toNativeSeparators(path)) &&
                 boxes.seen[0].text.contains(QString::fromLocal8Bit(std::strerror(ENOENT))),
             qPrintable(boxes.seen[0].text));
    QCOMPARE(last_log_line(w), last);
    QVERIFY(!QFile::exists(path));
}

void TestResultsExport::keys_open_the_table_menu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("F10 alone") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
    // Shift+F10 must match exactly; one more modifier and the menu stays closed.
    QTest::newRow("Ctrl+Shift+F10")
        << int(Qt::Key_F10) << int(Qt::ShiftModifier | Qt::ControlModifier) << false;
}

// The table's menu, by keyboard, at the current row: what is on it is what a right click
// shows.
void TestResultsExport::keys_open_the_table_menu()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    MainWindow w;
    fill(w);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    results_table(w)->selectRow(1);
    results_table(w)->setFocus();
    // The key is sent to whichever widget has the focus, so the test waits until that is the
    // table.
    QTRY_VERIFY(results_table(w)->hasFocus());

    // The menu runs its own event loop: this notes what it offers and where, and closes it.
    QStringList offered;
    QPoint opened_at;
    QTimer closer;
    // Fires every 10 ms and does nothing until a visible menu is up. It has to be started before
    // the key press, since keyClick does not return while the menu is open and nothing else would
    // close it.
    connect(&closer, &QTimer::timeout, &closer, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible())
            return;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                offered << action->text();
        // Read before closing, while the menu is still where it was opened.
        opened_at = menu->pos();
        menu->close();
    });
    closer.start(10);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // An opened menu would have been noted by the time keyClick returned, so an empty list means
    // that none appeared.
    if (!opens) {
        QVERIFY(offered.isEmpty());
        return;
    }
    QCOMPARE(offered,
             (QStringList{"Copy", "Export results as CSV\u2026", "Export for Prometheus\u2026",
                          "Sort by this column", "Find\u2026", "Status changes\u2026"}));
    // Beside the current row, not wherever the pointer happens to be.
    const QRect row =
        results_table(w)->visualRect(results_table(w)->model()->index(1, col(Column::status)));
    // visualRect is in viewport coordinates and the menu's position in global ones, hence the
    // mapping. Only the height is compared: the middle of row 1, the one selected above.
    QCOMPARE(results_table(w)->viewport()->mapFromGlobal(opened_at).y(), row.center().y());
}

QTEST_MAIN(TestResultsExport)
#include "test_results_export.moc"
