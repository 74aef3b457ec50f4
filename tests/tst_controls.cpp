#include "test_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

namespace {
const cv::Scalar red(0, 0, 255);
const cv::Scalar green(0, 255, 0);
const cv::Scalar blue(255, 0, 0);

// Colour of the top-left pixel shown on the label, as BGR.
cv::Scalar shownColour(BixViewerProbe &probe)
{
    const QColor c = probe.imageLabel()->pixmap().toImage().pixelColor(0, 0);
    return cv::Scalar(c.blue(), c.green(), c.red());
}

// Debug lines written while a scope is alive.
class DebugLines
{
public:
    DebugLines()
    {
        lines().clear();
        previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                if (type == QtDebugMsg)
                    lines().append(text);
            });
    }
    ~DebugLines() { qInstallMessageHandler(previous); }
    static QStringList &lines()
    {
        static QStringList all;
        return all;
    }

private:
    QtMessageHandler previous;
};
} // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void viewModeSlotSetsMode_data();
    void viewModeSlotSetsMode();
    void nothingDrawnWithoutPicture();
    void zoomOnWhileWigglingFallsBackToLeftEye();
    void zoomOnOutsideWiggleKeepsMode();
    void backToFitEnablesWiggleAndKeepsMode();
    void zoomFactorFromBox_data();
    void zoomFactorFromBox();
    void zoomFactorWithoutPictureIsUsedAtFirstDraw();
    void imageStepsStopAtBothEnds();
    void imageStepsOnOneImageFile();
    void imageStepsOnFileWithoutImages();
    void scrollPositionSnapsToEvenInInterlace_data();
    void scrollPositionSnapsToEvenInInterlace();
    void resizeRedrawsOnlyWithPicture();
    void moveRechoosesInterlaceOnly_data();
    void moveRechoosesInterlaceOnly();
    void closeIsAccepted();
};

void TestControls::viewModeSlotSetsMode_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<uint>("mode");
    QTest::newRow("BixView_00") << "BixView_00" << 0u;
    QTest::newRow("BixView_01") << "BixView_01" << 1u;
    QTest::newRow("JPG_L_View") << "JPG_L_View" << 2u;
    QTest::newRow("JPG_R_View") << "JPG_R_View" << 3u;
    QTest::newRow("BixView_02") << "BixView_02" << 4u;
    QTest::newRow("BixView_03") << "BixView_03" << 5u;
    QTest::newRow("BixView_04") << "BixView_04" << 6u;
    QTest::newRow("BixView_05") << "BixView_05" << 7u;
    QTest::newRow("JPG_All_View") << "JPG_All_View" << 8u;
    QTest::newRow("BixView_06") << "BixView_06" << 9u;
}

void TestControls::viewModeSlotSetsMode()
{
    QFETCH(QString, slot);
    QFETCH(uint, mode);
    TestWindow t;
    t.probe().view_mode() = 3;
    QVERIFY(QMetaObject::invokeMethod(&t.window(), slot.toLatin1().constData()));
    QCOMPARE(t.probe().view_mode(), mode);
}

void TestControls::nothingDrawnWithoutPicture()
{
    TestWindow t;
    BixViewerProbe &p = t.probe();
    Bix_Viewer &w = t.window();
    const QString title = w.windowTitle();

    QVERIFY(QMetaObject::invokeMethod(&w, "ZoomMode"));
    p.zoomCombo()->setCurrentIndex(2);
    QVERIFY(QMetaObject::invokeMethod(&w, "BixView_03"));
    QResizeEvent resize(QSize(900, 600), QSize(800, 500));
    QCoreApplication::sendEvent(&w, &resize);
    QMoveEvent move(QPoint(11, 11), QPoint(10, 10));
    {
        DebugLines debug;
        QCoreApplication::sendEvent(&w, &move);
        QVERIFY(DebugLines::lines().isEmpty());
    }
    QVERIFY(QMetaObject::invokeMethod(&w, "ZoomMode"));

    QVERIFY(p.imageLabel()->pixmap().isNull());
    QCOMPARE(w.windowTitle(), title);
    QVERIFY(!w.findChild<QStatusBar *>());
    QCOMPARE(p.zoom_factor(), 2.0f);
}

