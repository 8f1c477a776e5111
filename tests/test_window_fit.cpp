// The window at its smallest and at its opening size, with the program's own look (theme,
// fonts and their substitutes), and how it is used from the keyboard.
#include "activity_log/log_pane.h"
#include "latency_chart/latency_chart.h"
#include "main_window.h"
#include "probe_result.h"
#include "results_table/results_delegate.h"
#include "results_table/results_table.h"
#include "roster/roster.h"
#include "startup.h"
#include "support/chart_reading.h"
#include "support/widgets.h"
#include "support/window_parts.h"
#include "table_order/table_columns.h"
#include "target_stats.h"
#include "theme/colours.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>

namespace {

// Every control of the controls card, and the two pills.
QList<QWidget*> controls(const MainWindow& w)
{
    // The order is fixed, because places() follows it and two of its lists are compared element by
    // element. Most controls are looked up by the text a user sees, so a changed label has to be
    // changed here too.
    return {host_field(w),
            spin_box(w, QStringLiteral("Port:")),
            button(w, QStringLiteral("Add target")),
            button(w, QStringLiteral("Remove")),
            button(w, QStringLiteral("Import TXT")),
            button(w, QStringLiteral("Export TXT")),
            spin_box(w, QStringLiteral("Interval(s):")),
            spin_box(w, QStringLiteral("Timeout(s):")),
            button(w, QStringLiteral("Start monitoring")),
            button(w, QStringLiteral("Stop")),
            pill(w, QStringLiteral("Monitoring state:")),
            pill(w, QStringLiteral("Uptime:"))};
}

// Where each of them lies, in the window's coordinates.
QList<QRect> places(const MainWindow& w)
{
    // Mapped to the window because pos() would be relative to each control's own parent. The size
    // is part of the rectangle, so a control that only grows shows up as well.
    QList<QRect> out;
    for (QWidget* c : controls(w))
        out << QRect(c->mapTo(&w, QPoint(0, 0)), c->size());
    return out;
}

QString name_of(QWidget* widget)
{
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->text();
    return QString::fromLatin1(widget->metaObject()->className());
}

// The size the window opens at on a screen large enough for it (the test's screen is small).
QSize opening_size(const MainWindow& w)
{
    // Asks the widget inside the scroll area, since the area caps its own hint. expandedTo takes
    // the larger value in each direction: a hint of 1300x700 with a minimum of 1180x740 gives
    // 1300x740.
    return qobject_cast<QScrollArea*>(w.centralWidget())
        ->widget()
        ->sizeHint()
        .expandedTo(w.minimumSize());
}

// A failed check in here returns from this helper alone; the test is marked as failed, but its
// caller runs on.
void show_at(MainWindow& w, QSize size)
{
    w.show();
    // An invalid size asks for the opening size. It is worked out after show(), when the theme has
    // been applied to the widgets and their hints count its fonts and paddings.
    if (!size.isValid())
        size = opening_size(w);
    w.resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    // Fails when the content has forced a minimum larger than the size asked for, which would make
    // the later measurements meaningless.
    QCOMPARE(w.size(), size);
}

} // namespace

// Qt Test calls the private slots in the order declared, and runs a test once for each row set up
// by the slot of the same name with _data added. Tests that need a window build their own, so what
// carries over between them is the application's look.
class TestWindowFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { apply_application_look(*qApp); }
    void everything_shows_data();
    void everything_shows();
    void placeholder_shows_at_opening_size();
    void long_host_leaves_controls_in_place();
    void tab_leaves_the_table_both_ways();
    void target_text_keeps_its_port_data();
    void target_text_keeps_its_port();
    void neighbours_are_told_apart_data();
    void neighbours_are_told_apart();
    void selected_row_keeps_its_status_colour();
    void tooltips_are_themed_and_wrapped_on_screen_data();
    void tooltips_are_themed_and_wrapped_on_screen();
};

void TestWindowFit::everything_shows_data()
{
    QTest::addColumn<QSize>("size");  // invalid: the opening size
    QTest::addColumn<bool>("shrunk"); // shown at the opening size first, then made smaller
    QTest::newRow("opening size") << QSize() << false;
    QTest::newRow("smallest") << QSize(1180, 740) << false;
    QTest::newRow("shrunk to the smallest") << QSize(1180, 740) << true;
}

