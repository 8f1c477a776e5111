// The find bar on its own: what it says it filters by as the user types and ticks, opening
// from the pill with "Down only", Esc clearing both in one change, and the count it shows.
#include "find_bar/find_bar.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TestFindBar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_and_ticking_change_the_filter();
    void escape_clears_both_at_once_and_closes();
    void the_count_in_english_digits();
    void escape_works_from_anywhere_in_the_window();
    void the_clear_button_only_with_text();
};

namespace {

struct Bar {
    Bar()
    {
        window.resize(600, 60);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }

    QLineEdit* field() const { return find_named<QLineEdit>(bar, QStringLiteral("Find targets")); }
    QCheckBox* down_only() const { return find_named<QCheckBox>(bar, QStringLiteral("Down only")); }

    QWidget window;
    FindBar& bar = *new FindBar(&window);
    QLineEdit& elsewhere = *new QLineEdit(&window); // another control of the same window
};

} // namespace

void TestFindBar::typing_and_ticking_change_the_filter()
{
    Bar b;
    QVERIFY(!b.bar.isVisible()); // hidden until asked for
    QSignalSpy changed(&b.bar, &FindBar::filter_changed);
    b.bar.open();
    QVERIFY(b.bar.isVisible());
    QTRY_VERIFY(b.field()->hasFocus());
    QTest::keyClicks(b.field(), QStringLiteral("db"));
    QCOMPARE(changed.count(), 2); // as it is typed
    QCOMPARE(changed.last(), (QList<QVariant>{QStringLiteral("db"), false}));
    QTest::mouseClick(b.down_only(), Qt::LeftButton);
    QCOMPARE(changed.last(), (QList<QVariant>{QStringLiteral("db"), true}));

    // Opened again, as the pill opens it: Down only stays ticked, and the text is selected so
    // that typing replaces it.
    b.bar.open(true);
    QVERIFY(b.down_only()->isChecked());
    QCOMPARE(b.field()->selectedText(), QStringLiteral("db"));
}

void TestFindBar::escape_clears_both_at_once_and_closes()
{
    Bar b;
    b.bar.open(true);
    QTRY_VERIFY(b.field()->hasFocus());
    QTest::keyClicks(b.field(), QStringLiteral("web"));
    QSignalSpy changed(&b.bar, &FindBar::filter_changed);
    QSignalSpy closed(&b.bar, &FindBar::closed);
    QTest::keyClick(b.field(), Qt::Key_Escape);
    // One change for both, not one for the text and another for the box.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first(), (QList<QVariant>{QString(), false}));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!b.bar.isVisible());
    QCOMPARE(b.field()->text(), QString());
    QVERIFY(!b.down_only()->isChecked());
}

void TestFindBar::the_count_in_english_digits()
{
    Bar b;
    b.bar.show_count(1234, 10000);
    b.bar.open();
    QLabel* count = find_named_from<QLabel>(b.bar, QStringLiteral("Showing "));
    QVERIFY(count != nullptr);
    QCOMPARE(count->text(), QStringLiteral("Showing 1,234 of 10,000 targets"));
    b.bar.show_count(0, 1);
    QCOMPARE(count->text(), QStringLiteral("Showing 0 of 1 targets"));
    QCOMPARE(count->accessibleName(), count->text()); // what a screen reader reads
}

// Fault caught: Esc closed the bar only while the focus was inside it, so a user back in the
// table had to click into the field first.
void TestFindBar::escape_works_from_anywhere_in_the_window()
{
    Bar b;
    b.elsewhere.move(0, 30);
    b.bar.open(true);
    QTest::keyClicks(b.field(), QStringLiteral("web"));
    b.elsewhere.setFocus();
    QTRY_VERIFY(b.elsewhere.hasFocus());
    QSignalSpy closed(&b.bar, &FindBar::closed);
    QTest::keyClick(&b.elsewhere, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!b.bar.isVisible());
    QCOMPARE(b.field()->text(), QString());
    QVERIFY(!b.down_only()->isChecked());
    // Put away, the bar leaves Esc to the rest of the window.
    QTest::keyClick(&b.elsewhere, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
}

// Fault caught: the empty field showed a button that cleared nothing.
void TestFindBar::the_clear_button_only_with_text()
{
    Bar b;
    b.bar.open();
    const auto clear_button_shown = [&b] {
        for (const QToolButton* button : b.field()->findChildren<QToolButton*>())
            if (button->isVisible())
                return true;
        return false;
    };
    QVERIFY(!clear_button_shown());
    QTest::keyClicks(b.field(), QStringLiteral("a"));
    QTRY_VERIFY(clear_button_shown());
    QTest::keyClick(b.field(), Qt::Key_Backspace);
    QTRY_VERIFY(!clear_button_shown());
}

QTEST_MAIN(TestFindBar)
#include "test_find_bar.moc"
