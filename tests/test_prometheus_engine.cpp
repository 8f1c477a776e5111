// "Export for Prometheus…" against the real engine: Debian's blackbox exporter and Prometheus,
// started as plain processes on loopback with the files the window exported, in a network
// namespace of the test's own that holds only loopback (a name under .invalid fails there at
// once, and nothing leaves the machine). The exporter must call a target up exactly when the
// window calls it ONLINE, and Prometheus must hold a result for every target within two
// scrape intervals of starting. The answers are printed for the log.
#include "host.h"
#include "main_window.h"
#include "shown_values.h"
#include "support/answered_dialogs.h"
#include "support/private_network.h"
#include "support/window_test.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <utility>

#include "support/loopback.h"

namespace {

constexpr int INTERVAL_S = 2;
constexpr int TIMEOUT_S = 1;

bool under_ci()
{
    return qgetenv("CI") == "true";
}

QByteArray read_all(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A loopback port nothing listens on now, for a server to take.
quint16 free_port()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

struct HttpAnswer {
    int status = 0; // 0 when there was no answer
    QByteArray body;
};

// One HTTP/1.0 GET to 127.0.0.1:`port`, read to the server's close.
HttpAnswer http_get(quint16 port, const QByteArray& path, int wait_ms = 5000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(wait_ms))
        return {};
    socket.write("GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray all;
    const QDeadlineTimer deadline(wait_ms);
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        all += socket.readAll();
    }
    all += socket.readAll();
    const qsizetype head_end = all.indexOf("\r\n\r\n");
    const QList<QByteArray> status_line = all.left(all.indexOf("\r\n")).split(' ');
    if (head_end < 0 || status_line.size() < 2)
        return {};
    return {status_line[1].toInt(), all.mid(head_end + 4)};
}

// A server program run for the test, its output kept in a file; ended by its own process id
// when the object goes.
class Server {
public:
    Server(const QString& program, const QStringList& arguments, const QString& output)
        : output_(output)
    {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(output);
        process_.start(program, arguments);
        process_.waitForStarted(10000);
    }
    ~Server()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate(); // SIGTERM to its id
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool running() const { return process_.state() == QProcess::Running; }
    // The end of what it said, for a failure message.
    QByteArray said() const
    {
        return process_.errorString().toUtf8() + "\n" + read_all(output_).right(3000);
    }

    // Waits until `path` answers 200 on `port`; false when it exited or did not in time.
    bool wait_until_ready(quint16 port, const QByteArray& path, int wait_ms)
    {
        const QDeadlineTimer deadline(wait_ms);
        while (!deadline.hasExpired()) {
            if (!running())
                return false;
            if (http_get(port, path, 1000).status == 200)
                return true;
            QTest::qWait(100);
        }
        return false;
    }

private:
    QProcess process_;
    QString output_;
};

// The value of `metric` in the exporter's text answer, if it is there.
std::optional<double> metric_value(const QByteArray& body, const QByteArray& metric)
{
    for (const QByteArray& line : body.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && parts[0] == metric)
            return parts[1].toDouble();
    }
    return std::nullopt;
}

// The exporter's answer without its HELP and TYPE lines.
QString samples_of(const QByteArray& body)
{
    QStringList kept;
    for (const QByteArray& line : body.split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            kept << QString::fromUtf8(line);
    return kept.join(QStringLiteral("; "));
}

QAction* prometheus_action(const MainWindow& w)
{
    for (QAction* action : results_table(w)->actions())
        if (action->text() == QStringLiteral("Export for Prometheus\u2026"))
            return action;
    return nullptr;
}

} // namespace

class TestPrometheusEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void exported_configs_pass_the_engines_own_checks_data();
    void exported_configs_pass_the_engines_own_checks();
    void the_engine_sees_what_the_window_sees();

private:
    QString exporter;
    QString prometheus;
    QString promtool;
};

