// The icons the window's actions and menu button load from the resource tree.

#include <QImage>
#include <QSize>
#include <QString>
#include <QtTest>

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void usedIconLoadsAtItsSize_data();
    void usedIconLoadsAtItsSize();
};

void TestIcons::usedIconLoadsAtItsSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    const QSize small(24, 24);
    const QSize large(32, 32);
    QTest::newRow("menu") << "menu.png" << small;
    QTest::newRow("fileopen") << "fileopen.png" << small;
    QTest::newRow("previous") << "previous.png" << large;
    QTest::newRow("next") << "next.png" << large;
    QTest::newRow("fit") << "fit.png" << small;
    QTest::newRow("fileprint") << "fileprint.png" << small;
    QTest::newRow("ana00") << "ana00.png" << small;
    QTest::newRow("ana01") << "ana01.png" << small;
    QTest::newRow("jpg_l") << "jpg_l.png" << small;
    QTest::newRow("jpg_r") << "jpg_r.png" << small;
    QTest::newRow("ana02") << "ana02.png" << small;
    QTest::newRow("ana03") << "ana03.png" << small;
    QTest::newRow("ana04") << "ana04.png" << small;
    QTest::newRow("jpg_sbs") << "jpg_sbs.png" << small;
    QTest::newRow("previousPix") << "previousPix.png" << large;
    QTest::newRow("jpg_all") << "jpg_all.png" << small;
    QTest::newRow("nextPix") << "nextPix.png" << large;
    QTest::newRow("info") << "info.png" << small;
}

void TestIcons::usedIconLoadsAtItsSize()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QImage icon(QStringLiteral(":/images/") + file);
    QVERIFY2(!icon.isNull(), qPrintable(file));
    QCOMPARE(icon.size(), size);
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
