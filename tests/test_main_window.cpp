// The window as it stands right after start-up.
#include "main_window.h"
#include "program_info/app_info.h"
#include "support/window_test.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <cstdlib>

// Pins down what a newly built main window shows and allows before any monitoring: its title and
// size limits, table layout and selection, texts, object names, input ranges, button states, log
// and pills. Each test builds its own window, so no state carries over and the order of tests does
// not matter. Widgets are mostly looked up by their visible text or caption, so renaming one
// affects the tests that search for it. Column is registered as a metatype so that a data table
// can carry it.
Q_DECLARE_METATYPE(Column)

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void title_and_minimum_size();
    void table_selects_one_whole_row_and_edits_nothing();
    void table_columns_data();
    void table_columns();
    void widget_texts_and_object_names();
    void button_texts_and_object_names_data();
    void button_texts_and_object_names();
    void spin_boxes_hold_their_ranges_data();
    void spin_boxes_hold_their_ranges();
    void initial_button_states();
    void log_holds_only_the_greeting();
    void idle_pills();
};

void TestMainWindow::title_and_minimum_size()
{
    MainWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Corvane TCP Monitor v3.2"));
    QCOMPARE(w.minimumSize(), QSize(1180, 740));
    w.show();
    // Asks for less than the minimum on purpose: QWidget raises a requested size to its minimum,
    // so the window must not end up below 1180 by 740.
    w.resize(400, 300);
    QVERIFY(w.width() >= 1180);
    QVERIFY(w.height() >= 740);
}

void TestMainWindow::table_selects_one_whole_row_and_edits_nothing()
{
    MainWindow w;
    // Two rows are needed to tell a selection that moves from one that grows.
    add_by_hand(w, QStringLiteral("a.b"), 80);
    add_by_hand(w, QStringLiteral("c.d"), 80);
    w.show();
    // The clicks below aim at cell rectangles, which need a table that has been laid out on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget* t = results_table(w);
    QCOMPARE(t->rowCount(), 2);
    QVERIFY(!t->verticalHeader()->isVisible());

    // Mouse events go to the viewport, because visualItemRect gives viewport coordinates and the
    // cells are drawn there, not on the table widget itself.
    const auto click = [t](int row, int column, Qt::KeyboardModifiers keys = {}) {
        const QRect cell = t->visualItemRect(t->item(row, column));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, keys, cell.center());
    };
    // A click on a single cell in the middle must select all ten items of its row.
    click(1, col(Column::avg));
    QCOMPARE(t->selectedItems().size(), 10);
    QCOMPARE(t->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(t->selectionModel()->selectedRows().first().row(), 1);
    // Ctrl+click would add a second row if multiple selection were allowed; here the selection
    // must move from row 1 to row 0.
    click(0, col(Column::target), Qt::ControlModifier);
    QCOMPARE(t->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(t->selectionModel()->selectedRows().first().row(), 0);

    // Double-click and F2 are the usual ways to open a cell editor. An open editor for a text cell
    // would be a QLineEdit inside the viewport, so finding none there shows that neither worked.
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {},
                       t->visualItemRect(t->item(0, col(Column::target))).center());
    QTest::keyClick(t, Qt::Key_F2);
    QCOMPARE(t->viewport()->findChild<QLineEdit*>(), nullptr);
    QCOMPARE(t->item(0, col(Column::target))->text(), QStringLiteral("a.b:80"));
}

// Positions are written out as numbers, not derived from the enum, so reordering Column or the
// headers makes a row fail.
void TestMainWindow::table_columns_data()
{
    QTest::addColumn<Column>("column");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("header");

    QTest::newRow("target") << Column::target << 0 << "Target";
    QTest::newRow("status") << Column::status << 1 << "Status";
    QTest::newRow("reason") << Column::reason << 2 << "Reason";
    QTest::newRow("last") << Column::last_ms << 3 << "Last(ms)";
    QTest::newRow("min") << Column::min << 4 << "Min";
    QTest::newRow("avg") << Column::avg << 5 << "Avg";
    QTest::newRow("max") << Column::max << 6 << "Max";
    QTest::newRow("ok") << Column::ok << 7 << "OK";
    QTest::newRow("fail") << Column::fail << 8 << "FAIL";
    QTest::newRow("success") << Column::success_pct << 9 << "Success%";
}

void TestMainWindow::table_columns()
{
    QFETCH(Column, column);
    QFETCH(int, position);
    QFETCH(QString, header);

    MainWindow w;
    // The columns get their widths when the shown table is laid out, so they are measured only
    // after that.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget* t = results_table(w);
    QCOMPARE(col(column), position);
    QCOMPARE(t->columnCount(), 10);
    QCOMPARE(t->horizontalHeaderItem(position)->text(), header);
    // All ten share the table's width.
    const int share = t->viewport()->width() / 10;
    // One pixel of slack covers the remainder of the division: a viewport 1003 wide gives a share
    // of 100, and three columns have to be 101.
    QVERIFY2(std::abs(t->columnWidth(position) - share) <= 1,
             qPrintable(QStringLiteral("%1 of %2").arg(t->columnWidth(position)).arg(share)));
}

