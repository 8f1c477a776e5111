// Exporting and importing the target list through the window, on real files in a
// temporary folder. Runs in a private network namespace: imported names are looked up with
// no resolver reachable, so nothing leaves the machine.
#include "box_watcher.h"
#include "host.h"
#include "main_window.h"
#include "prometheus_files.h"
#include "support/answered_dialogs.h"
#include "support/private_mounts.h"
#include "support/window_test.h"
#include "target_file.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#endif

namespace {

// A window listing a.b:80 whose file dialogs answer `answer`, and the boxes it shows.
struct AnsweredWindow {
    // The order of the members matters: the window's initializer uses the dialogs, so they are
    // declared before it. Destruction runs the other way, and the window goes while the dialogs
    // and the box watcher still exist.
    explicit AnsweredWindow(QString answer) : dialogs(std::move(answer))
    {
        add_by_hand(w, QStringLiteral("a.b"), 80);
    }

    BoxWatcher boxes;
    AnsweredDialogs dialogs;
    MainWindow w{dialogs, resolve_ip};
};

// A file that cannot be opened gives a marker instead of empty bytes, so a missing file never
// compares equal to an empty one.
QByteArray read_all(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Replaces whatever the file held. The bytes are on disk for other readers once the function
// returns, as the file is closed with its scope. A failed check marks the test as failed but
// returns from this helper alone.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Lists the targets of `lines` after those `w` has, as Import does from a file of its own
// folder. The dialogs answer as before, and have been asked nothing.
void import_lines(MainWindow& w, AnsweredDialogs& dialogs, const QByteArray& lines)
{
    // A folder apart from the one under test, so that listings of that folder do not pick up this
    // file. It is deleted on return, when the import is already done.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString path = elsewhere.filePath(QStringLiteral("list.txt"));
    write_file(path, lines);
    // Swaps in the path of the list and keeps the caller's answer, which is put back after the
    // click. The click returns only when the import is over.
    const QString answer = std::exchange(dialogs.answer, path);
    button(w, QStringLiteral("Import TXT"))->click();
    dialogs.answer = answer;
    // Callers count the dialogs asked from here on. The import still adds its line to the log, so
    // they must take their line count after this call.
    dialogs.asked.clear();
}

// The table's menu action that reads `text`.
QAction* table_action(const MainWindow& w, const QString& text)
{
    for (QAction* action : results_table(w)->actions())
        if (action->text() == text)
            return action;
    // qFatal ends the program, which is why no return follows the loop.
    qFatal("no action \"%s\" in the table's menu", qPrintable(text));
}

// Triggers the action itself without opening the menu. The text must match to the last character,
// which is an ellipsis and not three dots.
void export_for_prometheus(const MainWindow& w)
{
    table_action(w, QStringLiteral("Export for Prometheus\u2026"))->trigger();
}

// A text document has at least one block even when empty, so an empty log counts as 1. Mostly good
// for comparing before and after.
int log_lines(const MainWindow& w)
{
    return activity_log(w)->document()->blockCount();
}

// Read from the records and not from the table, so no resolved address follows the port as it can
// in first_column.
QStringList listed(const MainWindow& w)
{
    QStringList out;
    for (const auto& t : records(w))
        out << QStringLiteral("%1:%2").arg(QString::fromStdString(t->host)).arg(t->port);
    return out;
}

// The box a failed file action shows: a warning naming the file and the system's reason.
void expect_failure_box(const BoxWatcher& boxes, const QString& title, const QString& path,
                        const QString& reason)
{
    // This check also guards the indexing below, as a mismatch returns before seen[0] is touched.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.seen[0].title, title);
    QCOMPARE(boxes.seen[0].buttons, 1);
    // The box shows the path in the platform's own form, with backslashes on Windows, while Qt
    // paths use forward slashes.
    QVERIFY2(boxes.seen[0].text.contains(QDir::toNativeSeparators(path)),
             qPrintable(boxes.seen[0].text));
    // An empty reason is contained in any text, so a row without one checks the path alone.
    QVERIFY2(boxes.seen[0].text.contains(reason), qPrintable(boxes.seen[0].text));
}

// The expected text comes from the system at run time, so the tests do not depend on its wording
// or language; strerror answers in the locale's encoding.
QString system_reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Built from pointer and length, so the constants need no terminating zero.
const QByteArray header = QByteArray(TARGET_FILE_HEADER.data(), TARGET_FILE_HEADER.size());
const QByteArray eol = QByteArray(PLATFORM_LINE_END.data(), PLATFORM_LINE_END.size());

} // namespace

class TestFileActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void export_then_import_gives_the_same_targets_in_order();
    void import_skips_bad_lines_and_duplicates_in_file_and_list();
    void import_of_nothing_acceptable_logs_zero_and_applies_the_rules();
    void cancelled_dialogs_do_nothing();
    void initTestCase();
    void unreadable_file_is_said_and_changes_nothing_data();
    void unreadable_file_is_said_and_changes_nothing();
    void unwritable_export_is_said_and_changes_nothing_data();
    void unwritable_export_is_said_and_changes_nothing();
    void export_failing_while_writing_leaves_the_earlier_file();
    void import_does_nothing_while_running();
    void prometheus_export_writes_three_files_into_the_chosen_folder();
    void prometheus_export_failure_is_said_and_keeps_earlier_files_data();
    void prometheus_export_failure_is_said_and_keeps_earlier_files();
    void system_dialogs_ask_with_caption_name_and_filter();

private:
    QString no_private_mounts; // why not, when the test could not have mounts of its own
};