void TestWindowFit::everything_shows()
{
    QFETCH(QSize, size);
    QFETCH(bool, shrunk);
    MainWindow w;
    if (shrunk)
        show_at(w, QSize());
    show_at(w, size);

    const auto* scroller = qobject_cast<QScrollArea*>(w.centralWidget());
    QVERIFY(scroller != nullptr);
    // The layout settles over a few passes of the event loop after a resize.
    QTRY_VERIFY(!scroller->horizontalScrollBar()->isVisible());
    const QRect visible = w.rect();
    for (QWidget* c : controls(w)) {
        const QRect place(c->mapTo(&w, QPoint(0, 0)), c->size());
        QVERIFY2(visible.contains(place), qPrintable(name_of(c)));
        QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(name_of(c)));
    }
    // Buttons are held to the full size hint, which is worked out from the label, so that none
    // shows a clipped text.
    for (QPushButton* b :
         {button(w, QStringLiteral("Add target")), button(w, QStringLiteral("Remove")),
          button(w, QStringLiteral("Import TXT")), button(w, QStringLiteral("Export TXT")),
          button(w, QStringLiteral("Start monitoring")), button(w, QStringLiteral("Stop"))})
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
    const QHeaderView* header = results_table(w)->horizontalHeader();
    for (int c = 0; c < results_table(w)->columnCount(); ++c)
        QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                 qPrintable(results_table(w)->horizontalHeaderItem(c)->text()));
}

void TestWindowFit::placeholder_shows_at_opening_size()
{
    MainWindow w;
    show_at(w, QSize());
    // QLineEdit's own hint is room for 17 letters x plus what surrounds the text, so taking the
    // letters off leaves the surroundings: with a hint of 170 px and an x of 8 px, 170 - 136 = 34
    // px. The qualified call passes by an override of sizeHint() in the field's class.
    const QFontMetrics metrics = host_field(w)->fontMetrics();
    const QString placeholder = host_field(w)->placeholderText();
    // The field's text area is its width less the frame, paddings and margins around it.
    const int around = host_field(w)->QLineEdit::sizeHint().width() -
                       17 * metrics.horizontalAdvance(QLatin1Char('x'));
    QVERIFY2(host_field(w)->width() - around >= metrics.horizontalAdvance(placeholder),
             qPrintable(QStringLiteral("field %1 px").arg(host_field(w)->width())));
}

void TestWindowFit::long_host_leaves_controls_in_place()
{
    // 253 characters, the longest name there is: four labels of 63 characters.
    const QString label(63, QLatin1Char('a'));
    // 3 x 63 + 61 characters and three dots make 253.
    const QString host = QStringList{label, label, label, label.left(61)}.join(QLatin1Char('.'));
    QCOMPARE(host.size(), 253);

    MainWindow w;
    show_at(w, QSize(1180, 740));
    const QList<QRect> before = places(w);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 80);
    add_by_hand(w, host, 65535);
    // Row 1 is the long host; selecting it brings its name to the chart title as well, a second
    // place where it could push the layout apart.
    results_table(w)->selectRow(1);
    QTest::qWait(50); // layouts settle through posted requests, widget by widget

    // A minimum width raised by the long text could show in three ways: a larger window, moved
    // controls or a horizontal scroll bar. Each is ruled out in turn.
    QCOMPARE(w.size(), QSize(1180, 740));
    QCOMPARE(places(w), before);
    QVERIFY(!qobject_cast<QScrollArea*>(w.centralWidget())->horizontalScrollBar()->isVisible());
    QVERIFY(chart_title(w)->width() <= chart_title(w)->parentWidget()->width());
}

