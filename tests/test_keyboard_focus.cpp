// The window by keyboard alone, in the program's own look: the Tab chain holds only controls
// that show their focus, the focused column header is outlined and moves with the arrow keys,
// and "Down only" shows a tick when ticked and a focus frame only when focused.
#include "main_window.h"
#include "startup.h"
#include "support/window_parts.h"
#include "theme/colours.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

namespace {

// How many pixels of `image` inside `rect` are within a small distance of `colour`.
int pixels_near(const QImage& image, const QRect& rect, const QColor& colour)
{
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                40)
                ++count;
        }
    return count;
}

// What names the focused widget, as a screen reader says it: its text, its label or its
// accessible name.
QString focus_name(const QWidget& window)
{
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr)
        return {};
    if (auto* button = qobject_cast<QAbstractButton*>(focused))
        return button->text();
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == focused)
            return label->text();
    const QString name = focused->accessibleName();
    return name.isEmpty() ? QString::fromLatin1(focused->metaObject()->className()) : name;
}

} // namespace

class TestKeyboardFocus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { apply_application_look(*qApp); }
    void init();
    void cleanup() { w.reset(); }
    void the_tab_chain_holds_only_controls();
    void the_focused_header_is_outlined_where_the_arrows_go();
    void down_only_shows_its_tick_and_its_own_focus();

private:
    std::unique_ptr<MainWindow> w;
};

void TestKeyboardFocus::init()
{
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    add_by_hand(*w, QStringLiteral("127.0.0.1"), 7001);
    QTest::keyClick(results_table(*w), Qt::Key_F, Qt::ControlModifier);
}

void TestKeyboardFocus::the_tab_chain_holds_only_controls()
{
    // Fault caught: the scroll area that holds the window's content was a stop of its own,
    // after the log, where the focus showed nowhere.
    host_field(*w)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(host_field(*w)->hasFocus());
    QStringList stops;
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(qobject_cast<QScrollArea*>(QApplication::focusWidget()) == nullptr);
        stops << focus_name(*w);
        if (host_field(*w)->hasFocus())
            break;
    }
    QCOMPARE(stops, (QStringList{"Port:", "Add target", "Remove", "Import TXT", "Export TXT",
                                 "Interval(s):", "Timeout(s):", "Start monitoring",
                                 "Column header: Target", "Results", "Find:", "Down only",
                                 "Activity log", "Host:"}));
}

void TestKeyboardFocus::the_focused_header_is_outlined_where_the_arrows_go()
{
    // Fault caught: the style sheet's drawing of a section left the painter clipped to
    // nothing, so the outline of the focused header was never seen, and Left and Right
    // changed the column unseen.
    QHeaderView* header = results_table(*w)->horizontalHeader();
    const QColor focus(QLatin1String(colour::accent));
    const auto section = [header](int index) {
        return QRect(header->sectionViewportPosition(index), 0, header->sectionSize(index),
                     header->height());
    };
    const auto outlined = [&](int index) {
        return pixels_near(header->grab().toImage(), section(index), focus);
    };
    QCOMPARE(outlined(0), 0);
    header->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(header->hasFocus());
    QVERIFY2(outlined(0) > section(0).width(), "the focused column is outlined");
    QCOMPARE(outlined(1), 0);
    QTest::keyClick(header, Qt::Key_Right);
    QCOMPARE(outlined(0), 0);
    QVERIFY(outlined(1) > section(1).width());
}

void TestKeyboardFocus::down_only_shows_its_tick_and_its_own_focus()
{
    auto* down_only =
        needed(find_named<QCheckBox>(*w, QStringLiteral("Down only")), "check box", "Down only");
    auto* field =
        needed(find_named<QLineEdit>(*w, QStringLiteral("Find targets")), "field", "Find targets");
    // Fault caught: a rule meant for the box's focus framed it in the focus colour all the
    // time, the caret in the find field beside it included.
    const QColor accent(QLatin1String(colour::accent));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    const QImage unfocused = down_only->grab().toImage();
    QCOMPARE(pixels_near(unfocused, unfocused.rect(), accent), 0);
    down_only->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(down_only->hasFocus());
    QVERIFY(down_only->grab().toImage() != unfocused);

    // Fault caught: ticked, the box was a plain square of the accent colour, with no tick.
    field->setFocus();
    down_only->setChecked(true);
    const QImage ticked = down_only->grab().toImage();
    QRect box; // the ticked box: where the accent ground is
    for (int y = 0; y < ticked.height(); ++y)
        for (int x = 0; x < ticked.width(); ++x)
            if (pixels_near(ticked, QRect(x, y, 1, 1), accent) == 1)
                box = box.united(QRect(x, y, 1, 1));
    QVERIFY(box.width() >= 10 && box.height() >= 10);
    // Inside its rounded corners, the tick is what is not the accent ground.
    const QRect inside = box.adjusted(3, 3, -3, -3);
    const int ground = pixels_near(ticked, inside, accent);
    QVERIFY2(inside.width() * inside.height() - ground > 6, "a tick on the accent ground");
}

QTEST_MAIN(TestKeyboardFocus)
#include "test_keyboard_focus.moc"