// Qt Test runs this before the first test, wherever it is declared. A refusal is kept as text and
// fails nothing here: only the cases that need a mount skip, with that text as the reason. An
// empty text means that mounts can be made.
void TestFileActions::initTestCase()
{
#ifdef Q_OS_LINUX
    no_private_mounts = QString::fromStdString(enter_private_mounts());
#else
    no_private_mounts = QStringLiteral("needs Linux mount namespaces");
#endif
}

void TestFileActions::export_then_import_gives_the_same_targets_in_order()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A subfolder and a name with a space: the log is expected to give the file's name alone,
    // without its folder.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString path = dir.filePath(QStringLiteral("sub/my list.txt"));
    BoxWatcher boxes;

    AnsweredDialogs save(path);
    MainWindow source(save, resolve_ip);
    add_by_hand(source, QStringLiteral("a.b"), 80);
    add_by_hand(source, QStringLiteral("192.0.2.7"), 443);
    QTest::mouseClick(button(source, QStringLiteral("Export TXT")), Qt::LeftButton);

    QCOMPARE(save.asked.size(), 1);
    QCOMPARE(save.asked[0].kind, QStringLiteral("save"));
    QCOMPARE(save.asked[0].caption, QStringLiteral("Export targets"));
    QCOMPARE(save.asked[0].proposed_name, QStringLiteral("targets.txt"));
    QCOMPARE(save.asked[0].filter, QStringLiteral("Text files (*.txt)"));
    // Header first, then one target a line in list order, each ended by the platform's line end.
    // The addresses shown in the table are not saved.
    QCOMPARE(read_all(path), header + eol + "a.b:80" + eol + "192.0.2.7:443" + eol);
    QVERIFY(
        last_log_line(source).endsWith(QStringLiteral("] INFO  Exported targets to my list.txt")));

    // A second window with an empty list, so that all it shows afterwards comes from the file.
    AnsweredDialogs open(path);
    MainWindow restored(open, resolve_ip);
    QTest::mouseClick(button(restored, QStringLiteral("Import TXT")), Qt::LeftButton);

    QCOMPARE(open.asked.size(), 1);
    QCOMPARE(open.asked[0].kind, QStringLiteral("open"));
    QCOMPARE(open.asked[0].caption, QStringLiteral("Import targets"));
    QCOMPARE(open.asked[0].filter, QStringLiteral("Text files (*.txt)"));
    QCOMPARE(listed(restored), (QStringList{"a.b:80", "192.0.2.7:443"}));
    // An address resolves to itself without a resolver and is repeated in brackets; a.b finds none
    // and stands alone.
    QCOMPARE(first_column(restored), (QStringList{"a.b:80", "192.0.2.7:443 (192.0.2.7)"}));
    QCOMPARE(cell_text(restored, 1, Column::success_pct), QStringLiteral("\u2014"));
    QVERIFY(last_log_line(restored).endsWith(
        QStringLiteral("] INFO  Imported 2 targets from my list.txt")));
    QCOMPARE(results_table(restored)->currentRow(), 0);
    QVERIFY(button(restored, QStringLiteral("Start monitoring"))->isEnabled());
    QVERIFY(boxes.seen.isEmpty());
}