void TestWindowFit::tab_leaves_the_table_both_ways()
{
    MainWindow w;
    // Adding enables Start, which comes just before the table.
    add_by_hand(w, QStringLiteral("127.0.0.1"), 1);
    add_by_hand(w, QStringLiteral("127.0.0.1"), 2);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    results_table(w)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(results_table(w)->hasFocus());
    // A QTableWidget by default uses Tab to step from cell to cell, which would hold the keyboard
    // user inside it.
    QTest::keyClick(results_table(w), Qt::Key_Tab);
    QVERIFY(!results_table(w)->hasFocus());
    QVERIFY(activity_log(w)->hasFocus());

    results_table(w)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(results_table(w)->hasFocus());
    // Before the rows, their column headers: Left and Right choose one, Enter sorts by it.
    QHeaderView* headers = results_table(w)->horizontalHeader();
    QTest::keyClick(results_table(w), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(headers->hasFocus());
    // From column 0, three steps lead over 1 and 2 to 3, the Last(ms) column.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(headers, Qt::Key_Right);
    QCOMPARE(spoken_name(headers), QStringLiteral("Column header: Last(ms)"));
    QTest::keyClick(headers, Qt::Key_Return);
    QCOMPARE(headers->sortIndicatorSection(), 3);
    QCOMPARE(results_table(w)->accessibleDescription(),
             QStringLiteral("Sorted by Last(ms), ascending"));
    QTest::keyClick(headers, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(button(w, QStringLiteral("Start monitoring"))->hasFocus());

    // Arrow keys still move within it.
    results_table(w)->setFocus(Qt::TabFocusReason);
    results_table(w)->setCurrentCell(0, 0);
    QTest::keyClick(results_table(w), Qt::Key_Down);
    QVERIFY(results_table(w)->hasFocus());
    QCOMPARE(results_table(w)->currentRow(), 1);

    // And the log passes Tab on instead of keeping it.
    activity_log(w)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(activity_log(w), Qt::Key_Tab);
    QVERIFY(!activity_log(w)->hasFocus());
}

void TestWindowFit::target_text_keeps_its_port_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("room");  // the cell is as wide as this text
    QTest::addColumn<QString>("shown"); // empty: shortened, keeping `kept`
    QTest::addColumn<QString>("kept");

    const QString loopback = QStringLiteral("127.0.0.1:18081 (127.0.0.1)");
    QTest::newRow("fits") << loopback << loopback << loopback << QString();
    QTest::newRow("fits exactly without the address")
        << loopback << QStringLiteral("127.0.0.1:18081") << QStringLiteral("127.0.0.1:18081")
        << QString();
    // The room would hold the address up to 12, but the ellipsis needs some of it, so only the
    // part up to the bracket is demanded.
    QTest::newRow("address cut") << loopback << QStringLiteral("127.0.0.1:18081 (12") << QString()
                                 << QStringLiteral("127.0.0.1:18081 (");
    // A numeric host loses its front, since neighbouring addresses often differ towards the end:
    // in the width of 127.1:7101 the text must still hold 2.1:7101.
    QTest::newRow("address keeps its last parts")
        << QStringLiteral("127.1.2.1:7101 (127.1.2.1)") << QStringLiteral("127.1:7101") << QString()
        << QStringLiteral("2.1:7101");
    // A name is cut from the other side, as its first label tells it apart.
    QTest::newRow("name keeps its first labels")
        << QStringLiteral("monitoring.example.com:443") << QStringLiteral("monitor:443")
        << QString() << QStringLiteral("mon");
    QTest::newRow("room for the port alone")
        << QStringLiteral("a.example:65535") << QStringLiteral(":65535") << QStringLiteral(":65535")
        << QString();
}

void TestWindowFit::target_text_keeps_its_port()
{
    QFETCH(QString, text);
    QFETCH(QString, room);
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    const QFontMetrics metrics(QApplication::font());
    // Widths are in pixels of the application font, so rows name their room as a text instead of a
    // number that would hold for one font only.
    const int width = metrics.horizontalAdvance(room);
    const QString out = elide_target_text(text, metrics, width);
    // Rows with an exact answer end here; the checks below demand an ellipsis, which those texts
    // do not hold.
    if (!shown.isEmpty()) {
        QCOMPARE(out, shown);
        return;
    }
    QVERIFY2(metrics.horizontalAdvance(out) <= width, qPrintable(out));
    const QString name = text.section(QLatin1Char(' '), 0, 0);
    const QString port = name.mid(name.lastIndexOf(QLatin1Char(':')));
    QVERIFY2(out.contains(port), qPrintable(out));
    QVERIFY2(out.contains(QChar(0x2026)), qPrintable(out)); // marked as shortened
    QVERIFY2(out.contains(kept), qPrintable(out));
}

namespace {

// The text the table draws in a cell, as its delegate prepares it.
class DelegateProbe : public ResultsDelegate {
public:
    using ResultsDelegate::ResultsDelegate;
    // initStyleOption() is protected in the base class, hence this subclass. Font, metrics and the
    // cell's rectangle are filled in before the call, because the delegate fits the text to them;
    // set later, they would leave the text shortened for the wrong width.
    QStyleOptionViewItem option_for(QTableWidget* table, int row, int column) const
    {
        QStyleOptionViewItem option;
        option.initFrom(table->viewport());
        option.widget = table;
        option.font = table->font();
        option.fontMetrics = QFontMetrics(option.font);
        const QModelIndex index = table->model()->index(row, column);
        option.rect = table->visualRect(index);
        initStyleOption(&option, index);
        return option;
    }
};

} // namespace

void TestWindowFit::neighbours_are_told_apart_data()
{
    // Targets as the table lists them: host, port, looked-up address (empty: none).
    using Targets = QList<std::tuple<QString, int, QString>>;
    QTest::addColumn<Targets>("targets");
    // Each set differs in a place that shortening must spare: here the port.
    QTest::newRow("ports of one address") << Targets{{"127.0.0.1", 18081, "127.0.0.1"},
                                                     {"127.0.0.1", 18082, "127.0.0.1"},
                                                     {"127.0.0.1", 18083, "127.0.0.1"},
                                                     {"127.0.0.1", 18084, "127.0.0.1"}};
    QTest::newRow("addresses of one network") << Targets{{"127.1.0.1", 7101, "127.1.0.1"},
                                                         {"127.1.1.1", 7101, "127.1.1.1"},
                                                         {"127.1.2.1", 7101, "127.1.2.1"},
                                                         {"127.0.0.2", 7101, "127.0.0.2"}};
    // Cut from the front, the first two names would end alike and could become the same text.
    QTest::newRow("names sharing a suffix") << Targets{{"db-primary.prod.example.com", 5432, ""},
                                                       {"db-replica.prod.example.com", 5432, ""},
                                                       {"cache.prod.example.com", 5432, ""}};
}

void TestWindowFit::neighbours_are_told_apart()
{
    using Targets = QList<std::tuple<QString, int, QString>>;
    QFETCH(Targets, targets);

    // At the smallest window the Target column is at its narrowest. The targets join the
    // window's roster directly, with their addresses: only how they are drawn matters here, and
    // names are not looked up.
    MainWindow w;
    std::vector<Roster::Newcomer> newcomers;
    for (const auto& [host, port, ip] : targets)
        newcomers.push_back({{host.toStdString(), port},
                             ip.isEmpty() ? std::nullopt : std::optional(ip.toStdString())});
    roster(w)->append(newcomers);
    show_at(w, QSize(1180, 740));

    const DelegateProbe probe;
    // Equal texts merge in a set, so its size falls below the number of targets when two rows look
    // the same.
    QSet<QString> shown;
    for (int row = 0; row < results_table(w)->rowCount(); ++row) {
        // Relies on the rows standing in the order of the append, with no sorting applied.
        const auto& [host, port, ip] = targets[row];
        const QStyleOptionViewItem option =
            probe.option_for(results_table(w), row, col(Column::target));
        // The port must end the text or be followed by a space; merely finding :1808 would also
        // accept :18081.
        const QString port_text = QStringLiteral(":%1").arg(port);
        QVERIFY2(option.text.endsWith(port_text) || option.text.contains(port_text + u' '),
                 qPrintable(option.text));
        QVERIFY(option.fontMetrics.horizontalAdvance(option.text) <= option.rect.width());
        shown << option.text;
        // The whole name stays in the tooltip.
        const QString whole = QStringLiteral("%1:%2").arg(host).arg(port) +
                              (ip.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(ip));
        QCOMPARE(results_table(w)->item(row, col(Column::target))->toolTip(), whole);
    }
    QCOMPARE(shown.size(), targets.size());
}

void TestWindowFit::selected_row_keeps_its_status_colour()
{
    MainWindow w;
    add_by_hand(w, QStringLiteral("127.0.0.1"), 1);
    records(w)[0]->record({true, 2.5, reason::ok});
    draw_rows_now(w, {0});
    results_table(w)->selectRow(0);
    show_at(w, QSize(1180, 740));

    const QRect cell =
        results_table(w)->visualRect(results_table(w)->model()->index(0, col(Column::status)));
    const QImage image = results_table(w)->viewport()->grab(cell).toImage();
    // The theme's selection text colour is a pale grey; ONLINE stays green.
    int green = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Green has to be more than twice red and twice blue: a grey of 200,200,200 fails, as
            // 200 is not above 400. Pixels blended at the glyph edges may drop out.
            if (c.green() > 150 && c.green() > 2 * c.red() && c.green() > 2 * c.blue())
                ++green;
        }
    QVERIFY2(green > 10, qPrintable(QStringLiteral("%1 green pixels").arg(green)));
}

