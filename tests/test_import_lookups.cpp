// Importing against a slow name server: the window keeps running while the addresses are
// looked up, the result is the one a plain walk over the file gives, and Cancel stops it
// part-way. The test has a network and mounts of its own: a DNS server on its loopback,
// and a resolv.conf that points the system resolver there.
#include "host.h"
#include "main_window.h"
#include "support/answered_dialogs.h"
#include "support/private_mounts.h"
#include "support/private_network.h"
#include "support/slow_name_server.h"
#include "support/timing.h"
#include "support/window_test.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

// "h{first}.slow.test:{port}" … one line per name, ports from 1000 on.
QByteArray names(int first, int count)
{
    QByteArray out;
    for (int n = first; n < first + count; ++n)
        out += QStringLiteral("h%1.slow.test:%2\n").arg(n).arg(1000 + n).toUtf8();
    return out;
}

// What the GUI thread did while an import ran: how late a 10-ms timer got, and what the
// progress dialog showed.
struct Watch {
    QTimer ticker;
    QElapsedTimer since_tick;
    qint64 worst_gap_ms = 0;
    QStringList labels;
    bool dialog_modal = false;
    QString dialog_title;

    explicit Watch(std::function<void(QProgressDialog*)> on_dialog = {})
    {
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [this, on_dialog] {
            worst_gap_ms = std::max(worst_gap_ms, since_tick.restart());
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            dialog_modal = dialog->windowModality() == Qt::WindowModal;
            dialog_title = dialog->windowTitle();
            if (labels.isEmpty() || labels.last() != dialog->labelText())
                labels << dialog->labelText();
            if (on_dialog)
                on_dialog(dialog);
        });
        ticker.start(10);
        since_tick.start();
    }
};

} // namespace

class TestImportLookups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void slow_lookups_keep_the_window_running_and_give_the_file_order();
    void cancel_keeps_what_was_added_and_returns_at_once();
    void add_keeps_the_window_running();

private:
    QTemporaryDir dir;
    std::unique_ptr<SlowNameServer> server;
};

void TestImportLookups::initTestCase()
{
    std::string why = enter_private_network();
    if (why.empty())
        why = enter_private_mounts();
    if (!why.empty())
        QSKIP(why.c_str());
    const QString conf = dir.filePath(QStringLiteral("resolv.conf"));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("nameserver 127.0.0.1\noptions timeout:20 attempts:1\n");
    file.close();
    why = bind_file(conf.toStdString(), "/etc/resolv.conf");
    QVERIFY2(why.empty(), why.c_str());
}

