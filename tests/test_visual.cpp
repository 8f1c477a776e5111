// The window as a person sees it: drawn offscreen with fixed content at the smallest size and
// at its layout's own size, and compared with the reference images in tests/visual/reference.
//
// On a difference the test keeps the new image and a difference image (changed pixels in
// red over a dimmed copy of the reference) in the build folder, and prints their paths.
// After an intended change of the look, look at the new images, then refresh the references:
//
//   CORVANE_UPDATE_REFERENCES=1 QT_QPA_PLATFORM=offscreen build/release/bin/test_visual
//
// and commit them (tests/visual/reference/qt-<major>.<minor>/, one folder per Qt release).
//
// Under a Qt release without references the check skips, unless CORVANE_REQUIRE_REFERENCES=1
// says the references must be there (the fresh machines of the supported Debian releases).
#include "header/header_pills.h"
#include "host.h"
#include "main_window.h"
#include "roster/roster.h"
#include "startup.h"
#include "support/window_test.h"
#include "theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// A pixel differs when one of its channels differs by more than this. The theme's grounds
// differ from each other by a few steps only (a card from the page by 4, 7 and 12), so the
// tolerance is that of rounding.
constexpr int channel_tolerance = 2;
// And the images differ when more pixels than this do: glyph edges may be shaded a little
// differently from one rasteriser to another.
constexpr int pixel_tolerance = 200;

// Each Qt release shades and lays out a little differently, so the references are drawn by
// the release in use; where none exist for it the check is skipped, saying how to make them.
const QString reference_dir = QStringLiteral(CORVANE_SOURCE_DIR "/tests/visual/reference/qt-%1.%2")
                                  .arg(QT_VERSION_MAJOR)
                                  .arg(QT_VERSION_MINOR);
const QString output_dir = QStringLiteral(CORVANE_VISUAL_OUTPUT_DIR);

bool updating_references()
{
    return qEnvironmentVariableIntValue("CORVANE_UPDATE_REFERENCES") == 1;
}

// On a release the program supports, a missing reference would leave its look unchecked.
bool references_required()
{
    return qEnvironmentVariableIntValue("CORVANE_REQUIRE_REFERENCES") == 1;
}

QString missing_reference(const QString& path)
{
    return QStringLiteral("no reference image %1 for this Qt release; make it with "
                          "CORVANE_UPDATE_REFERENCES=1")
        .arg(path);
}

// A latency series that rises and falls, with failed probes at set places.
QList<double> probes(int count, double base, int fail_every)
{
    QList<double> out;
    for (int n = 0; n < count; ++n)
        out << ((fail_every > 0 && n % fail_every == fail_every - 1)
                    ? failed_probe
                    : base * (1.0 + 0.25 * std::sin(n / 3.0)) + (n % 5) * 0.75);
    return out;
}

// The window with content that does not depend on the clock, the network or the run:
// six targets with set statistics, the second one's chart, a few log lines, running pills.
// The targets join the roster directly: Add and Import would write lines of the moment into
// the log, and leave the controls as the rules set them after an edit.
void fill(MainWindow& w)
{
    // The pills' clock: what they show is set below, not read from the run.
    needed(find_only<QTimer>(
               w, [](QTimer* timer) { return timer->isActive() && !timer->isSingleShot(); }),
           "repeating timer", QStringLiteral("pills"))
        ->stop();
    const std::vector<HostPort> targets = {{"127.0.0.1", 8080}, {"127.0.0.1", 5432},
                                           {"127.1.0.1", 7101}, {"127.1.1.1", 7101},
                                           {"192.0.2.10", 443}, {"192.0.2.11", 22}};
    std::vector<Roster::Newcomer> newcomers;
    for (const HostPort& target : targets)
        newcomers.push_back({target, resolve_ip(target.host)});
    roster(w)->append(newcomers);
    const TargetList& list = records(w);
    record_probes(*list[0], probes(12, 3.0, 0));
    record_probes(*list[1], probes(48, 24.0, 11));
    record_probes(*list[2], probes(20, 1.5, 0));
    record_probes(*list[3], {failed_probe, failed_probe}, reason::timeout);
    record_probes(*list[4], probes(6, 140.0, 3), reason::refused);
    draw_all_rows_now(w);
    results_table(w)->selectRow(1);

    for (const char* line :
         {"[09:41:00] INFO  Added 127.0.0.1:8080",
          "[09:41:02] INFO  Monitoring started (6 targets)",
          "[09:41:02] OK    127.0.0.1:8080  3.12ms", "[09:41:02] FAIL  127.1.1.1:7101  TIMEOUT",
          "[09:41:03] FAIL  192.0.2.10:443  REFUSED"})
        w.append_log(QString::fromLatin1(line));
    header_pills(w)->show_running(3, 6, 9);
}