void TestFileActions::import_skips_bad_lines_and_duplicates_in_file_and_list()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    // The literal is split after the byte-order mark because a hex escape takes every hex digit
    // that follows, and the f of "first" is one.
    write_file(path, "\xEF\xBB\xBF"
                     "first.line:1\r\n" // behind a byte-order mark
                     "   # note\r"
                     " c.d : 9 \n" // already listed
                     "a.b:80 # web\n"
                     "a.b:80\n"
                     "\n"
                     "a.b:080\n" // the same target again
                     "A.b:80\n"
                     "a.b:80:90\n"
                     "x\xFFy.z:70000\n"
                     "e.f:0\n");
    BoxWatcher boxes;
    AnsweredDialogs open(path);
    MainWindow w(open, resolve_ip);
    add_by_hand(w, QStringLiteral("c.d"), 9);

    button(w, QStringLiteral("Import TXT"))->click();

    // The listed c.d:9 stays first, and its spaced copy adds nothing. 080 reads as 80 and repeats
    // a.b:80, while A.b differs by case and is kept. The line with two ports is dropped. The byte
    // that is not valid UTF-8 vanishes from xy.z, and the ports 70000 and 0 are taken as written.
    QCOMPARE(listed(w),
             (QStringList{"c.d:9", "first.line:1", "a.b:80", "A.b:80", "xy.z:70000", "e.f:0"}));
    QCOMPARE(results_table(w)->rowCount(), 6);
    // Counts the targets added, not the lines read or the length of the list: six listed less the
    // one already there.
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Imported 5 targets from list.txt")));
    QCOMPARE(results_table(w)->currentRow(), 0);
    QVERIFY(boxes.seen.isEmpty());
}

void TestFileActions::import_of_nothing_acceptable_logs_zero_and_applies_the_rules()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.txt"));
    // Two lines that look like targets are refused: one has no port, the other a host without a
    // dot.
    write_file(path, header + eol + "# nothing here" + eol + "a.b:" + eol + "nodot:80" + eol);
    AnsweredDialogs open(path);
    MainWindow w(open, resolve_ip);
    // Before any rule is applied, Remove and Export stand enabled on an empty list.
    QVERIFY(button(w, QStringLiteral("Export TXT"))->isEnabled());

    button(w, QStringLiteral("Import TXT"))->click();

    QVERIFY(records(w).empty());
    QCOMPARE(results_table(w)->rowCount(), 0);
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Imported 0 targets from empty.txt")));
    // Even an import that adds nothing brings the buttons in line with the list: with no targets
    // there is nothing to export, remove or monitor, but importing stays possible.
    QVERIFY(!button(w, QStringLiteral("Export TXT"))->isEnabled());
    QVERIFY(!button(w, QStringLiteral("Remove"))->isEnabled());
    QVERIFY(!button(w, QStringLiteral("Start monitoring"))->isEnabled());
    QVERIFY(button(w, QStringLiteral("Import TXT"))->isEnabled());
}

