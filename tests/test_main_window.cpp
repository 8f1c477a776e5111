// The window as it stands right after start-up.
#include "app_info.h"
#include "main_window.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void title_and_minimum_size();
    void table_columns_and_settings();
    void widget_texts_and_object_names();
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

void TestMainWindow::table_columns_and_settings()
{
    MainWindow w;
    QTableWidget* t = w.table;
    QCOMPARE(t->rowCount(), 0);
    QCOMPARE(t->columnCount(), 10);
    const QStringList expected = {"Target", "Status", "Reason", "Last(ms)", "Min",
                                  "Avg",    "Max",    "OK",     "FAIL",     "Success%"};
    for (int c = 0; c < 10; ++c) {
        QCOMPARE(t->horizontalHeaderItem(c)->text(), expected[c]);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(c), QHeaderView::Stretch);
    }
    QVERIFY(!t->verticalHeader()->isVisible());
    QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(t->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestMainWindow::widget_texts_and_object_names()
{
    MainWindow w;
    QCOMPARE(w.lbl_title->text(), QStringLiteral("Corvane TCP Monitor"));
    QCOMPARE(w.lbl_title->objectName(), QStringLiteral("Title"));
    QCOMPARE(w.lbl_sub->text(),
             QStringLiteral("Powered by %1  \u2022  Multi-host monitoring").arg(POWERED));
    QCOMPARE(w.lbl_sub->objectName(), QStringLiteral("Sub"));
    QCOMPARE(w.chart_title->text(), QStringLiteral("Latency chart (select a target)"));
    QCOMPARE(w.chart_title->objectName(), QStringLiteral("Sub"));
    QVERIFY(w.in_host->placeholderText().startsWith(QStringLiteral("IP o Dominio (ej: ")));

    for (QLabel* pill : {w.pill_state, w.pill_uptime}) {
        QCOMPARE(pill->objectName(), QStringLiteral("Pill"));
        QCOMPARE(pill->textFormat(), Qt::RichText);
        QCOMPARE(pill->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    }

    const QList<QPair<QPushButton*, QPair<QString, QString>>> buttons = {
        {w.btn_add, {"Add target", ""}},      {w.btn_remove, {"Remove", "Danger"}},
        {w.btn_import, {"Import TXT", ""}},   {w.btn_export, {"Export TXT", ""}},
        {w.btn_start, {"Start monitoring", "Primary"}}, {w.btn_stop, {"Stop", ""}}};
    for (const auto& [button, text_and_name] : buttons) {
        QCOMPARE(button->text(), text_and_name.first);
        QCOMPARE(button->objectName(), text_and_name.second);
    }

    QStringList cards;
    for (const QFrame* frame : w.findChildren<QFrame*>())
        if (frame->objectName().startsWith(QStringLiteral("Card")))
            cards << frame->objectName();
    cards.sort();
    QCOMPARE(cards, QStringList({"Card", "Card", "CardSoft"}));

    QStringList labels;
    for (const QLabel* label : w.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : {"Host:", "Port:", "Interval(s):", "Timeout(s):"})
        QVERIFY2(labels.contains(QLatin1String(text)), text);
}

void TestMainWindow::spin_box_ranges()
{
    MainWindow w;
    struct Box {
        QSpinBox* box;
        int min, max, value;
    };
    for (const Box& b : {Box{w.in_port, 1, 65535, 80}, Box{w.in_interval, 1, 60, 1},
                         Box{w.in_timeout, 1, 10, 1}}) {
        QCOMPARE(b.box->minimum(), b.min);
        QCOMPARE(b.box->maximum(), b.max);
        QCOMPARE(b.box->value(), b.value);
    }
}

void TestMainWindow::initial_button_states()
{
    MainWindow w;
    QVERIFY(!w.btn_start->isEnabled());
    QVERIFY(!w.btn_stop->isEnabled());
    QVERIFY(w.btn_add->isEnabled());
    QVERIFY(w.btn_remove->isEnabled());
    QVERIFY(w.btn_import->isEnabled());
    QVERIFY(w.btn_export->isEnabled());
}

void TestMainWindow::log_holds_only_the_greeting()
{
    MainWindow w;
    QVERIFY(w.log->isReadOnly());
    QVERIFY(!w.log->isUndoRedoEnabled());
    QCOMPARE(w.log->toPlainText(),
             QStringLiteral("Corvane TCP Monitor listo. Agregá targets y presioná Start monitoring."));
}

void TestMainWindow::idle_pills()
{
    MainWindow w;
    QVERIFY(w.pill_state->text().contains(QStringLiteral(">IDLE</span>")));
    QVERIFY(w.pill_uptime->text().contains(QStringLiteral(">Uptime: \u2014</span>")));
    QCOMPARE(w.ui_timer->interval(), 500);
    QVERIFY(w.ui_timer->isActive());
    QVERIFY(!w.ui_timer->isSingleShot());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