void TestControls::zoomOnWhileWigglingFallsBackToLeftEye()
{
    TestWindow t;
    BixViewerProbe &p = t.probe();
    fakeLoadedPicture(p, { solidImage(200, 100, red), solidImage(200, 100, blue) }, 0, 1);
    p.zoomCombo()->setCurrentIndex(2); // 200%
    QVERIFY(QMetaObject::invokeMethod(&t.window(), "BixView_04"));
    p.actionWiggle()->setChecked(true);
    p.wiggle_running() = true;

    QVERIFY(QMetaObject::invokeMethod(&t.window(), "ZoomMode"));

    QVERIFY(p.zoom_mode());
    QVERIFY(p.zoomCombo()->isEnabled());
    QVERIFY(p.actionZoomFit()->isChecked());
    QCOMPARE(p.view_mode(), View_LeftImage);
    QVERIFY(p.actionLeftImage()->isChecked());
    QVERIFY(!p.actionWiggle()->isChecked());
    QVERIFY(!p.actionWiggle()->isEnabled());
    QVERIFY(p.wiggleSlider()->isEnabled());
    QVERIFY(!p.wiggle_running());
    // The last of the two draws shows the left eye at the zoom factor.
    QCOMPARE(p.imageLabel()->pixmap().size(), QSize(400, 200));
    QCOMPARE(shownColour(p), red);
}

void TestControls::zoomOnOutsideWiggleKeepsMode()
{
    TestWindow t;
    BixViewerProbe &p = t.probe();
    QVERIFY(QMetaObject::invokeMethod(&t.window(), "JPG_R_View"));
    p.actionRightImage()->setChecked(true);

    QVERIFY(QMetaObject::invokeMethod(&t.window(), "ZoomMode"));

    QCOMPARE(p.view_mode(), View_RightImage);
    QVERIFY(p.actionRightImage()->isChecked());
    QVERIFY(!p.actionWiggle()->isEnabled());
}

void TestControls::backToFitEnablesWiggleAndKeepsMode()
{
    TestWindow t;
    BixViewerProbe &p = t.probe();
    fakeLoadedPicture(p, { solidImage(200, 100, red), solidImage(200, 100, blue) }, 0, 1);
    QVERIFY(QMetaObject::invokeMethod(&t.window(), "BixView_04"));
    QVERIFY(QMetaObject::invokeMethod(&t.window(), "ZoomMode"));
    p.zoomCombo()->setCurrentIndex(7); // 50%
    const QPixmap zoomed = p.imageLabel()->pixmap();

    QVERIFY(QMetaObject::invokeMethod(&t.window(), "ZoomMode"));

    QVERIFY(!p.zoom_mode());
    QVERIFY(!p.zoomCombo()->isEnabled());
    QVERIFY(!p.actionZoomFit()->isChecked());
    QVERIFY(p.actionWiggle()->isEnabled());
    QVERIFY(p.wiggleSlider()->isEnabled());
    QCOMPARE(p.view_mode(), View_LeftImage);
    QCOMPARE(p.zoomCombo()->currentIndex(), 7);
    QCOMPARE(p.zoom_factor(), -2.0f);
    QVERIFY(!p.wiggle_running());
    QCOMPARE(zoomed.size(), QSize(100, 50));
    QVERIFY(p.imageLabel()->pixmap().cacheKey() != zoomed.cacheKey());
}

void TestControls::zoomFactorFromBox_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("factor");
    const float factors[] = { 3.0f, 2.5f, 2.0f, 1.5f, 1.0f, 0.75f, -1.5f, -2.0f, -3.0f, -4.0f, -10.0f,
        -20.0f };
    for (int i = 0; i < 12; ++i)
        QTest::addRow("index %d", i) << i << factors[i];
    QTest::newRow("no current item") << -1 << 1.0f;
    QTest::newRow("item past the table") << 12 << 1.0f;
}