void TestFileActions::cancelled_dialogs_do_nothing()
{
    QTemporaryDir dir;
    // With no answer given, each dialog counts as cancelled.
    AnsweredDialogs cancel;
    MainWindow w(cancel, resolve_ip);
    add_by_hand(w, QStringLiteral("a.b"), 80);
    const int lines = log_lines(w);

    button(w, QStringLiteral("Export TXT"))->click();
    button(w, QStringLiteral("Import TXT"))->click();
    export_for_prometheus(w);

    // All three dialogs were really asked, so the unchanged log and list below come from the
    // cancelling and not from actions that never ran.
    QCOMPARE(cancel.asked.size(), 3);
    QCOMPARE(log_lines(w), lines);
    QCOMPARE(listed(w), QStringList{"a.b:80"});
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestFileActions::unreadable_file_is_said_and_changes_nothing_data()
{
    QTest::addColumn<QString>("path"); // relative to a fresh folder, or absolute
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.txt" << system_reason(ENOENT);
    // Not a regular file: refused at once, without opening it. A pipe would hold the window
    // until something wrote into it; a device such as /dev/zero would never end.
    const QString not_regular = QStringLiteral("no es un archivo regular");
    QTest::newRow("a folder") << "folder.txt" << not_regular;
#ifdef Q_OS_UNIX
    QTest::newRow("a named pipe") << "pipe.txt" << not_regular;
    QTest::newRow("a socket") << "socket.txt" << not_regular;
    QTest::newRow("a device") << "/dev/null" << not_regular;
#endif
#ifdef Q_OS_LINUX
    // Opens, then fails on the first read.
    QTest::newRow("read fails") << "/proc/self/mem" << system_reason(EIO);
#endif
}

void TestFileActions::unreadable_file_is_said_and_changes_nothing()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
#ifdef Q_OS_UNIX
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe.txt")));
    // The pipe and the socket are made for every row, whichever path it names, and vanish with the
    // temporary folder.
    QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listening >= 0);
    const auto close_socket = qScopeGuard([&] { ::close(listening); });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socket_path = QFile::encodeName(dir.filePath(QStringLiteral("socket.txt")));
    // sun_path is a small fixed array. The strict comparison leaves room for the ending zero,
    // which the zeroed address already provides.
    QVERIFY(socket_path.size() < qsizetype(sizeof address.sun_path));
    std::memcpy(address.sun_path, socket_path.constData(), std::size_t(socket_path.size()));
    // Binding is what creates the socket file in the folder.
    QCOMPARE(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Should the window open the pipe after all, a writer comes by after a while and lets it
    // read to the end, so that the test fails on the time taken instead of hanging.
    std::mutex mutex;
    std::condition_variable done;
    bool imported = false;
    std::thread writer([&] {
        std::unique_lock lock(mutex);
        // True means the import ended within five seconds and no writer is needed; false means the
        // time ran out.
        if (done.wait_for(lock, std::chrono::seconds(5), [&] { return imported; }))
            return;
        // Without blocking, a write-only open succeeds only while a reader has the pipe open and
        // otherwise fails at once, so this thread cannot hang. Closing it again gives the waiting
        // reader its end of file.
        const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    // Runs on every way out, including a failed check: destroying a thread that was not joined
    // would end the program. It is declared after the mutex, the condition and the flag, so it
    // runs while they still exist.
    const auto stop_writer = qScopeGuard([&] {
        {
            // Set under the lock, so that the change cannot fall between the writer's look at the
            // flag and its going to sleep, where the notification would be lost.
            std::lock_guard lock(mutex);
            imported = true;
        }
        done.notify_one();
        writer.join();
    });
#endif
    // An absolute path such as /dev/null passes through filePath unchanged; the others land in the
    // temporary folder.
    path = QDir(dir.path()).filePath(path);
    AnsweredWindow answered(path);
    MainWindow& w = answered.w;
    const int lines = log_lines(w);

    // The box is answered by a timer of the window's own thread: the window stays responsive.
    QElapsedTimer taken;
    taken.start();
    button(w, QStringLiteral("Import TXT"))->click();
    // Well below the writer's five seconds, so an import that had to wait for the writer fails
    // here.
    QVERIFY2(taken.elapsed() < 1000, qPrintable(QString::number(taken.elapsed())));

    QCOMPARE(answered.dialogs.asked.size(), 1);
    expect_failure_box(answered.boxes, QStringLiteral("No se pudo importar"), path, reason);
    QCOMPARE(log_lines(w), lines);
    QCOMPARE(listed(w), QStringList{"a.b:80"});
    QCOMPARE(results_table(w)->rowCount(), 1);
}

void TestFileActions::unwritable_export_is_said_and_changes_nothing_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "missing folder" << system_reason(ENOENT);
    QTest::newRow("parent is a file") << "parent is a file" << system_reason(ENOTDIR);
    // Root writes into any folder whatever its permissions; a read-only or full file system
    // stops it too.
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "not writable";
    QTest::newRow("full disk") << "full disk" << system_reason(ENOSPC);
}

void TestFileActions::unwritable_export_is_said_and_changes_nothing()
{
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
    QString path = QDir(folder).filePath(QStringLiteral("targets.txt"));
    const QByteArray earlier = header + eol + "kept.example:1" + eol;

    const bool mounted =
        where == QLatin1String("read-only folder") || where == QLatin1String("full disk");
    if (mounted) {
        if (!no_private_mounts.isEmpty())
            QSKIP(qPrintable(no_private_mounts));
        // 64 KiB, small enough to be filled quickly.
        const std::string error = mount_small_tmpfs(folder.toStdString(), 64 * 1024);
        QVERIFY2(error.empty(), error.c_str());
    }
    // Declared after the temporary folder, so the unmount comes before the folder is deleted. It
    // is set up only once the mount has worked; a skip or a failed mount returns earlier.
    const auto cleanup = qScopeGuard([&] {
        if (mounted)
            unmount(folder.toStdString());
    });
    if (where == QLatin1String("missing folder")) {
        path = dir.filePath(QStringLiteral("no such folder/targets.txt"));
    } else if (where == QLatin1String("parent is a file")) {
        write_file(dir.filePath(QStringLiteral("plain")), "x");
        path = dir.filePath(QStringLiteral("plain/targets.txt"));
    } else {
        // The earlier file must be written first, since nothing can be added once the file system
        // is full or read-only.
        write_file(path, earlier);
        const std::string error = where == QLatin1String("full disk")
                                      ? fill_up(folder.toStdString())
                                      : remount_read_only(folder.toStdString());
        QVERIFY2(error.empty(), error.c_str());
    }
    // Compared again after the export, to show that no partial or temporary file stays behind,
    // hidden ones included. A listing is taken because the setup may leave files of its own.
    const QStringList files_before =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);

    BoxWatcher boxes;
    AnsweredDialogs save(path);
    MainWindow w(save, resolve_ip);
    // Enough targets that the file cannot fit into what is left of a full disk.
    QByteArray many;
    for (int port = 1; port <= 2000; ++port)
        many += QStringLiteral("192.0.2.%1:%2\n").arg(port % 250).arg(port).toLatin1();
    import_lines(w, save, many);
    QCOMPARE(records(w).size(), std::size_t{2000});
    const int lines = log_lines(w);

    button(w, QStringLiteral("Export TXT"))->click();

    QCOMPARE(save.asked.size(), 1);
    expect_failure_box(boxes, QStringLiteral("No se pudo exportar"), path, reason);
    QCOMPARE(log_lines(w), lines);
    QCOMPARE(records(w).size(), std::size_t{2000});
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             files_before);
    if (mounted)
        QCOMPARE(read_all(path), earlier);
}