void TestImportLookups::slow_lookups_keep_the_window_running_and_give_the_file_order()
{
    SlowNameServer server(std::chrono::milliseconds(160));
    QVERIFY2(server.error().empty(), server.error().c_str());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# Corvane TCP Monitor targets (host:port)\n"
               "h1.slow.test:1001\n"
               "not a target\n"
               "192.0.2.200:9\n" // already listed
               "nowhere.slow.test:82\n"
               "h1.slow.test:1001\n" // repeated
               "192.0.2.7:443\n" +
               names(2, 24));
    file.close();

    AnsweredDialogs answer(path);
    MainWindow w(answer, resolve_ip);
    w.show();
    add_by_hand(w, QStringLiteral("192.0.2.200"), 9);
    results_table(w)->selectRow(0);
    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    results_table(w)->viewport()->installEventFilter(&counter);

    bool clicked = false;
    Watch watch([&](QProgressDialog*) {
        // The window is not to be used meanwhile: Remove would take the selected row away.
        if (!clicked)
            QTest::mouseClick(button(w, QStringLiteral("Remove")), Qt::LeftButton);
        clicked = true;
    });
    QElapsedTimer took;
    took.start();
    button(w, QStringLiteral("Import TXT"))->click();
    const qint64 import_ms = took.elapsed();

    QStringList expected = {"192.0.2.200:9 (192.0.2.200)", "h1.slow.test:1001 (192.0.2.1)",
                            "nowhere.slow.test:82", "192.0.2.7:443 (192.0.2.7)"};
    for (int n = 2; n < 26; ++n)
        expected << QStringLiteral("h%1.slow.test:%2 (192.0.2.%1)").arg(n).arg(1000 + n);
    QCOMPARE(first_column(w), expected);
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Imported 27 targets from list.txt")));
    QVERIFY(button(w, QStringLiteral("Start monitoring"))->isEnabled());

    // 26 names at 160 ms each: the window ran all along, and the dialog came up on its own.
    QVERIFY2(import_ms >= 26 * 160, qPrintable(QString::number(import_ms)));
    QVERIFY(server.queries() >= 26);
    // Looked up on the GUI thread, the names would have held it for the whole import; a busy
    // machine delays a tick by far less than half of that.
    QVERIFY2(watch.worst_gap_ms < 26 * 160 / 2, qPrintable(QString::number(watch.worst_gap_ms)));
    QVERIFY(paints > 0);
    QVERIFY(clicked);
    QCOMPARE(watch.dialog_title, QStringLiteral("Import targets"));
    QVERIFY(watch.dialog_modal);
    QVERIFY(!watch.labels.isEmpty());
    QVERIFY(watch.labels.last().startsWith(QStringLiteral("Looking up addresses: ")));
    QVERIFY(watch.labels.last().endsWith(QStringLiteral(" of 27")));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestImportLookups::cancel_keeps_what_was_added_and_returns_at_once()
{
    // Slow enough that an answer can never come between the Cancel and the return, unless
    // the return waited for it.
    SlowNameServer server(std::chrono::milliseconds(1000));
    QVERIFY2(server.error().empty(), server.error().c_str());
    const QString path = dir.filePath(QStringLiteral("long list.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(names(1, 30));
    file.close();

    AnsweredDialogs answer(path);
    MainWindow w(answer, resolve_ip);
    w.show();
    int shown_when_cancelled = -1;
    int answers_when_cancelled = -1;
    Watch watch([&](QProgressDialog* dialog) {
        if (shown_when_cancelled >= 0 || dialog->value() < 2)
            return;
        shown_when_cancelled = dialog->value();
        answers_when_cancelled = server.answers();
        auto* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
    });

    button(w, QStringLiteral("Import TXT"))->click();

    // The lookup in flight is not waited for: its answer has not come yet.
    QVERIFY(shown_when_cancelled >= 2);
    QCOMPARE(server.answers(), answers_when_cancelled);
    QStringList expected;
    for (int n = 1; n <= shown_when_cancelled; ++n)
        expected << QStringLiteral("h%1.slow.test:%2 (192.0.2.%1)").arg(n).arg(1000 + n);
    QCOMPARE(first_column(w), expected);
    QVERIFY(
        last_log_line(w).endsWith(QStringLiteral("] INFO  Imported %1 targets from long list.txt")
                                      .arg(shown_when_cancelled)));
    QCOMPARE(results_table(w)->currentRow(), 0);
    QVERIFY(button(w, QStringLiteral("Start monitoring"))->isEnabled());

    // Its answer, when it comes, changes nothing.
    QTRY_VERIFY_WITH_TIMEOUT(server.answers() > answers_when_cancelled,
                             static_cast<int>(5000 * TIME_SCALE));
    QCoreApplication::processEvents();
    QCOMPARE(first_column(w), expected);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestImportLookups::add_keeps_the_window_running()
{
    constexpr int lookup_ms = 2400;
    SlowNameServer server{std::chrono::milliseconds(lookup_ms)};
    QVERIFY2(server.error().empty(), server.error().c_str());
    MainWindow w;
    w.show();
    host_field(w)->setText(QStringLiteral(" h7.slow.test "));
    spin_box(w, QStringLiteral("Port:"))->setValue(7007);

    Watch watch;
    QElapsedTimer took;
    took.start();
    QTest::mouseClick(button(w, QStringLiteral("Add target")), Qt::LeftButton);
    const qint64 add_ms = took.elapsed();

    // The same result as a lookup on the GUI thread, while the window ran all along.
    QCOMPARE(first_column(w), QStringList{QStringLiteral("h7.slow.test:7007 (192.0.2.7)")});
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Added h7.slow.test:7007")));
    QCOMPARE(results_table(w)->currentRow(), 0);
    QVERIFY2(add_ms >= lookup_ms, qPrintable(QString::number(add_ms)));
    // Looked up on the GUI thread, the name would have held it for the whole lookup; a busy
    // machine delays a tick by far less than half of that.
    QVERIFY2(watch.worst_gap_ms < lookup_ms / 2, qPrintable(QString::number(watch.worst_gap_ms)));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestImportLookups)
#include "test_import_lookups.moc"
