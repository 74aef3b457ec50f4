// The icons the window's actions and menu button load from the resource tree.

#include "test_window.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QSize>
#include <QString>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Three data-driven checks. Every icon in the resource tree loads at the size the toolbar expects.
// Every action or menu button shows exactly the pixels of its file in the source tree. The left
// half of each anaglyph icon is red and its right half is cyan.
class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    // One window serves every row of every test function and is destroyed in cleanupTestCase.
    void initTestCase() { window = std::make_unique<TestWindow>(); }
    void cleanupTestCase() { window.reset(); }
    void usedIconLoadsAtItsSize_data();
    void usedIconLoadsAtItsSize();
    void iconShowsItsFile_data();
    void iconShowsItsFile();
    void anaglyphIconHalvesAreRedAndCyan_data();
    void anaglyphIconHalvesAreRedAndCyan();

private:
    std::unique_ptr<TestWindow> window; // the icons do not change after construction
};

void TestIcons::usedIconLoadsAtItsSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    // The four step icons (previous, next, previousPix, nextPix) are 32 x 32; all the others are
    // 24 x 24.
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
    // Loaded from the compiled resource tree, not from the source folder. A resource missing from
    // the build gives a null image, which is reported with its file name.
    const QImage icon(QStringLiteral(":/images/") + file);
    QVERIFY2(!icon.isNull(), qPrintable(file));
    QCOMPARE(icon.size(), size);
}

void TestIcons::iconShowsItsFile_data()
{
    QTest::addColumn<QString>("user"); // the action's text, or the menu button's menu title
    QTest::addColumn<QString>("file");
    // Each row name is the user text itself, including the & mnemonic, because it is compared
    // exactly with QAction::text() or the menu title.
    const char *const rows[][2] = { { "&Menu", "menu.png" }, { "&Open...", "fileopen.png" },
        { "&Previous Image File", "previous.png" }, { "&Next Image File", "next.png" },
        { "&Zoom/Fit To Window - Mode", "fit.png" }, { "&Print...", "fileprint.png" },
        { "&Anaglyph Half Color(Red/Cyan)", "ana00.png" }, { "&Anaglyph Full Color(Red/Cyan)", "ana01.png" },
        { "&Left Image", "jpg_l.png" }, { "&Right Image", "jpg_r.png" },
        { "&Anaglyph Gray(Red/Cyan)", "ana02.png" }, { "&Interlace", "ana03.png" },
        { "&Wiggle Mode(in Fit To Window - Mode only)", "ana04.png" }, { "&Side by Side", "jpg_sbs.png" },
        { "&Previous Image", "previousPix.png" }, { "&All Images", "jpg_all.png" },
        { "&Next Image", "nextPix.png" }, { "&About", "info.png" } };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << row[0] << row[1];
}

void TestIcons::iconShowsItsFile()
{
    QFETCH(QString, user);
    QFETCH(QString, file);
    QIcon icon;
    // Actions are searched first and tool buttons second. A later match overwrites an earlier one,
    // so a menu button whose menu title equals the text wins over an action of the same text. With
    // no match the icon stays null.
    for (QAction *action : window->window().findChildren<QAction *>()) {
        if (action->text() == user)
            icon = action->icon();
    }
    for (auto *button : window->window().findChildren<QToolButton *>()) {
        if (button->menu() && button->menu()->title() == user)
            icon = button->icon();
    }
    QVERIFY2(!icon.isNull(), qPrintable(user));

    // The picture of the file in the source tree; both are compared in one pixel format.
    const QImage expected(QFINDTESTDATA(QStringLiteral("../images/") + file));
    QVERIFY2(!expected.isNull(), qPrintable(file));
    // QIcon::pixmap may return a smaller pixmap than the one asked for, never a larger one; the
    // size comparison catches a smaller result.
    const QImage shown = icon.pixmap(expected.size()).toImage();
    QCOMPARE(shown.size(), expected.size());
    // A PNG may load as indexed or RGB32 while the pixmap renders in another format. Converting
    // both to premultiplied ARGB32 makes equal pixels compare equal.
    QVERIFY(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        == expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestIcons::anaglyphIconHalvesAreRedAndCyan_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("pure");
    // For ana01 both sample points must be exactly Qt::red and Qt::cyan. For ana00 they must lean
    // that way without being exact.
    QTest::newRow("half colour: dull") << "ana00.png" << false;
    QTest::newRow("full colour: pure") << "ana01.png" << true;
}

void TestIcons::anaglyphIconHalvesAreRedAndCyan()
{
    QFETCH(QString, file);
    QFETCH(bool, pure);
    const QImage icon(QStringLiteral(":/images/") + file);
    QVERIFY2(!icon.isNull(), qPrintable(file));
    // Samples at half the height, a quarter and three quarters across: for a 24 x 24 icon, (6, 12)
    // and (18, 12).
    const QColor left = icon.pixelColor(icon.width() / 4, icon.height() / 2);
    const QColor right = icon.pixelColor(3 * icon.width() / 4, icon.height() / 2);
    QVERIFY2(left.red() > left.green() && left.red() > left.blue(), qPrintable(left.name()));
    QVERIFY2(right.green() > right.red() && right.blue() > right.red(), qPrintable(right.name()));
    // Compares the truth of the exact match with pure, so the half-colour icon fails if its
    // samples happen to be exactly pure.
    QCOMPARE(left == QColor(Qt::red) && right == QColor(Qt::cyan), pure);
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