void TestPrometheusEngine::initTestCase()
{
    exporter = QStandardPaths::findExecutable(QStringLiteral("prometheus-blackbox-exporter"));
    prometheus = QStandardPaths::findExecutable(QStringLiteral("prometheus"));
    promtool = QStandardPaths::findExecutable(QStringLiteral("promtool"));
    if (exporter.isEmpty() || prometheus.isEmpty() || promtool.isEmpty()) {
        const QByteArray why = "needs the Debian packages prometheus-blackbox-exporter and "
                               "prometheus (./test installs them)";
        if (under_ci())
            QFAIL(why.constData());
        QSKIP(why.constData());
    }
    // From here on this thread, and every process it starts, sees only its own loopback.
    const std::string why = enter_private_network();
    if (!why.empty()) {
        const QByteArray message =
            "needs a network namespace of its own: " + QByteArray::fromStdString(why);
        if (under_ci())
            QFAIL(message.constData());
        QSKIP(message.constData());
    }
}

void TestPrometheusEngine::exported_configs_pass_the_engines_own_checks_data()
{
    QTest::addColumn<int>("interval_s");
    QTest::addColumn<int>("timeout_s");
    QTest::newRow("defaults, time-out cut to the interval") << 1 << 1;
    QTest::newRow("time-out above the interval") << 3 << 10;
    QTest::newRow("time-out below the interval") << 60 << 10;
}

// Prometheus refuses a scrape time-out above the interval; the exporter, an unknown setting.
void TestPrometheusEngine::exported_configs_pass_the_engines_own_checks()
{
    QFETCH(int, interval_s);
    QFETCH(int, timeout_s);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AnsweredDialogs dialogs(dir.path());
    MainWindow w(dialogs, resolve_ip);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 9);
    spin_box(w, QStringLiteral("Interval(s):"))->setValue(interval_s);
    spin_box(w, QStringLiteral("Timeout(s):"))->setValue(timeout_s);
    QAction* action = prometheus_action(w);
    QVERIFY(action != nullptr);
    action->trigger();

    for (const auto& [program, arguments] :
         {std::pair{promtool, QStringList{"check", "config", dir.filePath("prometheus.yml")}},
          std::pair{exporter, QStringList{"--config.check",
                                          "--config.file=" + dir.filePath("blackbox.yml")}}}) {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(program, arguments);
        QVERIFY(check.waitForFinished(30000));
        const QByteArray said = check.readAll();
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0,
                 said.constData());
    }
}