void TestMainWindow::widget_texts_and_object_names()
{
    MainWindow w;
    // The names the style sheet selects.
    QLabel* title = find_named<QLabel>(w, QStringLiteral("Corvane TCP Monitor"));
    QVERIFY(title != nullptr);
    QCOMPARE(title->objectName(), QStringLiteral("Title"));
    QLabel* sub = find_named<QLabel>(
        w, QStringLiteral("Powered by %1  \u2022  Multi-host monitoring").arg(POWERED));
    QVERIFY(sub != nullptr);
    QCOMPARE(sub->objectName(), QStringLiteral("Sub"));
    for (const QString& what : {QStringLiteral("Monitoring state:"), QStringLiteral("Uptime:")})
        QCOMPARE(pill(w, what)->objectName(), QStringLiteral("Pill"));
    QCOMPARE(chart_title(w)->text(), QStringLiteral("Latency chart (select a target)"));
    QCOMPARE(chart_title(w)->objectName(), QStringLiteral("Sub"));
    QVERIFY(host_field(w)->placeholderText().startsWith(QStringLiteral("IP o Dominio (ej: ")));

    QStringList cards;
    // QLabel and the table derive from QFrame too, so this search returns more than the cards, and
    // the name prefix picks them out. Sorting makes the comparison independent of the order in
    // which the widgets were created.
    for (const QFrame* frame : w.findChildren<QFrame*>())
        if (frame->objectName().startsWith(QStringLiteral("Card")))
            cards << frame->objectName();
    cards.sort();
    QCOMPARE(cards, QStringList({"Card", "Card", "CardSoft"}));

    QStringList labels;
    // isVisibleTo asks whether the label would be visible if the window were, so it works here
    // although the window is never shown.
    for (const QLabel* label : w.findChildren<QLabel*>())
        if (label->isVisibleTo(&w)) // the find bar's wait until it is asked for
            labels << label->text();
    // Keeps only the texts that end in a colon, the captions of the input fields.
    labels = labels.filter(QRegularExpression(QStringLiteral(":$")));
    labels.sort();
    QCOMPARE(labels, QStringList({"Host:", "Interval(s):", "Port:", "Timeout(s):"}));
}

// An empty object name means that the button has none.
void TestMainWindow::button_texts_and_object_names_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("object_name"); // the style sheet's name, if any

    QTest::newRow("add") << "Add target"
                         << "";
    QTest::newRow("remove") << "Remove"
                            << "Danger";
    QTest::newRow("import") << "Import TXT"
                            << "";
    QTest::newRow("export") << "Export TXT"
                            << "";
    QTest::newRow("start") << "Start monitoring"
                           << "Primary";
    QTest::newRow("stop") << "Stop"
                          << "";
}

void TestMainWindow::button_texts_and_object_names()
{
    QFETCH(QString, text);
    QFETCH(QString, object_name);

    MainWindow w;
    // The visible text is the search key, so this ties each caption to its object name in one
    // step.
    QCOMPARE(button(w, text)->objectName(), object_name);
}

void TestMainWindow::spin_boxes_hold_their_ranges_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");

    // The columns are the smallest value, the largest and the one at start-up; 65535 is the
    // highest TCP port.
    QTest::newRow("port") << "Port:" << 1 << 65535 << 80;
    QTest::newRow("interval") << "Interval(s):" << 1 << 60 << 1;
    QTest::newRow("timeout") << "Timeout(s):" << 1 << 10 << 1;
}

// What the box starts at, and that neither the keys nor typing take it past either end.
void TestMainWindow::spin_boxes_hold_their_ranges()
{
    QFETCH(QString, label);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);

    MainWindow w;
    QSpinBox* box = spin_box(w, label);
    QCOMPARE(box->value(), value);
    box->setValue(max);
    // Stepping up at the top must neither exceed the limit nor wrap round to the minimum; the step
    // down below checks the other end.
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->value(), max);
    box->setValue(min);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->value(), min);
    // Selecting the old text makes the typed digits replace it instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, QString::number(max + 1));
    // Turns the typed text into the value at once, without Enter or a loss of focus. Keys that
    // would pass the limit may be refused, so typing 61 for the interval can leave 6; the check
    // therefore asks only for a value within the range.
    box->interpretText();
    QVERIFY(box->value() >= min && box->value() <= max);
}

void TestMainWindow::initial_button_states()
{
    MainWindow w;
    // Start needs a target and Stop needs a run, and a new window has neither. The other four are
    // enabled even though the list is empty.
    QVERIFY(!button(w, QStringLiteral("Start monitoring"))->isEnabled());
    QVERIFY(!button(w, QStringLiteral("Stop"))->isEnabled());
    QVERIFY(button(w, QStringLiteral("Add target"))->isEnabled());
    QVERIFY(button(w, QStringLiteral("Remove"))->isEnabled());
    QVERIFY(button(w, QStringLiteral("Import TXT"))->isEnabled());
    QVERIFY(button(w, QStringLiteral("Export TXT"))->isEnabled());
}

void TestMainWindow::log_holds_only_the_greeting()
{
    MainWindow w;
    QVERIFY(activity_log(w)->isReadOnly());
    // With undo on, a QTextDocument also keeps a history of its edits, which would grow with each
    // line logged.
    QVERIFY(!activity_log(w)->isUndoRedoEnabled());
    // Comparing the whole list also proves that nothing else was logged during start-up.
    QCOMPARE(log_texts(w),
             QStringList{"Corvane TCP Monitor listo. Agregá targets y presioná Start monitoring."});
}

void TestMainWindow::idle_pills()
{
    MainWindow w;
    // The pill holds rich text. Including the closing bracket before the word and the tag after it
    // makes IDLE the full content of its span, not just a part of it.
    QVERIFY(pill(w, QStringLiteral("Monitoring state:"))
                ->text()
                .contains(QStringLiteral(">IDLE</span>")));
    // Without a run the uptime is a dash, not 0s.
    QVERIFY(pill(w, QStringLiteral("Uptime:"))
                ->text()
                .contains(QStringLiteral(">Uptime: \u2014</span>")));
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
