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
#include <QTimer>

// Names a widget of the window in a table of cases.
using ButtonField = QPushButton* (MainWindow::*)() const;
using SpinBoxField = QSpinBox* (MainWindow::*)() const;
using LabelField = QLabel* (MainWindow::*)() const;
Q_DECLARE_METATYPE(ButtonField)
Q_DECLARE_METATYPE(SpinBoxField)
Q_DECLARE_METATYPE(LabelField)
Q_DECLARE_METATYPE(Column)

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void title_and_minimum_size();
    void table_settings();
    void table_columns_data();
    void table_columns();
    void widget_texts_and_object_names();
    void pill_labels_data();
    void pill_labels();
    void button_texts_and_object_names_data();
    void button_texts_and_object_names();
    void spin_box_ranges_data();
    void spin_box_ranges();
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
    w.resize(400, 300);
    QVERIFY(w.width() >= 1180);
    QVERIFY(w.height() >= 740);
}

void TestMainWindow::table_settings()
{
    MainWindow w;
    QTableWidget* t = w.table();
    QCOMPARE(t->rowCount(), 0);
    QCOMPARE(t->columnCount(), 10);
    QVERIFY(!t->verticalHeader()->isVisible());
    QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(t->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
}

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
    QCOMPARE(col(column), position);
    QCOMPARE(w.table()->horizontalHeaderItem(position)->text(), header);
    QCOMPARE(w.table()->horizontalHeader()->sectionResizeMode(position), QHeaderView::Stretch);
}

void TestMainWindow::widget_texts_and_object_names()
{
    MainWindow w;
    QCOMPARE(w.lbl_title()->text(), QStringLiteral("Corvane TCP Monitor"));
    QCOMPARE(w.lbl_title()->objectName(), QStringLiteral("Title"));
    QCOMPARE(w.lbl_sub()->text(),
             QStringLiteral("Powered by %1  \u2022  Multi-host monitoring").arg(POWERED));
    QCOMPARE(w.lbl_sub()->objectName(), QStringLiteral("Sub"));
    QCOMPARE(w.latency_chart()->title()->text(), QStringLiteral("Latency chart (select a target)"));
    QCOMPARE(w.latency_chart()->title()->objectName(), QStringLiteral("Sub"));
    QVERIFY(w.in_host()->placeholderText().startsWith(QStringLiteral("IP o Dominio (ej: ")));

    QStringList cards;
    for (const QFrame* frame : w.findChildren<QFrame*>())
        if (frame->objectName().startsWith(QStringLiteral("Card")))
            cards << frame->objectName();
    cards.sort();
    QCOMPARE(cards, QStringList({"Card", "Card", "CardSoft"}));

    QStringList labels;
    for (const QLabel* label : w.findChildren<QLabel*>())
        if (label->isVisibleTo(&w)) // the find bar's wait until it is asked for
            labels << label->text();
    labels = labels.filter(QRegularExpression(QStringLiteral(":$")));
    labels.sort();
    QCOMPARE(labels, QStringList({"Host:", "Interval(s):", "Port:", "Timeout(s):"}));
}

void TestMainWindow::pill_labels_data()
{
    QTest::addColumn<LabelField>("pill");
    QTest::newRow("state") << &MainWindow::pill_state;
    QTest::newRow("uptime") << &MainWindow::pill_uptime;
}

void TestMainWindow::pill_labels()
{
    QFETCH(LabelField, pill);

    MainWindow w;
    QCOMPARE((w.*pill)()->objectName(), QStringLiteral("Pill"));
    QCOMPARE((w.*pill)()->textFormat(), Qt::RichText);
    QCOMPARE((w.*pill)()->alignment(), Qt::AlignCenter);
}

void TestMainWindow::button_texts_and_object_names_data()
{
    QTest::addColumn<ButtonField>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("object_name");

    QTest::newRow("add") << &MainWindow::btn_add << "Add target"
                         << "";
    QTest::newRow("remove") << &MainWindow::btn_remove << "Remove"
                            << "Danger";
    QTest::newRow("import") << &MainWindow::btn_import << "Import TXT"
                            << "";
    QTest::newRow("export") << &MainWindow::btn_export << "Export TXT"
                            << "";
    QTest::newRow("start") << &MainWindow::btn_start << "Start monitoring"
                           << "Primary";
    QTest::newRow("stop") << &MainWindow::btn_stop << "Stop"
                          << "";
}

void TestMainWindow::button_texts_and_object_names()
{
    QFETCH(ButtonField, button);
    QFETCH(QString, text);
    QFETCH(QString, object_name);

    MainWindow w;
    QCOMPARE((w.*button)()->text(), text);
    QCOMPARE((w.*button)()->objectName(), object_name);
}

void TestMainWindow::spin_box_ranges_data()
{
    QTest::addColumn<SpinBoxField>("box");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");

    QTest::newRow("port") << &MainWindow::in_port << 1 << 65535 << 80;
    QTest::newRow("interval") << &MainWindow::in_interval << 1 << 60 << 1;
    QTest::newRow("timeout") << &MainWindow::in_timeout << 1 << 10 << 1;
}

void TestMainWindow::spin_box_ranges()
{
    QFETCH(SpinBoxField, box);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);

    MainWindow w;
    QCOMPARE((w.*box)()->minimum(), min);
    QCOMPARE((w.*box)()->maximum(), max);
    QCOMPARE((w.*box)()->value(), value);
}

void TestMainWindow::initial_button_states()
{
    MainWindow w;
    QVERIFY(!w.btn_start()->isEnabled());
    QVERIFY(!w.btn_stop()->isEnabled());
    QVERIFY(w.btn_add()->isEnabled());
    QVERIFY(w.btn_remove()->isEnabled());
    QVERIFY(w.btn_import()->isEnabled());
    QVERIFY(w.btn_export()->isEnabled());
}

void TestMainWindow::log_holds_only_the_greeting()
{
    MainWindow w;
    QVERIFY(w.log_pane()->isReadOnly());
    QVERIFY(!w.log_pane()->isUndoRedoEnabled());
    QCOMPARE(log_texts(w),
             QStringList{"Corvane TCP Monitor listo. Agregá targets y presioná Start monitoring."});
}

void TestMainWindow::idle_pills()
{
    MainWindow w;
    QVERIFY(w.pill_state()->text().contains(QStringLiteral(">IDLE</span>")));
    QVERIFY(w.pill_uptime()->text().contains(QStringLiteral(">Uptime: \u2014</span>")));
    QCOMPARE(w.ui_timer()->interval(), 500);
    QVERIFY(w.ui_timer()->isActive());
    QVERIFY(!w.ui_timer()->isSingleShot());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