QImage render(const QSize& size)
{
    MainWindow w;
    fill(w);
    w.show();
    w.resize(size);
    if (!QTest::qWaitForWindowExposed(&w))
        return {};
    // No blinking cursor, no focus frame: the window at rest.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QCoreApplication::processEvents();
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int channel_distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// How many pixels differ beyond the tolerance (every pixel, for images of different sizes),
// and a picture of where.
std::pair<int, QImage> difference(const QImage& reference, const QImage& image)
{
    if (reference.size() != image.size())
        return {image.width() * image.height(), {}};
    QImage marked(reference.size(), QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* ref = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        const auto* now = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(marked.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool differs = channel_distance(ref[x], now[x]) > channel_tolerance;
            differing += differs ? 1 : 0;
            const int grey = qGray(ref[x]) / 3;
            out[x] = differs ? qRgb(255, 0, 0) : qRgb(grey, grey, grey);
        }
    }
    return {differing, marked};
}

QString reference_path(const QString& name)
{
    return QDir(reference_dir).filePath(name + QStringLiteral(".png"));
}

} // namespace

class TestVisual : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void window_looks_as_its_reference_data();
    void window_looks_as_its_reference();
    void a_changed_sheet_is_seen_data();
    void a_changed_sheet_is_seen();
};

void TestVisual::initTestCase()
{
    apply_application_look(*qApp);
    QVERIFY(QDir().mkpath(output_dir));
}

void TestVisual::window_looks_as_its_reference_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("window-1180x740") << QSize(1180, 740);
    QTest::newRow("window-1376x740") << QSize(1376, 740);
}

void TestVisual::window_looks_as_its_reference()
{
    QFETCH(QSize, size);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QImage image = render(size);
    QCOMPARE(image.size(), size);

    if (updating_references()) {
        QVERIFY(QDir().mkpath(reference_dir));
        QVERIFY(image.save(reference_path(name)));
        qInfo("reference written: %s", qPrintable(reference_path(name)));
        return;
    }
    if (!QFile::exists(reference_path(name))) {
        if (references_required())
            QFAIL(qPrintable(missing_reference(reference_path(name))));
        QSKIP(qPrintable(missing_reference(reference_path(name))));
    }
    const QImage reference(reference_path(name));
    QVERIFY(!reference.isNull());
    const auto [differing, marked] =
        difference(reference.convertToFormat(QImage::Format_RGB32), image);
    qInfo("%d pixels differ from %s (at most %d may)", differing, qPrintable(reference_path(name)),
          pixel_tolerance);
    if (differing > pixel_tolerance) {
        const QString now_path = QDir(output_dir).filePath(name + QStringLiteral("-new.png"));
        const QString diff_path = QDir(output_dir).filePath(name + QStringLiteral("-diff.png"));
        image.save(now_path);
        if (!marked.isNull())
            marked.save(diff_path);
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ from %2 (at most %3 may)\n"
                                        "   new image:        %4\n"
                                        "   difference image: %5\n"
                                        "   after an intended change, refresh the references "
                                        "with CORVANE_UPDATE_REFERENCES=1")
                             .arg(differing)
                             .arg(reference_path(name))
                             .arg(pixel_tolerance)
                             .arg(now_path, diff_path)));
    }
}

void TestVisual::a_changed_sheet_is_seen_data()
{
    // Which sheet, the text replaced in it, and what replaces it.
    QTest::addColumn<bool>("application_sheet");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("a selector mistyped") << true << "QFrame#CardSoft {"
                                         << "QFrame#CardSfot {";
    QTest::newRow("a colour mistyped") << true << "QLabel#Sub { color:#9fb2c7; }"
                                       << "QLabel#Sub { color:#9fb2; }";
    QTest::newRow("an addition lost") << false << "QFrame#Card QLabel, QFrame#CardSoft QLabel"
                                      << "QFrame#Card QLabel";
}

void TestVisual::a_changed_sheet_is_seen()
{
    QFETCH(bool, application_sheet);
    QFETCH(QString, from);
    QFETCH(QString, to);
    if (updating_references())
        QSKIP("the references are being refreshed");

    const QString& sheet = application_sheet ? DARK_QSS : DARK_QSS_ADDITIONS;
    QVERIFY2(sheet.contains(from), qPrintable(from));
    QString changed = sheet;
    changed.replace(from, to);

    MainWindow w;
    fill(w);
    if (application_sheet)
        qApp->setStyleSheet(changed);
    else
        qobject_cast<QScrollArea*>(w.centralWidget())->setStyleSheet(changed);
    w.show();
    w.resize(1180, 740);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QCoreApplication::processEvents();
    const QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    qApp->setStyleSheet(DARK_QSS);

    const QString reference_file = reference_path(QStringLiteral("window-1180x740"));
    if (!QFile::exists(reference_file)) {
        if (references_required())
            QFAIL(qPrintable(missing_reference(reference_file)));
        QSKIP(qPrintable(missing_reference(reference_file)));
    }
    const QImage reference(reference_file);
    QVERIFY(!reference.isNull());
    const int differing = difference(reference.convertToFormat(QImage::Format_RGB32), image).first;
    QVERIFY2(differing > pixel_tolerance, qPrintable(QString::number(differing)));
}

int main(int argc, char** argv)
{
    // The references are drawn at one device pixel per pixel, on the offscreen platform.
    qunsetenv("QT_SCALE_FACTOR");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestVisual test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_visual.moc"
