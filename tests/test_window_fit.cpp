// The window at its smallest and at its opening size, under the program's style sheet.
#include "app_info.h"
#include "main_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

class TestWindowFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qApp->setStyleSheet(DARK_QSS); }
    void controls_keep_their_texts_data();
    void controls_keep_their_texts();
};

void TestWindowFit::controls_keep_their_texts_data()
{
    QTest::addColumn<QSize>("size"); // invalid: as the window opens
    QTest::newRow("opening size") << QSize();
    QTest::newRow("smallest") << QSize(1180, 740);
}

void TestWindowFit::controls_keep_their_texts()
{
    QFETCH(QSize, size);
    MainWindow w;
    w.show();
    if (size.isValid())
        w.resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    if (size.isValid())
        QCOMPARE(w.size(), size);

    for (QPushButton* b :
         {w.btn_add, w.btn_remove, w.btn_import, w.btn_export, w.btn_start, w.btn_stop})
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
    QVERIFY(w.in_host->width() >= w.in_host->sizeHint().width());
    const QHeaderView* header = w.table->horizontalHeader();
    for (int c = 0; c < w.table->columnCount(); ++c)
        QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                 qPrintable(w.table->horizontalHeaderItem(c)->text()));
}

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"
