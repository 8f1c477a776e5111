// The activity log pane alone: which badge each line gets, that its text lands literally,
// its bound, and a reader's place.
#include "activity_log/log_pane.h"

#include <QGlyphRun>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

struct Fragment {
    QString text;
    QString background; // empty when none
    QString foreground;
};

QList<Fragment> last_line(const QTextEdit* log)
{
    QList<Fragment> out;
    const QTextBlock block = log->document()->lastBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat fmt = f.charFormat();
        out.append(
            {f.text(),
             fmt.background().style() == Qt::NoBrush ? QString() : fmt.background().color().name(),
             fmt.foreground().color().name()});
    }
    return out;
}

// Draws `line` as the window draws its own lines: alone, at once.
void draw_own(LogPane& log, const QString& line)
{
    log.draw_lines(0, {}, &line);
}

// A log pane of `size`, shown in a window of its own.
struct ShownPane {
    explicit ShownPane(QSize size)
    {
        window.resize(size);
        pane->resize(size);
        window.show();
    }

    QWidget window;
    LogPane* pane = new LogPane(&window); // owned by the window
};

} // namespace

class TestLogPane : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void badge_for_each_line_data();
    void badge_for_each_line();
    void a_script_that_joins_its_letters_is_shaped();
    void every_line_is_kept_in_order();
    void the_log_stops_growing_at_its_bound_data();
    void the_log_stops_growing_at_its_bound();
    void a_reader_keeps_their_place_data();
    void a_reader_keeps_their_place();
    void the_newest_line_stays_in_sight_as_the_pane_changes_size();
    void keys_go_to_the_newest_and_the_oldest_line();
};

void TestLogPane::badge_for_each_line_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("badge"); // empty: no badge
    QTest::addColumn<QString>("badge_bg");
    QTest::addColumn<QString>("badge_fg");
    QTest::addColumn<QString>("text_colour");

    QTest::newRow("worker success") << "[14:03:09] OK    a.b:80  7.00ms"
                                    << "OK"
                                    << "#0f2b1c"
                                    << "#3bd16f"
                                    << "#cfe9d7";
    QTest::newRow("worker failure") << "[14:03:10] FAIL  a.b:81  REFUSED"
                                    << "FAIL"
                                    << "#2b0f14"
                                    << "#ff4d4d"
                                    << "#ffd0d0";
    QTest::newRow("window action") << "[14:03:11] INFO  Added a.b:80"
                                   << "INFO"
                                   << "#0f1a2b"
                                   << "#67b3ff"
                                   << "#cfe3ff";
    // Only the tag after the time stamp counts, not words in the message.
    QTest::newRow("file name holding OK")
        << "[14:03:12] INFO  Imported 2 targets from my OK list.txt"
        << "INFO"
        << "#0f1a2b"
        << "#67b3ff"
        << "#cfe3ff";
    QTest::newRow("host holding FAIL") << "[14:03:12] OK    FAIL.example:80  7.00ms"
                                       << "OK"
                                       << "#0f2b1c"
                                       << "#3bd16f"
                                       << "#cfe9d7";
    QTest::newRow("tag without a time stamp") << "OK    a.b:80  7.00ms"
                                              << ""
                                              << ""
                                              << ""
                                              << "#d9e2ec";
    QTest::newRow("greeting")
        << "Corvane TCP Monitor listo. Agregá targets y presioná Start monitoring."
        << ""
        << ""
        << ""
        << "#d9e2ec";
    QTest::newRow("markup shown literally")
        << "[14:03:13] INFO  Imported 0 targets from <b>x</b> & <img src=y>.txt"
        << "INFO"
        << "#0f1a2b"
        << "#67b3ff"
        << "#cfe3ff";
}

void TestLogPane::badge_for_each_line()
{
    QFETCH(QString, line);
    QFETCH(QString, badge);
    QFETCH(QString, badge_bg);
    QFETCH(QString, badge_fg);
    QFETCH(QString, text_colour);

    QWidget window;
    LogPane log(&window);
    draw_own(log, line);
    const QList<Fragment> fragments = last_line(&log);
    const QString shown = log.document()->lastBlock().text();
    if (badge.isEmpty()) {
        QCOMPARE(fragments.size(), 1);
        QCOMPARE(shown, line);
    } else {
        // The pill, then the text after a space in the text's own colour.
        QCOMPARE(fragments.size(), 2);
        QCOMPARE(fragments[0].text, badge);
        QCOMPARE(fragments[0].background, badge_bg);
        QCOMPARE(fragments[0].foreground, badge_fg);
        QCOMPARE(fragments[1].background, QString());
        QCOMPARE(fragments[1].text, QLatin1Char(' ') + line);
        QCOMPARE(shown, badge + QLatin1Char(' ') + line);
    }
    QVERIFY(fragments.last().text.endsWith(line));
    QCOMPARE(fragments.last().foreground, text_colour);
}