void TestControls::zoomFactorFromBox()
{
    QFETCH(int, index);
    QFETCH(float, factor);
    TestWindow t;
    BixViewerProbe &p = t.probe();
    p.zoomCombo()->addItem(QStringLiteral("extra"));
    p.zoomCombo()->setCurrentIndex(index == 4 ? 0 : 4);
    p.zoom_factor() = 99.0f;

    p.zoomCombo()->setCurrentIndex(index);

    QCOMPARE(p.zoom_factor(), factor);
}

void TestControls::zoomFactorWithoutPictureIsUsedAtFirstDraw()
{
    TestWindow t;
    BixViewerProbe &p = t.probe();
    QVERIFY(QMetaObject::invokeMethod(&t.window(), "ZoomMode"));
    p.zoomCombo()->setCurrentIndex(9); // 25%
    QCOMPARE(p.zoom_factor(), -4.0f);
    QVERIFY(p.imageLabel()->pixmap().isNull());

    fakeLoadedPicture(p, { solidImage(400, 200, red), solidImage(400, 200, blue) }, 0, 1);
    p.view_mode() = View_LeftImage;
    p.showCurrentView(1);
    QCOMPARE(p.imageLabel()->pixmap().size(), QSize(100, 50));
}

void TestControls::imageStepsStopAtBothEnds()
{
    TestWindow t;
    BixViewerProbe &p = t.probe();
    fakeLoadedPicture(
        p, { solidImage(64, 32, red), solidImage(64, 32, green), solidImage(64, 32, blue) }, 0, 2);
    p.view_mode() = View_AllImages;
    p.all_images_index() = 0;
    // As the draw of the all-images view at its first image leaves them.
    p.actionPrevImage()->setEnabled(false);
    p.actionNextImage()->setEnabled(true);
    const cv::Scalar colours[] = { red, green, blue };

    struct Step
    {
        const char *slot;
        int index;
        bool prev;
        bool next;
    };
    const Step steps[] = { { "higher_ImgageNo", 1, true, true }, { "higher_ImgageNo", 2, true, false },
        { "higher_ImgageNo", 2, true, false }, { "lower_ImgageNo", 1, true, true },
        { "lower_ImgageNo", 0, false, true }, { "lower_ImgageNo", 0, false, true } };
    for (const Step &step : steps) {
        const QByteArray what = QByteArray(step.slot) + " to " + QByteArray::number(step.index);
        p.status_text().clear();
        QVERIFY(QMetaObject::invokeMethod(&t.window(), step.slot));
        QVERIFY2(p.all_images_index() == step.index, what);
        QVERIFY2(p.actionPrevImage()->isEnabled() == step.prev, what);
        QVERIFY2(p.actionNextImage()->isEnabled() == step.next, what);
        QVERIFY2(!p.status_text().isEmpty(), what);
        QVERIFY2(shownColour(p) == colours[step.index], what);
    }
}

void TestControls::imageStepsOnOneImageFile()
{
    TestWindow t;
    BixViewerProbe &p = t.probe();
    fakeLoadedPicture(p, { solidImage(64, 32, red) }, 0, 1);
    p.view_mode() = View_AllImages;

    QVERIFY(QMetaObject::invokeMethod(&t.window(), "higher_ImgageNo"));
    QCOMPARE(p.all_images_index(), 0);
    QVERIFY(!p.actionNextImage()->isEnabled());
    QVERIFY(p.actionPrevImage()->isEnabled());

    QVERIFY(QMetaObject::invokeMethod(&t.window(), "lower_ImgageNo"));
    QCOMPARE(p.all_images_index(), 0);
    QVERIFY(!p.actionPrevImage()->isEnabled());
    QVERIFY(p.actionNextImage()->isEnabled());
}

void TestControls::imageStepsOnFileWithoutImages()
{
    TestWindow t;
    BixViewerProbe &p = t.probe();
    fakeLoadedPicture(p, {}, 0, 1);
    p.view_mode() = View_AllImages;

    QVERIFY(QMetaObject::invokeMethod(&t.window(), "higher_ImgageNo"));
    QCOMPARE(p.all_images_index(), 0);
    QVERIFY(!p.actionNextImage()->isEnabled());
    QVERIFY(QMetaObject::invokeMethod(&t.window(), "lower_ImgageNo"));
    QCOMPARE(p.all_images_index(), 0);
    QVERIFY(p.imageLabel()->pixmap().isNull());
}

