// The program's icon: every size of the .ico reads back as drawn, and the window shows the
// application's copy instead of decoding the file again.
#include "activity_log/log_pane.h"
#include "latency_chart/latency_chart.h"
#include "main_window.h"
#include "results_table/results_table.h"
#include "startup.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QTest>

class TestAppIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void every_size_reads_back_as_drawn();
    void window_shares_the_application_icon();
};

void TestAppIcon::every_size_reads_back_as_drawn()
{
    QImageReader reader(QStringLiteral(CORVANE_SOURCE_DIR "/resources/corvane.ico"));
    QList<int> sizes;
    QImage entry;
    while (reader.read(&entry)) {
        QCOMPARE(entry.width(), entry.height());
        sizes.append(entry.width());
        // The rendered PNG of the same size is the reference: rows upright, colours in
        // order, transparency kept. The reader premultiplies alpha, so both are compared
        // premultiplied.
        const QString png =
            QStringLiteral(CORVANE_SOURCE_DIR "/resources/png/corvane-%1.png").arg(entry.width());
        constexpr auto format = QImage::Format_ARGB32_Premultiplied;
        const QImage drawn = QImage(png).convertToFormat(format);
        QVERIFY2(!drawn.isNull(), qPrintable(png));
        QVERIFY2(entry.convertToFormat(format) == drawn, qPrintable(png));
        if (!reader.jumpToNextImage())
            break;
    }
    QCOMPARE(sizes, QList<int>({CORVANE_ICON_SIZES}));
}

void TestAppIcon::window_shares_the_application_icon()
{
    apply_application_look(*qApp);
    const QIcon app_icon = QApplication::windowIcon();
    QVERIFY(!app_icon.isNull());
    QCOMPARE(app_icon.availableSizes().size(), QList<int>({CORVANE_ICON_SIZES}).size());

    MainWindow w;
    QCOMPARE(w.windowIcon().cacheKey(), app_icon.cacheKey());
}

QTEST_MAIN(TestAppIcon)
#include "test_app_icon.moc"