void TestFileActions::export_failing_while_writing_leaves_the_earlier_file()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("targets.txt"));
    const QByteArray earlier = header + eol + "kept.example:1" + eol;
    write_file(path, earlier);
    BoxWatcher boxes;
    AnsweredDialogs save(path);
    MainWindow w(save, resolve_ip);
    QByteArray forty;
    for (int port = 1; port <= 40; ++port)
        forty += QStringLiteral("192.0.2.%1:%1\n").arg(port).toLatin1();
    // Done before the limit is set, because the helper itself writes a file longer than 100 bytes.
    import_lines(w, save, forty);
    QCOMPARE(records(w).size(), std::size_t{40});
    const int lines = log_lines(w);

    // A file-size limit makes the write fail part-way, as a full disk would.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // without privileges.
    small.rlim_cur = 100;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which is the reason expected in the box.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    button(w, QStringLiteral("Export TXT"))->click();
    // Limit and handler are restored before any check, since a failing check returns at once and
    // would leave them in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    QCOMPARE(read_all(path), earlier);
    // Hidden files are listed too, so a temporary file left by the broken write would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"targets.txt"});
    QCOMPARE(log_lines(w), lines);
    expect_failure_box(boxes, QStringLiteral("No se pudo exportar"), path, system_reason(EFBIG));

    // With room again, the same export replaces the file whole.
    button(w, QStringLiteral("Export TXT"))->click();
    QVERIFY(read_all(path).endsWith("192.0.2.40:40" + eol));
    QVERIFY(last_log_line(w).endsWith(QStringLiteral("] INFO  Exported targets to targets.txt")));
    // Still the one box of the failed attempt: the second export showed none.
    QCOMPARE(boxes.seen.size(), 1);