void TestPrometheusEngine::the_engine_sees_what_the_window_sees()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("exported"));
    QVERIFY(QDir().mkpath(folder));

    // The window's view: a listening port, a refused one and a name that cannot exist.
    AcceptingListener listening;
    QVERIFY(listening.isListening());
    RefusingPort refused;
    AnsweredDialogs dialogs(folder);
    MainWindow w(dialogs, resolve_ip);
    spin_box(w, QStringLiteral("Interval(s):"))->setValue(INTERVAL_S);
    spin_box(w, QStringLiteral("Timeout(s):"))->setValue(TIMEOUT_S);
    add_by_hand(w, QStringLiteral("127.0.0.1"), listening.port());
    add_by_hand(w, QStringLiteral("127.0.0.1"), refused.port());
    add_by_hand(w, QStringLiteral("corvane-export.invalid"), 80);
    button(w, QStringLiteral("Start monitoring"))->click();
    QVERIFY(monitoring(w));
    const auto all_probed = [&] {
        for (const auto& target : records(w))
            if (target->last_reason() == NO_VALUE)
                return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(all_probed(), 10000);
    QMap<QString, bool> window_online; // by "host:port"
    QStringList reasons;
    for (const auto& target : records(w)) {
        window_online[target_name(*target)] = target->online();
        reasons << QString::fromStdString(target->last_reason());
        qInfo().noquote() << "window:" << target_name(*target) << reasons.last();
    }
    QCOMPARE(reasons, (QStringList{"OK", "REFUSED", "DNS"}));

    // Exported from the table's menu while monitoring runs, as a user would.
    QCOMPARE(results_table(w)->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* action = prometheus_action(w);
    QVERIFY(action != nullptr);
    action->trigger();
    button(w, QStringLiteral("Stop"))->click();
    const QStringList log = log_texts(w);
    QVERIFY(std::any_of(log.begin(), log.end(), [](const QString& line) {
        return line.endsWith(QStringLiteral("] INFO  Exported Prometheus files to exported"));
    }));

    const QJsonDocument json =
        QJsonDocument::fromJson(read_all(QDir(folder).filePath(QStringLiteral("targets.json"))));
    const QJsonArray exported = json.array().at(0).toObject().value("targets").toArray();
    QStringList targets;
    for (const QJsonValue& target : exported)
        targets << target.toString();
    QCOMPARE(targets, (QStringList{QStringLiteral("127.0.0.1:%1").arg(listening.port()),
                                   QStringLiteral("127.0.0.1:%1").arg(refused.port()),
                                   QStringLiteral("corvane-export.invalid:80")}));

    // The exporter, with the exported blackbox.yml, asked for each exported target.
    const quint16 exporter_port = free_port();
    Server blackbox(exporter,
                    {"--config.file=" + QDir(folder).filePath("blackbox.yml"),
                     QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(exporter_port)},
                    dir.filePath("exporter.log"));
    QVERIFY2(blackbox.wait_until_ready(exporter_port, "/metrics", 20000), blackbox.said());
    for (const QString& target : targets) {
        const HttpAnswer answer = http_get(exporter_port, "/probe?module=tcp_connect&target=" +
                                                              QUrl::toPercentEncoding(target));
        QCOMPARE(answer.status, 200);
        qInfo().noquote() << "exporter:" << target << "->" << samples_of(answer.body);
        const std::optional<double> success = metric_value(answer.body, "probe_success");
        QVERIFY2(success.has_value(), answer.body.constData());
        QCOMPARE(*success == 1.0, window_online.value(target));
    }

    // Prometheus, with the exported prometheus.yml pointed at that exporter.
    QByteArray config = read_all(QDir(folder).filePath(QStringLiteral("prometheus.yml")));
    const QByteArray default_address = "replacement: 127.0.0.1:9115";
    QCOMPARE(config.count(default_address), 1);
    config.replace(default_address, "replacement: 127.0.0.1:" + QByteArray::number(exporter_port));
    const QString config_path = QDir(folder).filePath(QStringLiteral("prometheus-test.yml"));
    {
        QFile file(config_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(config), config.size());
    }
    const quint16 prometheus_port = free_port();
    QElapsedTimer since_start;
    since_start.start();
    Server server(prometheus,
                  {"--config.file=" + config_path,
                   "--storage.tsdb.path=" + dir.filePath(QStringLiteral("data")),
                   QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(prometheus_port)},
                  dir.filePath("prometheus.log"));
    QVERIFY2(server.wait_until_ready(prometheus_port, "/-/ready", 30000), server.said());
    const qint64 ready_ms = since_start.elapsed();

    // Prometheus hands discovered targets to its scrapers on a 5-second tick; from then, each
    // target is scraped within one interval. Two intervals from that tick, and two seconds
    // more for a busy machine.
    const QDeadlineTimer deadline((5 + 2 * INTERVAL_S + 2) * 1000);
    QMap<QString, QString> stored; // probe_success by instance
    QByteArray answer;
    while (stored.size() < targets.size() && !deadline.hasExpired()) {
        QTest::qWait(200);
        answer = http_get(prometheus_port, "/api/v1/query?query=probe_success").body;
        stored.clear();
        const QJsonArray series =
            QJsonDocument::fromJson(answer).object()["data"].toObject()["result"].toArray();
        for (const QJsonValue& one : series)
            stored[one["metric"]["instance"].toString()] = one["value"][1].toString();
    }
    qInfo().noquote() << "prometheus: ready after" << ready_ms << "ms, probe_success for every"
                      << "target" << since_start.elapsed() - ready_ms << "ms later";
    qInfo().noquote() << "prometheus: /api/v1/query?query=probe_success ->"
                      << QString::fromUtf8(answer);
    if (stored.size() != targets.size())
        qWarning().noquote() << "prometheus said:" << server.said();
    QCOMPARE(stored.keys(), QStringList(window_online.keys()));
    for (const QString& target : targets)
        QCOMPARE(stored[target], window_online[target] ? QStringLiteral("1") : QStringLiteral("0"));
}

QTEST_MAIN(TestPrometheusEngine)
#include "test_prometheus_engine.moc"