void TestControls::scrollPositionSnapsToEvenInInterlace_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expected");
    QTest::newRow("interlace, odd") << 5u << true << 7 << 6;
    QTest::newRow("interlace, even") << 5u << true << 8 << 8;
    QTest::newRow("interlace, odd maximum") << 5u << true << 101 << 100;
    QTest::newRow("interlace, negative odd") << 5u << true << -3 << -2;
    QTest::newRow("interlace, no picture") << 5u << false << 7 << 7;
    QTest::newRow("left image, odd") << 2u << true << 7 << 7;
    QTest::newRow("side by side, odd") << 9u << true << 7 << 7;
}

void TestControls::scrollPositionSnapsToEvenInInterlace()
{
    QFETCH(uint, mode);
    QFETCH(bool, loaded);
    QFETCH(int, position);
    QFETCH(int, expected);
    TestWindow t;
    BixViewerProbe &p = t.probe();
    fakeLoadedPicture(p, { solidImage(64, 32, red), solidImage(64, 32, blue) }, 0, 1);
    p.picture_loaded() = loaded;
    p.view_mode() = mode;
    QScrollBar *bar = p.scrollArea()->verticalScrollBar();
    bar->setRange(-10, 101);

    bar->setValue(position);

    QCOMPARE(bar->value(), expected);
    QCOMPARE(bar->sliderPosition(), expected);
}

void TestControls::resizeRedrawsOnlyWithPicture()
{
    TestWindow t;
    BixViewerProbe &p = t.probe();
    p.view_mode() = View_LeftImage;
    QResizeEvent resize(QSize(900, 600), QSize(800, 500));
    QCoreApplication::sendEvent(&t.window(), &resize);
    QVERIFY(p.imageLabel()->pixmap().isNull());

    fakeLoadedPicture(p, { solidImage(64, 32, red), solidImage(64, 32, blue) }, 0, 1);
    p.display_images().clear();
    QCoreApplication::sendEvent(&t.window(), &resize);
    // The display images were rebuilt from the source images before the draw.
    QCOMPARE(p.display_images().size(), size_t(2));
    QVERIFY(!p.imageLabel()->pixmap().isNull());
    QCOMPARE(shownColour(p), red);
}

void TestControls::moveRechoosesInterlaceOnly_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("rechosen");
    QTest::newRow("interlace with picture") << 5u << true << true;
    QTest::newRow("interlace without picture") << 5u << false << false;
    QTest::newRow("anaglyph with picture") << 0u << true << false;
    QTest::newRow("left image with picture") << 2u << true << false;
}

void TestControls::moveRechoosesInterlaceOnly()
{
    QFETCH(uint, mode);
    QFETCH(bool, loaded);
    QFETCH(bool, rechosen);
    TestWindow t;
    BixViewerProbe &p = t.probe();
    fakeLoadedPicture(p, { solidImage(64, 32, red), solidImage(64, 32, blue) }, 0, 1);
    p.picture_loaded() = loaded;
    p.view_mode() = mode;
    QMoveEvent move(QPoint(20, 21), QPoint(20, 20));

    DebugLines debug;
    QCoreApplication::sendEvent(&t.window(), &move);

    // The interlace chooser may write lines of its own after this one.
    const QStringList &lines = DebugLines::lines();
    QCOMPARE(!lines.isEmpty() && lines.first() == QLatin1String("moveEvent"), rechosen);
    QCOMPARE(lines.count(QStringLiteral("moveEvent")), rechosen ? 1 : 0);
}

void TestControls::closeIsAccepted()
{
    TestWindow t;
    QCloseEvent close;
    close.ignore();
    QCoreApplication::sendEvent(&t.window(), &close);
    QVERIFY(close.isAccepted());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