#else
    QSKIP("needs a file-size limit");
#endif
}

// Import is disabled while monitoring runs: pressing it asks for no file and says nothing.
void TestFileActions::import_does_nothing_while_running()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    write_file(path, "a.b:80\n");
    BoxWatcher boxes;
    AnsweredDialogs open(path);
    MainWindow w(open, resolve_ip);
    // A long interval keeps further rounds of probes out of the short time this test takes.
    spin_box(w, QStringLiteral("Interval(s):"))->setValue(60);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 9); // refused on loopback
    button(w, QStringLiteral("Start monitoring"))->click();
    QVERIFY(monitoring(w));

    QVERIFY(!button(w, QStringLiteral("Import TXT"))->isEnabled());
    QTest::mouseClick(button(w, QStringLiteral("Import TXT")), Qt::LeftButton);

    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(open.asked.isEmpty());
    QCOMPARE(listed(w), QStringList{"127.0.0.1:9"});
    // Looks for the import's own line instead of counting lines, because monitoring writes to the
    // log too.
    QVERIFY(log_texts(w).filter(QStringLiteral("INFO  Imported")).isEmpty());
    button(w, QStringLiteral("Stop"))->click();
}

void TestFileActions::prometheus_export_writes_three_files_into_the_chosen_folder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("for prometheus"));
    QVERIFY(QDir().mkpath(folder));
    BoxWatcher boxes;
    AnsweredDialogs choose(folder);
    MainWindow w(choose, resolve_ip);
    add_by_hand(w, QStringLiteral("a.b"), 80);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 9); // refused on loopback
    // Interval and timeout get different values, so exchanging them would change the files.
    spin_box(w, QStringLiteral("Interval(s):"))->setValue(7);
    spin_box(w, QStringLiteral("Timeout(s):"))->setValue(3);
    // Allowed while monitoring runs: it only reads.
    button(w, QStringLiteral("Start monitoring"))->click();
    QVERIFY(monitoring(w));

    // With this policy the toolkit builds the context menu from the table's actions. Checked by
    // itself, because triggering the action goes round the menu.
    QCOMPARE(results_table(w)->contextMenuPolicy(), Qt::ActionsContextMenu);
    export_for_prometheus(w);
    button(w, QStringLiteral("Stop"))->click();

    QCOMPARE(choose.asked.size(), 1);
    QCOMPARE(choose.asked[0].kind, QStringLiteral("folder"));
    QCOMPARE(choose.asked[0].caption, QStringLiteral("Export for Prometheus"));
    // The expected bytes come from the same function the program has for these files, so this test
    // covers the writing, the names and the values handed over, not the wording of the files.
    const std::vector<NamedFile> expected = prometheus_files({{"a.b", 80}, {"127.0.0.1", 9}}, 7, 3);
    for (const NamedFile& file : expected)
        QCOMPARE(read_all(QDir(folder).filePath(
                     QString::fromUtf8(file.name.data(), qsizetype(file.name.size())))),
                 QByteArray::fromStdString(file.bytes));
    // Exactly three, hidden ones counted, so nothing temporary is left beside them.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
    const QStringList log = log_texts(w);
    // The whole log is searched and not just its last line, as monitoring and the stop can add
    // lines after the export.
    QVERIFY(std::any_of(log.begin(), log.end(), [](const QString& line) {
        return line.endsWith(QStringLiteral("] INFO  Exported Prometheus files to for prometheus"));
    }));
    QVERIFY(boxes.seen.isEmpty());
}

void TestFileActions::prometheus_export_failure_is_said_and_keeps_earlier_files_data()
{
    QTest::addColumn<QString>("failing"); // the file that cannot be written, in the folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "targets.json" << system_reason(ENOENT);
    // Written only once the first two are: they must stay as they were.
    QTest::newRow("last file cannot be written") << "prometheus.yml"
                                                 << "";
}