// Latin lines are laid out without shaping; a file name in Arabic is still drawn with its
// letters' joined forms, the glyphs the shaped text has.
void TestLogPane::a_script_that_joins_its_letters_is_shaped()
{
    QWidget window;
    LogPane log(&window);
    window.resize(800, 200);
    log.resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString name = QStringLiteral(u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645");
    draw_own(log, QStringLiteral("[14:03:12] INFO  Imported 2 targets from ") + name);

    const auto glyphs = [](const QList<QGlyphRun>& runs) {
        QList<quint32> ids;
        for (const QGlyphRun& run : runs)
            ids += run.glyphIndexes();
        return ids;
    };
    const QTextBlock block = log.document()->lastBlock();
    const QList<quint32> drawn = glyphs(block.layout()->glyphRuns(
        static_cast<int>(block.text().indexOf(name)), static_cast<int>(name.size())));
    QTextLayout shaped(name, log.document()->defaultFont());
    shaped.beginLayout();
    shaped.createLine();
    shaped.endLayout();
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(drawn, glyphs(shaped.glyphRuns()));
}

void TestLogPane::every_line_is_kept_in_order()
{
    QWidget window;
    LogPane log(&window);
    for (int i = 0; i < 500; ++i)
        draw_own(log, QStringLiteral("[00:00:00] FAIL  a.b:%1  TIMEOUT").arg(i));
    QCOMPARE(log.document()->blockCount(), 500);
    for (int i = 0; i < 500; ++i)
        QCOMPARE(log.document()->findBlockByNumber(i).text(),
                 QStringLiteral("FAIL [00:00:00] FAIL  a.b:%1  TIMEOUT").arg(i));
    QCOMPARE(log.tally().drawn, 500);
}

void TestLogPane::the_log_stops_growing_at_its_bound_data()
{
    QTest::addColumn<bool>("in_batches");
    QTest::newRow("the window's lines, one at a time") << false;
    QTest::newRow("workers' lines, drawn in batches") << true;
}

void TestLogPane::the_log_stops_growing_at_its_bound()
{
    QFETCH(bool, in_batches);
    QWidget window;
    LogPane log(&window);
    const QTextDocument* document = log.document();
    const auto line = [](int i) {
        return QStringLiteral("[00:00:00] FAIL  a.b:%1  TIMEOUT").arg(i);
    };
    const int sent = 3 * (LogPane::LOG_LINES_KEPT + LogPane::LOG_TRIM_STEP) + 7;
    constexpr int bound = LogPane::LOG_LINES_KEPT + LogPane::LOG_TRIM_STEP;
    // Drawn without a turn of the event loop in between: a drop still waiting is made by the
    // next drawing, before it adds its own lines.
    std::vector<QString> batch;
    for (int i = 0; i < sent; ++i) {
        if (in_batches) {
            batch.push_back(line(i));
            if (i % 1000 == 999 || i == sent - 1) {
                log.draw_lines(0, batch, nullptr);
                QVERIFY2(document->blockCount() <= bound + static_cast<int>(batch.size()),
                         qPrintable(QString::number(document->blockCount())));
                batch.clear();
            }
        } else {
            draw_own(log, line(i));
            QVERIFY2(document->blockCount() <= bound + 1,
                     qPrintable(QString::number(document->blockCount())));
        }
    }
    // Left to itself, the pane drops what it holds over the bound.
    QTRY_VERIFY(document->blockCount() <= bound);
    const int kept = document->blockCount();
    QVERIFY(kept >= LogPane::LOG_LINES_KEPT);
    QCOMPARE(document->lastBlock().text(), QStringLiteral("FAIL ") + line(sent - 1));
    QCOMPARE(log.tally().drawn, sent);
    QCOMPARE(log.tally().trimmed, sent - kept);
    // The newest lines, in order, with nothing left out.
    for (int k = 0; k < kept; ++k)
        QCOMPARE(document->findBlockByNumber(k).text(),
                 QStringLiteral("FAIL ") + line(sent - kept + k));
}

void TestLogPane::a_reader_keeps_their_place_data()
{
    QTest::addColumn<bool>("scrolled_up");
    QTest::newRow("at the bottom: follows the newest line") << false;
    QTest::newRow("scrolled up to read: stays on the same lines") << true;
}

// Lines keep arriving and the oldest are dropped from the top; someone reading further up
// must not see the text slide away under them.
void TestLogPane::a_reader_keeps_their_place()
{
    QFETCH(bool, scrolled_up);
    ShownPane shown({800, 200});
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    LogPane* pane = shown.pane;
    const QTextEdit* log = pane;
    const QScrollBar* scroll = log->verticalScrollBar();
    int sent = 0;
    const auto send = [&](int count) {
        QString last;
        for (int end = sent + count; sent < end; ++sent) {
            last = QStringLiteral("[00:00:00] FAIL  a.b:%1  TIMEOUT").arg(sent);
            draw_own(*pane, last);
        }
        QVERIFY(log->document()->lastBlock().text().endsWith(last));
    };
    // Full to the line before a drop.
    send(LogPane::LOG_LINES_KEPT + LogPane::LOG_TRIM_STEP - 1);
    QCOMPARE(scroll->value(), scroll->maximum());
    const auto top_line = [log] { return log->cursorForPosition(QPoint(1, 1)).block().text(); };
    if (scrolled_up)
        const_cast<QScrollBar*>(scroll)->setValue(scroll->maximum() * 3 / 4);
    const QString was_on_top = top_line();

    send(600);
    QTRY_VERIFY(log->document()->blockCount() <= LogPane::LOG_LINES_KEPT + LogPane::LOG_TRIM_STEP);
    QVERIFY(!log->document()->firstBlock().text().endsWith(QStringLiteral(":0  TIMEOUT")));
    if (scrolled_up) {
        QCOMPARE(top_line(), was_on_top);
        QVERIFY(scroll->value() < scroll->maximum());
    } else {
        QCOMPARE(scroll->value(), scroll->maximum());
        QVERIFY(top_line() != was_on_top);
    }
}

// Fault caught: the view followed the newest line only when lines were added, so a smaller
// window (or the find bar taking room) left the newest lines out of sight until the reader
// scrolled by hand.
void TestLogPane::the_newest_line_stays_in_sight_as_the_pane_changes_size()
{
    ShownPane shown({900, 300});
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    LogPane* pane = shown.pane;
    const QScrollBar* scroll = pane->verticalScrollBar();
    // Long lines, so that a narrower pane wraps them and grows taller in all.
    const QString tail = QStringLiteral(" and a long description").repeated(8);
    for (int i = 0; i < 200; ++i)
        draw_own(*pane, QStringLiteral("[00:00:00] INFO  line %1%2").arg(i).arg(tail));
    QCOMPARE(scroll->value(), scroll->maximum());

    for (const QSize size : {QSize(500, 120), QSize(300, 90), QSize(900, 300)}) {
        pane->resize(size);
        QTRY_COMPARE(scroll->value(), scroll->maximum());
        QVERIFY(scroll->maximum() > 0);
    }

    // Scrolled up, the reader's place holds through a resize and new lines...
    const_cast<QScrollBar*>(scroll)->setValue(scroll->maximum() / 2);
    pane->resize(600, 150);
    draw_own(*pane, QStringLiteral("[00:00:01] INFO  one more"));
    QVERIFY(scroll->value() < scroll->maximum());
    // ...and back at the bottom, the view follows again.
    const_cast<QScrollBar*>(scroll)->setValue(scroll->maximum());
    pane->resize(400, 100);
    draw_own(*pane, QStringLiteral("[00:00:02] INFO  and another"));
    QTRY_COMPARE(scroll->value(), scroll->maximum());
}

// Fault caught: read-only, the pane ignored Ctrl+End and Ctrl+Home.
void TestLogPane::keys_go_to_the_newest_and_the_oldest_line()
{
    ShownPane shown({600, 150});
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    LogPane* pane = shown.pane;
    for (int i = 0; i < 100; ++i)
        draw_own(*pane, QStringLiteral("[00:00:00] OK    a.b:%1  1.00ms").arg(i));
    const QScrollBar* scroll = pane->verticalScrollBar();
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(scroll->value(), scroll->minimum());
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(scroll->value(), scroll->maximum());
    // At the newest line again, it follows.
    QTest::keyClick(pane, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
    draw_own(*pane, QStringLiteral("[00:00:01] OK    a.b:1  1.00ms"));
    QCOMPARE(scroll->value(), scroll->maximum());
}

QTEST_MAIN(TestLogPane)
#include "test_log_pane.moc"