void TestWindowFit::tooltips_are_themed_and_wrapped_on_screen_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("lines"); // at least
    QTest::newRow("Target, a host of 253 characters") << col(Column::target) << 4;
    QTest::newRow("Status") << col(Column::status) << 1;
}

// A cell's tooltip, shown as the pointer resting on the cell asks for it: in the theme's
// colours, whole, on the screen, each line within the tip.
void TestWindowFit::tooltips_are_themed_and_wrapped_on_screen()
{
    QFETCH(int, column);
    QFETCH(int, lines);

    QStringList labels;
    for (const char first : {'a', 'b', 'c'})
        labels << QString(62, QLatin1Char(first));
    // 3 x 62 + 61 + 2 = 249 characters, and four dots make 253. The name contains no space, so the
    // tip has to be broken within it.
    labels << QString(61, QLatin1Char('d')) << QStringLiteral("io");
    const QString host = labels.join(u'.');
    QCOMPARE(host.size(), 253);
    MainWindow w;
    add_by_hand(w, host, 443);
    records(w)[0]->record({false, std::nullopt, reason::refused});
    draw_rows_now(w, {0});
    show_at(w, QSize(1180, 740));

    const QString whole = results_table(w)->item(0, column)->data(Qt::ToolTipRole).toString();
    QVERIFY(!whole.isEmpty());
    const QRect cell = results_table(w)->visualRect(results_table(w)->model()->index(0, column));
    // Takes the spot twice: within the viewport, to find the cell, and on the screen, to place the
    // tip. Sent to the viewport, it goes the way of a real hover without the delay.
    QHelpEvent rest(QEvent::ToolTip, cell.center(),
                    results_table(w)->viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(results_table(w)->viewport(), &rest);

    QLabel* tip = nullptr;
    // QToolTip gives no access to its widget, so the tip is sought among the top-level windows by
    // its window type. Called again until it appears, and leaves the result in tip for the checks
    // below.
    const auto shown_tip = [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowType() == Qt::ToolTip)
                tip = qobject_cast<QLabel*>(top);
        return tip;
    };
    QTRY_VERIFY(shown_tip() != nullptr);

    // Whole: only line breaks were added, at spaces or within a long name.
    const QStringList shown = tip->text().split(u'\n');
    QVERIFY2(shown.size() >= lines, qPrintable(tip->text()));
    // A break may stand where a space was, so spaces are removed on both sides: a, space, b and a,
    // break, b both give ab. whole is copied first because remove() changes the string in place.
    QCOMPARE(shown.join(QString()).remove(u' '), QString(whole).remove(u' '));
    for (const QString& line : shown)
        QVERIFY2(tip->fontMetrics().horizontalAdvance(line) <= tip->contentsRect().width(),
                 qPrintable(line));
    QVERIFY2(tip->screen()->geometry().contains(tip->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(tip->x())
                            .arg(tip->y())
                            .arg(tip->width())
                            .arg(tip->height())));

    // The theme's raised ground and its text colour, not the toolkit's light tooltip.
    const QImage image = tip->grab().toImage();
    // The point three pixels in from the left, at mid-height, has to be bare ground; a wider
    // border or a smaller padding in the theme could put something else there.
    QCOMPARE(image.pixelColor(3, image.height() / 2), QColor(colour::raised));
    QCOMPARE(tip->palette().color(QPalette::ToolTipText), QColor(colour::text));
    // A tip left on the screen could be found by shown_tip() in the next row, before that row's
    // own.
    QToolTip::hideText();
}

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"