void TestFileActions::prometheus_export_failure_is_said_and_keeps_earlier_files()
{
    QFETCH(QString, failing);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("out"));
    const QByteArray earlier = "earlier\n";
    if (failing == QLatin1String("targets.json")) {
        folder = dir.filePath(QStringLiteral("no such folder"));
    } else {
        QVERIFY(QDir().mkpath(folder));
        write_file(QDir(folder).filePath(QStringLiteral("targets.json")), earlier);
        write_file(QDir(folder).filePath(QStringLiteral("blackbox.yml")), earlier);
        // A folder of that name cannot be replaced by a file, and this works whatever the user's
        // permissions are.
        QVERIFY(QDir(folder).mkdir(failing)); // a folder where the file should go
    }
    AnsweredWindow answered(folder);
    MainWindow& w = answered.w;
    const int lines = log_lines(w);

    export_for_prometheus(w);

    // The box must name the very file that failed: in a missing folder that is already the first,
    // targets.json.
    expect_failure_box(answered.boxes, QStringLiteral("No se pudo exportar"),
                       QDir(folder).filePath(failing), reason);
    QCOMPARE(log_lines(w), lines);
    // False for the missing folder, which the export must not have filled; there are no earlier
    // files to compare there.
    if (QDir(folder).exists()) {
        QCOMPARE(read_all(QDir(folder).filePath(QStringLiteral("targets.json"))), earlier);
        QCOMPARE(read_all(QDir(folder).filePath(QStringLiteral("blackbox.yml"))), earlier);
        // The folder standing in for prometheus.yml is not a file and is not counted, so 2 means
        // the earlier files and no leftovers.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

void TestFileActions::system_dialogs_ask_with_caption_name_and_filter()
{
    MainWindow w;
    add_by_hand(w, QStringLiteral("a.b"), 80);

    // The real dialogs: looked at once they are up, then cancelled, which must change nothing.
    struct Seen {
        QString title;
        QStringList filters;
        QString proposed;
    };
    QList<Seen> seen;
    QTimer answer;
    // The click that opens a dialog does not return until the dialog closes, so the looking and
    // cancelling must come from a timer, which still fires in the dialog's own event loop.
    connect(&answer, &QTimer::timeout, &w, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Nothing to look at yet, or another kind of window: the next tick, 20 ms later, tries
        // again.
        if (dialog == nullptr)
            return;
        const QStringList selected = dialog->selectedFiles();
        seen.append({dialog->windowTitle(), dialog->nameFilters(),
                     selected.isEmpty() ? QString() : QFileInfo(selected[0]).fileName()});
        static_cast<QDialog*>(dialog)->reject();
    });
    answer.start(20);

    const int lines_before = activity_log(w)->document()->blockCount();
    button(w, QStringLiteral("Export TXT"))->click();
    // One entry for one click: the first tick that finds the dialog notes it and closes it, so
    // later ticks add nothing.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QStringLiteral("Export targets"));
    QCOMPARE(seen[0].filters, QStringList{"Text files (*.txt)"});
    QCOMPARE(seen[0].proposed, QStringLiteral("targets.txt"));
    QCOMPARE(activity_log(w)->document()->blockCount(), lines_before);

    export_for_prometheus(w);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].title, QStringLiteral("Export for Prometheus"));
    QCOMPARE(activity_log(w)->document()->blockCount(), lines_before);

    // A fresh window with an empty list, answered by the same timer, so a cancelled import has to
    // leave it empty.
    MainWindow other;
    button(other, QStringLiteral("Import TXT"))->click();
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[2].title, QStringLiteral("Import targets"));
    QCOMPARE(seen[2].filters, QStringList{"Text files (*.txt)"});
    QVERIFY(listed(other).isEmpty());
    // A single block is an empty log: not a line was written.
    QCOMPARE(activity_log(other)->document()->blockCount(), 1);
}

// The dialogs and windows need the QApplication that this makes before running the slots.
QTEST_MAIN(TestFileActions)
#include "test_file_actions.moc"
