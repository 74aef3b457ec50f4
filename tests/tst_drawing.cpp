/*
 * Checks how the viewer window draws each view mode. It covers fit and zoom sizing, the anaglyph,
 * interlace, single-image and side-by-side composition, and the column crops for a known parallax.
 * Each result is compared with pictures built here from the compose functions and OpenCV. Most
 * tests build a Scene, which fills a window's decoded-picture state through its probe and draws
 * with showCurrentView without showing the window. Tests that depend on real screen rows show a
 * TestWindow, grab it and sample its rows with wrongEyeRows. The message handler installed in init
 * gathers every debug line into captured, which tests clear before a step and then compare with
 * the lines the drawing code printed.
 */
#include "compose/anaglyph.h"
#include "compose/display.h"
#include "compose/interlace.h"
#include "compose/parallax.h"
#include "test_images.h"
#include "test_window.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <opencv2/imgproc.hpp>

#include <functional>
#include <limits>
#include <memory>

// Lets cv::Size serve as a QTest data column and be read back with QFETCH, as the fit table does.
Q_DECLARE_METATYPE(cv::Size)

namespace {
// Debug lines gathered between init and cleanup. All tests share it, so a test clears it right
// before the step whose lines it compares.
QStringList captured;

// Only QtDebugMsg lines are kept. Since this handler replaces Qt's default one, other message
// types are neither kept nor printed while it is installed.
void captureDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        captured << message;
}

// A window with a decoded picture of its own: the images, the eyes 0 and 1, no parallax, fit
// mode in an area large enough that nothing shrinks.
struct Scene
{
    // Writes the decoded state straight into the probe instead of loading a file. image_count
    // follows the vector's size, so every given image counts. parallax_known stays false until
    // shift() is called. The default 4000 x 3000 area is large enough that no test picture shrinks
    // in fit mode.
    explicit Scene(std::vector<cv::Mat> images, cv::Size area = { 4000, 3000 })
    {
        probe.source_images() = std::move(images);
        MpoMeta &meta = probe.meta();
        meta.image_count = static_cast<uint32_t>(probe.source_images().size());
        meta.left_index = 0;
        meta.right_index = 1;
        meta.parallax_fraction = 0.0;
        probe.parallax_known() = false;
        probe.picture_loaded() = true;
        probe.zoom_mode() = false;
        probe.zoom_factor() = 1.0f;
        probe.view_mode() = View_AnaglyphHalfColor;
        setArea(area);
    }

    // Resizes the scroll area itself, not the window, so fit-mode sizing reads exactly this size
    // even though the Scene never shows the window.
    void setArea(cv::Size area) { probe.scrollArea()->resize(area.width, area.height); }

    // The fraction reads as a percent of the width: 5.0 on a 1000-column picture gives the
    // 50-column border that halfColourShiftPairsLeftColumnPlusBorder checks.
    void shift(double fraction)
    {
        probe.parallax_known() = true;
        probe.meta().parallax_fraction = fraction;
    }

    // A rebuild of 1 makes new display images from the sources. A rebuild of 0 draws from the
    // existing ones, as redrawWithoutRebuildReusesDisplayImages checks.
    void draw(uint32_t mode, int32_t rebuild = 1)
    {
        probe.view_mode() = mode;
        probe.showCurrentView(rebuild);
    }

    cv::Mat shown() { return shownPicture(probe); }

    // window must be declared before probe: members are built in declaration order, and the probe
    // binds to *window.
    std::unique_ptr<Bix_Viewer> window = std::make_unique<Bix_Viewer>();
    BixViewerProbe probe { *window };
};

// The application's widget style for one test, the one before restored after it.
class StyleScope
{
public:
    // The old style's name is saved before the switch, so the destructor restores it even when a
    // failed QVERIFY returns early from the test.
    explicit StyleScope(const QString &style)
        : before(QApplication::style()->name())
    {
        QApplication::setStyle(style);
    }
    ~StyleScope() { QApplication::setStyle(before); }

private:
    QString before;
};

// Shows the window, 500 x 400 at screen row `windowRow`, with a picture whose left eye is red and
// whose right eye is blue, decoded but not drawn yet.
bool showRedBlueWindow(TestWindow &test, QSize picture, int windowRow)
{
    Bix_Viewer &w = test.window();
    BixViewerProbe &p = test.probe();
    // A fixed size and position make the picture area's screen rows depend only on windowRow and
    // the style. The tests use rows of both parities, such as 100 and 101.
    w.resize(500, 400);
    w.move(40, windowRow);
    w.show();
    // Returns false so the caller's QVERIFY fails; grabbing a window that is not exposed would
    // show nothing to sample.
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    // In OpenCV's BGR order, Scalar(0, 0, 255) is red and Scalar(255, 0, 0) is blue. They are
    // given as eyes 0 and 1.
    fakeLoadedPicture(p,
        { solidImage(picture.width(), picture.height(), cv::Scalar(0, 0, 255)),
            solidImage(picture.width(), picture.height(), cv::Scalar(255, 0, 0)) },
        0, 1);
    p.updateTitleAndStatus(); // the status bar, as a decoded file brings it before its first draw
    return true;
}

// Which eye each screen row of the window's picture area shows, through its middle: empty when
// the left eye (red) is on odd screen rows and the right eye (blue) on even ones, else the first
// row that is not, or why nothing could be told.
QString wrongEyeRows(TestWindow &test)
{
    Bix_Viewer &w = test.window();
    BixViewerProbe &p = test.probe();
    // grab renders the window into a pixmap, so row y of shot is window row y. The window's screen
    // row top is added to y, giving the screen row that the parity rule applies to.
    const QImage shot = w.grab().toImage();
    const int top = w.mapToGlobal(QPoint(0, 0)).y();
    const QRect area(p.scrollArea()->viewport()->mapTo(&w, QPoint(0, 0)), p.scrollArea()->viewport()->size());
    int leftRows = 0;
    int rightRows = 0;
    // Only the middle column of the viewport is sampled. Pixels that are neither clearly red nor
    // clearly blue, such as the frame or background, are skipped.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QColor c = shot.pixelColor(area.center().x(), y);
        const bool red = c.red() > 200 && c.green() < 50 && c.blue() < 50;
        const bool blue = c.blue() > 200 && c.green() < 50 && c.red() < 50;
        // A red pixel must be on an odd screen row and a blue one on an even row. For example, a
        // window top of 101 with y 0 gives screen row 101, which is odd, so only red may be there;
        // blue fails.
        if ((red || blue) && ((top + y) % 2 != 0) != red)
            return QStringLiteral("screen row %1 shows the %2 eye").arg(top + y).arg(red ? "left" : "right");
        leftRows += red;
        rightRows += blue;
    }
    // Fewer than 51 rows of either eye means the picture is missing or blank, which is reported
    // instead of passing.
    if (leftRows <= 50 || rightRows <= 50)
        return QStringLiteral("the interlace is not on screen");
    return {};
}

// Moves the "All Images" toolbar to a row of its own below the others and back, as a user drags
// it there and back: the picture area loses a toolbar's height and gets it back, the window keeps
// its size. `check` runs after each of the two moves.
void toolBarToItsOwnRowAndBack(TestWindow &test, const std::function<void(const char *)> &check)
{
    Bix_Viewer &w = test.window();
    QScrollArea *area = test.probe().scrollArea();
    QToolBar *bar = toolBar(w, QStringLiteral("All Images"));
    // On failure QVERIFY returns from this void helper and records the failure; the caller checks
    // the failed state through QTest.
    QVERIFY(bar);
    // The viewport height before the break. QTRY_COMPARE polls while events run, until the
    // relayout has taken a toolbar's height away and later given it back.
    const int areaHeight = area->height();
    w.insertToolBarBreak(bar);
    QTRY_COMPARE(area->height(), areaHeight - bar->height());
    check("the toolbar on a row of its own");
    // A failure after the first move stops here, so the second move does not pile further failures
    // on the first.
    if (QTest::currentTestFailed())
        return;
    w.removeToolBarBreak(bar);
    QTRY_COMPARE(area->height(), areaHeight);
    check("the toolbar back");
}

// A view onto the columns start to start + width - 1 over every row. It shares image's pixels, so
// nothing is copied.
cv::Mat columnsOf(const cv::Mat &image, int start, int width)
{
    return image(cv::Rect(start, 0, width, image.rows));
}

using Rule = cv::Mat (*)(const cv::Mat &, const cv::Mat &);

// The anaglyph as padding both eyes, composing the padded pictures and cropping back gives it.
cv::Mat paddedAnaglyph(Rule rule, const cv::Mat &left, const cv::Mat &right, double fraction, bool shifted)
{
    // The unshifted case composes the full eyes, then keeps the first mod4Width columns. For
    // example, 1023 columns keep 1020.
    if (!shifted)
        return columnsOf(rule(left, right), 0, compose::mod4Width(left.cols));
    // The shifted case pads both eyes by the border derived from the fraction and the width,
    // composes the padded eyes, and crops the result back to left's width around that border.
    const int border = compose::parallaxBorder(fraction, left.cols);
    const compose::PaddedEyes padded = compose::padForParallax(left, right, fraction, border);
    return compose::cropParallax(rule(padded.left, padded.right), left.cols, border);
}
} // namespace

// Each private slot is a test case or the data table of the case named without _data. QTest runs
// them with init before and cleanup after each case.
class TestDrawing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printFollowsViewModeAndZoomMode_data();
    void printFollowsViewModeAndZoomMode();
    void drawWithoutPictureOnlyResetsState_data();
    void drawWithoutPictureOnlyResetsState();
    void wiggleModeDrawsNothingAndRuns();
    void otherModeStopsTheWiggle();
    void noneModeKeepsTheLastPicture();
    void modeAboveNineDrawsTheHalfColour();
    void allImagesAtIndexZeroEnablesOnlyNext();
    void allImagesRedrawKeepsIndexAndActions();
    void otherModeResetsTheImageIndex();
    void redrawWithoutRebuildReusesDisplayImages();

    void zoomFactorOneSharesTheSourcePixels();
    void zoomFactorScalesEveryImageToTheLeftEye();
    void fitShrinksToTheAreaByItsLimitingSide_data();
    void fitShrinksToTheAreaByItsLimitingSide();
    void fitThatFitsKeepsSizeButOwnsPixels();

    void showPictureShowsNarrowPicturesExactly_data();
    void showPictureShowsNarrowPicturesExactly();
    void showPictureIgnoresUnfitPictures();
    void eachWindowReusesItsOwnOutputImages();

    void anaglyphsShowTheShiftedCrop_data();
    void anaglyphsShowTheShiftedCrop();
    void halfColourShiftPairsLeftColumnPlusBorder();
    void anaglyphWidthIsCut_data();
    void anaglyphWidthIsCut();
    void anaglyphBringsTheRightEyeToTheLeftSize();
    void composersDrawNothingWithoutAnEye_data();
    void composersDrawNothingWithoutAnEye();

    void singleImageShowsTheCutWidth();
    void singleImageCropsForTheWiggle_data();
    void singleImageCropsForTheWiggle();

    void interlaceRowOrderForBothParities();
    void interlaceWithShiftPairsTheHalvedColumns_data();
    void interlaceWithShiftPairsTheHalvedColumns();
    void interlaceOfATallerRightEyeLeavesItsExtraRows();
    void interlaceOfASingleRowShowsOneRowOfEachEye();
    void interlaceLeftEyeLandsOnOddScreenRows_data();
    void interlaceLeftEyeLandsOnOddScreenRows();
    void interlaceFollowsThePictureOnTheScreen_data();
    void interlaceFollowsThePictureOnTheScreen();
    void interlaceConvertsOnePicturePerChange_data();
    void interlaceConvertsOnePicturePerChange();
    void fitFollowsThePictureArea();
    void interlaceMoveByOneRowShowsTheOtherPicture();
    void interlacePictureBeforeCompositionDoesNothing();

    void sideBySideInFitModeNarrowsTheHalves();
    void sideBySideInFitModeWithRoomKeepsTheSize();
    void sideBySideInZoomModeKeepsTheDisplaySize();
    void sideBySideModeOneSwapsTheHalves();
};

void TestDrawing::init()
{
    // captured is emptied and the handler installed before every test, so no earlier test's lines
    // are ever compared.
    captured.clear();
    qInstallMessageHandler(captureDebug);
}

// A nullptr handler restores Qt's default message output.
void TestDrawing::cleanup() { qInstallMessageHandler(nullptr); }

void TestDrawing::printFollowsViewModeAndZoomMode_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<bool>("printable");
    // Mode 12 stands for any mode above nine, which modeAboveNineDrawsTheHalfColour shows is drawn
    // as the half-colour anaglyph.
    const uint modes[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12 };
    for (uint mode : modes) {
        // In fit mode, every mode except interlace, wiggle and none leaves print enabled. In zoom
        // mode, print is disabled for every mode.
        const bool drawsAPicture = mode != View_Interlace && mode != View_Wiggle && mode != View_None;
        QTest::addRow("mode %u fit", mode) << mode << false << drawsAPicture;
        QTest::addRow("mode %u zoom", mode) << mode << true << false;
    }
}

void TestDrawing::printFollowsViewModeAndZoomMode()
{
    QFETCH(uint, mode);
    QFETCH(bool, zoom);
    QFETCH(bool, printable);
    Scene scene({ patterned(16, 8, 1), patterned(16, 8, 2) });
    scene.probe.zoom_mode() = zoom;
    // The action is first set to the opposite of the expected state, so the check proves the draw
    // itself set it.
    scene.probe.actionPrint()->setEnabled(!printable);
    scene.draw(mode);
    QCOMPARE(scene.probe.actionPrint()->isEnabled(), printable);
}

void TestDrawing::drawWithoutPictureOnlyResetsState_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("resetsImageStep");
    // Modes 0 and 5 must reset the image step and turn off previous and next. The row named all
    // images must keep both the index and the actions.
    QTest::newRow("half colour") << 0u << true;
    QTest::newRow("interlace") << 5u << true;
    QTest::newRow("all images") << 8u << false;
}

void TestDrawing::drawWithoutPictureOnlyResetsState()
{
    QFETCH(uint, mode);
    QFETCH(bool, resetsImageStep);
    Scene scene({ patterned(16, 8, 1), patterned(16, 8, 2) });
    BixViewerProbe &p = scene.probe;
    // There is no picture, yet other state is stale. The draw must stop the wiggle, disable print,
    // clear the display images and leave the label empty, and it must leave the title as it was.
    p.picture_loaded() = false;
    p.wiggle_running() = true;
    p.all_images_index() = 1;
    p.actionPrint()->setEnabled(true);
    p.actionPrevImage()->setEnabled(true);
    p.actionNextImage()->setEnabled(true);
    scene.window->setWindowTitle(QStringLiteral("before"));

    scene.draw(mode);

    QVERIFY(!p.wiggle_running());
    QVERIFY(!p.actionPrint()->isEnabled());
    // Index 1 is kept only by the all-images row; the other rows bring it back to 0.
    QCOMPARE(p.all_images_index(), resetsImageStep ? 0 : 1);
    QCOMPARE(p.actionPrevImage()->isEnabled(), !resetsImageStep);
    QCOMPARE(p.actionNextImage()->isEnabled(), !resetsImageStep);
    QVERIFY(p.display_images().empty());
    QVERIFY(p.imageLabel()->pixmap().isNull());
    QCOMPARE(scene.window->windowTitle(), QStringLiteral("before"));
}

void TestDrawing::wiggleModeDrawsNothingAndRuns()
{
    Scene scene({ patterned(16, 8, 1), patterned(16, 8, 2) });
    // The wiggle view starts the wiggle but does not put a pixmap on the label during this draw.
    scene.draw(View_Wiggle);
    QVERIFY(scene.probe.wiggle_running());
    QVERIFY(scene.probe.imageLabel()->pixmap().isNull());
}

void TestDrawing::otherModeStopsTheWiggle()
{
    Scene scene({ patterned(16, 8, 1), patterned(16, 8, 2) });
    scene.draw(View_Wiggle);
    // A rebuild of 0: switching to another view stops the wiggle even when the display images are
    // not rebuilt.
    scene.draw(View_LeftImage, 0);
    QVERIFY(!scene.probe.wiggle_running());
}

void TestDrawing::noneModeKeepsTheLastPicture()
{
    Scene scene({ patterned(16, 8, 1), patterned(16, 8, 2) });
    scene.draw(View_LeftImage);
    const cv::Mat before = scene.shown();
    scene.window->setWindowTitle(QStringLiteral("before"));
    // The none view keeps the last picture's pixels, but it still writes the window title.
    scene.draw(View_None, 0);
    QVERIFY(samePixels(scene.shown(), before));
    QVERIFY(scene.window->windowTitle() != QStringLiteral("before"));
}

void TestDrawing::modeAboveNineDrawsTheHalfColour()
{
    const cv::Mat left = patterned(16, 8, 1);
    const cv::Mat right = patterned(16, 8, 2);
    Scene scene({ left, right });
    // 16 is a multiple of four, so the half-colour anaglyph of the unshifted eyes is compared
    // whole, with no column cut.
    scene.draw(12);
    QVERIFY(samePixels(scene.shown(), compose::halfColorAnaglyph(left, right)));
}

void TestDrawing::allImagesAtIndexZeroEnablesOnlyNext()
{
    Scene scene({ patterned(16, 8, 1), patterned(16, 8, 2), patterned(16, 8, 3) });
    scene.probe.actionPrevImage()->setEnabled(true);
    // At index 0 of three images, only next may be enabled, so the previous action enabled
    // beforehand must be turned off.
    scene.draw(View_AllImages);
    QVERIFY(!scene.probe.actionPrevImage()->isEnabled());
    QVERIFY(scene.probe.actionNextImage()->isEnabled());
    QVERIFY(samePixels(scene.shown(), scene.probe.source_images()[0]));
}

void TestDrawing::allImagesRedrawKeepsIndexAndActions()
{
    Scene scene({ patterned(16, 8, 1), patterned(16, 8, 2), patterned(16, 8, 3) });
    // Index 2 is the last of three images. A redraw keeps the index, leaves the actions exactly as
    // set (previous on, next off) and shows image 2.
    scene.probe.all_images_index() = 2;
    scene.probe.actionPrevImage()->setEnabled(true);
    scene.probe.actionNextImage()->setEnabled(false);
    scene.draw(View_AllImages);
    QCOMPARE(scene.probe.all_images_index(), 2);
    QVERIFY(scene.probe.actionPrevImage()->isEnabled());
    QVERIFY(!scene.probe.actionNextImage()->isEnabled());
    QVERIFY(samePixels(scene.shown(), scene.probe.source_images()[2]));
}

void TestDrawing::otherModeResetsTheImageIndex()
{
    Scene scene({ patterned(16, 8, 1), patterned(16, 8, 2), patterned(16, 8, 3) });
    scene.probe.all_images_index() = 2;
    scene.probe.actionPrevImage()->setEnabled(true);
    scene.probe.actionNextImage()->setEnabled(true);
    // Any other view brings the index back to 0 and disables both image-step actions.
    scene.draw(View_LeftImage);
    QCOMPARE(scene.probe.all_images_index(), 0);
    QVERIFY(!scene.probe.actionPrevImage()->isEnabled());
    QVERIFY(!scene.probe.actionNextImage()->isEnabled());
}

void TestDrawing::redrawWithoutRebuildReusesDisplayImages()
{
    Scene scene({ patterned(16, 8, 1), patterned(16, 8, 2) });
    scene.draw(View_LeftImage);
    // The address of display image 0's pixels. After the source is replaced, a draw with a rebuild
    // of 0 must keep the same buffer, which shows that nothing was rebuilt.
    const uchar *pixels = scene.probe.display_images()[0].data;
    scene.probe.source_images()[0] = patterned(16, 8, 9);
    scene.draw(View_LeftImage, 0);
    QCOMPARE(scene.probe.display_images()[0].data, pixels);
}

void TestDrawing::zoomFactorOneSharesTheSourcePixels()
{
    Scene scene({ patterned(16, 8, 1), patterned(12, 6, 2), patterned(20, 10, 3) });
    // There are three sources, but an image_count of 2 limits the display images to two.
    scene.probe.meta().image_count = 2; // only the images the file's information counts
    scene.probe.zoom_mode() = true;
    scene.draw(View_LeftImage);
    const std::vector<cv::Mat> &display = scene.probe.display_images();
    QCOMPARE(display.size(), std::size_t { 2 });
    // A zoom factor of 1 shares the source buffers. The right eye even keeps its own 12 x 6 size
    // instead of taking the left eye's.
    QCOMPARE(display[0].data, scene.probe.source_images()[0].data);
    QCOMPARE(display[1].data, scene.probe.source_images()[1].data);
    QCOMPARE(display[1].size(), cv::Size(12, 6));
    // Zoom mode lets scroll bars appear as needed; the fit tests below expect both to be turned
    // off.
    QCOMPARE(scene.probe.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(scene.probe.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

void TestDrawing::zoomFactorScalesEveryImageToTheLeftEye()
{
    // A 10 x 10 area would shrink the picture in fit mode, but zoom ignores the area. The 40 x 30
    // left eye at factor 2 becomes 80 x 60, and the 20 x 10 right eye is scaled to that same 80 x
    // 60.
    Scene scene({ patterned(40, 30, 1), patterned(20, 10, 2) }, { 10, 10 });
    scene.probe.zoom_mode() = true;
    scene.probe.zoom_factor() = 2.0f;
    scene.probe.fit_by_height() = true;
    scene.draw(View_LeftImage);
    const std::vector<cv::Mat> &display = scene.probe.display_images();
    QCOMPARE(display.size(), std::size_t { 2 });
    QCOMPARE(display[0].size(), cv::Size(80, 60));
    QCOMPARE(display[1].size(), cv::Size(80, 60));
    // fit_by_height is not touched by a zoom-mode draw.
    QVERIFY(scene.probe.fit_by_height());
    QCOMPARE(scene.shown().size(), cv::Size(80, 60));
}

void TestDrawing::fitShrinksToTheAreaByItsLimitingSide_data()
{
    QTest::addColumn<cv::Size>("area");
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<bool>("byHeight");
    // A 400 x 300 picture in a 200 x 100 area has a width ratio of 0.5 and a height ratio of 1/3.
    // The height limits it: 400 / 3 = 133.33 becomes 133 x 100. In a 100 x 200 area the width
    // limits at 0.25, giving 100 x 75.
    QTest::newRow("by height") << cv::Size(200, 100) << cv::Size(133, 100) << true;
    QTest::newRow("by width") << cv::Size(100, 200) << cv::Size(100, 75) << false;
    // In a 1 x 1 area the width ratio of 1/400 limits. The height comes to 300 / 400 = 0.75, which
    // is raised to 1, and fit_by_height ends false.
    QTest::newRow("tiny area raised to one") << cv::Size(1, 1) << cv::Size(1, 1) << false;
}

void TestDrawing::fitShrinksToTheAreaByItsLimitingSide()
{
    QFETCH(cv::Size, area);
    QFETCH(cv::Size, size);
    QFETCH(bool, byHeight);
    Scene scene({ patterned(400, 300, 1), patterned(200, 150, 2) }, area);
    // Checks that the area resize took effect before the fit reads it.
    QCOMPARE(scene.probe.scrollArea()->size(), QSize(area.width, area.height));
    // Starts from the opposite flag, so the draw must set fit_by_height itself.
    scene.probe.fit_by_height() = !byHeight;
    scene.draw(View_LeftImage);
    const std::vector<cv::Mat> &display = scene.probe.display_images();
    QCOMPARE(display[0].size(), size);
    // The 200 x 150 right eye is brought to the left eye's fitted size.
    QCOMPARE(display[1].size(), size);
    QCOMPARE(scene.probe.fit_by_height(), byHeight);
    QCOMPARE(scene.probe.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(scene.probe.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestDrawing::fitThatFitsKeepsSizeButOwnsPixels()
{
    // A 40 x 30 picture fits the 4000 x 3000 area unshrunk, and both ratios are 100. Even so,
    // display image 0 must hold its own copy of the source pixels, and the 20 x 10 right eye is
    // brought to 40 x 30.
    Scene scene({ patterned(40, 30, 1), patterned(20, 10, 2) });
    scene.probe.fit_by_height() = true;
    scene.draw(View_LeftImage);
    const std::vector<cv::Mat> &display = scene.probe.display_images();
    QVERIFY(display[0].data != scene.probe.source_images()[0].data);
    QVERIFY(samePixels(display[0], scene.probe.source_images()[0]));
    QCOMPARE(display[1].size(), cv::Size(40, 30));
    QVERIFY(scene.probe.fit_by_height());
}

void TestDrawing::showPictureShowsNarrowPicturesExactly_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
    QTest::newRow("5") << 5;
    QTest::newRow("8") << 8;
}

void TestDrawing::showPictureShowsNarrowPicturesExactly()
{
    QFETCH(int, width);
    Scene scene({ patterned(16, 8, 1), patterned(16, 8, 2) });
    // patterned gives three bytes per pixel, so widths such as 1, 3 and 5 make byte rows that are
    // not a multiple of four. They must still show pixel for pixel.
    const cv::Mat picture = patterned(width, 3, 40);
    scene.probe.showPicture(picture);
    QVERIFY(samePixels(scene.shown(), picture));
    // A region of a wider picture, whose rows are not back to back.
    const cv::Mat wide = patterned(width + 7, 3, 41);
    // A region two columns into a width + 7 wide picture. Each row's step is wider than the
    // region, so the rows cannot be copied as one block.
    scene.probe.showPicture(wide(cv::Rect(2, 0, width, 3)));
    QVERIFY(samePixels(scene.shown(), wide(cv::Rect(2, 0, width, 3))));
}

void TestDrawing::showPictureIgnoresUnfitPictures()
{
    Scene scene({ patterned(16, 8, 1), patterned(16, 8, 2) });
    const cv::Mat picture = patterned(8, 4, 3);
    scene.probe.showPicture(picture);
    // An empty Mat, a one-channel Mat and a Mat with zero rows are each ignored, so the label
    // still shows the 8 x 4 picture.
    scene.probe.showPicture(cv::Mat());
    scene.probe.showPicture(cv::Mat(4, 8, CV_8UC1, cv::Scalar(9)));
    scene.probe.showPicture(cv::Mat(0, 8, CV_8UC3));
    QVERIFY(samePixels(scene.shown(), picture));
}

void TestDrawing::eachWindowReusesItsOwnOutputImages()
{
    // A window converts into two images by turns: its third picture goes into the memory of its
    // first, which its label no longer holds. A draw of another window in between takes neither,
    // and each label keeps its own picture.
    Scene one({ patterned(16, 8, 1), patterned(16, 8, 2) });
    Scene other({ patterned(16, 8, 1), patterned(16, 8, 2) });
    // Compares where the shown pixels live, so equal addresses mean the same memory was written
    // again.
    auto shownMemory = [](Scene &scene) { return scene.probe.imageLabel()->pixmap().toImage().constBits(); };
    one.probe.showPicture(patterned(8, 4, 10));
    const uchar *firstMemory = shownMemory(one);
    one.probe.showPicture(patterned(8, 4, 11));
    const cv::Mat otherPicture = patterned(8, 4, 12);
    other.probe.showPicture(otherPicture);
    const cv::Mat third = patterned(8, 4, 13);
    one.probe.showPicture(third);
    // The third conversion of window one lands in the memory of its first, even though window
    // other drew in between.
    QCOMPARE(shownMemory(one), firstMemory);
    QVERIFY(samePixels(one.shown(), third));
    QVERIFY(samePixels(other.shown(), otherPicture));
}

void TestDrawing::anaglyphsShowTheShiftedCrop_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("known");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("shifted");
    // Each of the three anaglyph modes gets the same seven rows, named after the mode.
    const struct
    {
        uint mode;
        const char *name;
    } modes[] = { { View_AnaglyphHalfColor, "half colour" }, { View_AnaglyphFullColor, "full colour" },
        { View_AnaglyphGray, "grey" } };
    for (const auto &m : modes) {
        // With parallax unknown, 5.0 is ignored. A fraction of 0.1 on 201 columns yields a border
        // of 0 but still takes the padded path. Fractions of 0, 150 and NaN take the unshifted
        // path.
        QTest::addRow("%s no shift", m.name) << m.mode << false << 5.0 << false;
        QTest::addRow("%s positive", m.name) << m.mode << true << 5.0 << true;
        QTest::addRow("%s negative", m.name) << m.mode << true << -5.0 << true;
        QTest::addRow("%s border 0", m.name) << m.mode << true << 0.1 << true;
        QTest::addRow("%s fraction 0", m.name) << m.mode << true << 0.0 << false;
        QTest::addRow("%s 150 not applied", m.name) << m.mode << true << 150.0 << false;
        QTest::addRow("%s not a number not applied", m.name)
            << m.mode << true << std::numeric_limits<double>::quiet_NaN() << false;
    }
}

void TestDrawing::anaglyphsShowTheShiftedCrop()
{
    QFETCH(uint, mode);
    QFETCH(bool, known);
    QFETCH(double, fraction);
    QFETCH(bool, shifted);
    const cv::Mat left = patterned(201, 6, 1);
    const cv::Mat right = patterned(201, 6, 17);
    Scene scene({ left, right });
    scene.probe.parallax_known() = known;
    scene.probe.meta().parallax_fraction = fraction;
    scene.draw(mode);
    // Maps the mode to its composer. The third mode in the table, grey, falls to grayAnaglyph.
    const Rule rule = mode == View_AnaglyphHalfColor ? compose::halfColorAnaglyph
        : mode == View_AnaglyphFullColor             ? compose::fullColorAnaglyph
                                                     : compose::grayAnaglyph;
    // The expected picture is built by paddedAnaglyph with the same fraction and shifted flag as
    // the row.
    QVERIFY(samePixels(scene.shown(), paddedAnaglyph(rule, left, right, fraction, shifted)));
}

void TestDrawing::halfColourShiftPairsLeftColumnPlusBorder()
{
    // A width of 1000 at fraction 5.0 gives a 50-column border, so left column j + 50 pairs with
    // right column j. The 950 remaining columns are cut to 948, a multiple of four.
    const cv::Mat left = patterned(1000, 2, 1);
    const cv::Mat right = patterned(1000, 2, 17);
    Scene scene({ left, right });
    scene.shift(5.0);
    scene.draw(View_AnaglyphHalfColor);
    const cv::Mat shown = scene.shown();
    QCOMPARE(shown.size(), cv::Size(948, 2));
    for (int j : { 0, 1, 500, 947 }) {
        const cv::Vec3b l = left.at<cv::Vec3b>(1, j + 50);
        const cv::Vec3b r = right.at<cv::Vec3b>(1, j);
        // In BGR order, blue and green come from the right eye. The red channel is halfColorLuma
        // of the left eye's blue, green and red.
        QCOMPARE(shown.at<cv::Vec3b>(1, j), cv::Vec3b(r[0], r[1], compose::halfColorLuma(l[0], l[1], l[2])));
    }
    // The anaglyph path prints no border line, unlike the single-image and interlace paths.
    QVERIFY(captured.filter(QStringLiteral("border")).isEmpty());
}

void TestDrawing::anaglyphWidthIsCut_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("shownWidth");
    // 1023 is cut to 1020, a multiple of four. 3 stays 3, so widths below four are not cut.
    QTest::newRow("1023") << 1023 << 1020;
    QTest::newRow("3") << 3 << 3;
}

void TestDrawing::anaglyphWidthIsCut()
{
    QFETCH(int, width);
    QFETCH(int, shownWidth);
    const cv::Mat left = patterned(width, 4, 1);
    const cv::Mat right = patterned(width, 4, 2);
    Scene scene({ left, right });
    scene.draw(View_AnaglyphFullColor);
    QVERIFY(samePixels(scene.shown(), columnsOf(compose::fullColorAnaglyph(left, right), 0, shownWidth)));
}

void TestDrawing::anaglyphBringsTheRightEyeToTheLeftSize()
{
    const cv::Mat left = patterned(40, 20, 1);
    const cv::Mat right = patterned(30, 25, 2);
    Scene scene({ left, right });
    // In zoom mode at factor 1, the left eye keeps its 40 x 20 size. The 30 x 25 right eye is
    // stretched linearly to 40 x 20 before composing.
    scene.probe.zoom_mode() = true;
    scene.draw(View_AnaglyphFullColor);
    cv::Mat stretched;
    cv::resize(right, stretched, left.size(), 0, 0, cv::INTER_LINEAR);
    QVERIFY(samePixels(scene.shown(), compose::fullColorAnaglyph(left, stretched)));
}

void TestDrawing::composersDrawNothingWithoutAnEye_data()
{
    QTest::addColumn<uint>("mode");
    // These modes compose from both eyes.
    for (uint mode : { 0u, 1u, 3u, 4u, 5u, 9u })
        QTest::addRow("mode %u", mode) << mode;
}

void TestDrawing::composersDrawNothingWithoutAnEye()
{
    QFETCH(uint, mode);
    // With a single image, right_index 1 names no image. Even with a shift set, each mode must
    // leave the label empty and interlace_a empty.
    Scene scene(std::vector<cv::Mat> { patterned(16, 8, 1) });
    scene.shift(5.0);
    scene.draw(mode);
    QVERIFY(scene.probe.imageLabel()->pixmap().isNull());
    QVERIFY(scene.probe.interlace_a().empty());
}

void TestDrawing::singleImageShowsTheCutWidth()
{
    const cv::Mat left = patterned(933, 7, 1);
    Scene scene({ left, patterned(933, 7, 2) });
    scene.draw(View_LeftImage);
    // 933 columns are cut to 932, the multiple of four below it.
    QVERIFY(samePixels(scene.shown(), columnsOf(left, 0, 932)));
    scene.probe.showSingleImage(2, false); // no such image: the picture stays
    // A negative index is not an image either.
    scene.probe.showSingleImage(-1, true);
    QVERIFY(samePixels(scene.shown(), columnsOf(left, 0, 932)));
}

void TestDrawing::singleImageCropsForTheWiggle_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("line");
    QTest::newRow("positive, left eye")
        << true << 1.2 << 0 << 12 << 988 << QStringLiteral(R"(border(esle): "12")");
    QTest::newRow("positive, right eye")
        << true << 1.2 << 1 << 0 << 988 << QStringLiteral(R"(border(esle): "12")");
    QTest::newRow("negative, left eye")
        << true << -1.2 << 0 << 0 << 988 << QStringLiteral(R"(border(mpo_meta.parallax_fraction < 0): "12")");
    QTest::newRow("negative, right eye") << true << -1.2 << 1 << 12 << 988
                                         << QStringLiteral(R"(border(mpo_meta.parallax_fraction < 0): "12")");
    QTest::newRow("fraction 0") << true << 0.0 << 0 << 0 << 1000 << QStringLiteral(R"(border(esle): "0")");
    QTest::newRow("parallax not known") << false << 1.2 << 0 << 0 << 1000 << QString();
    QTest::newRow("150 not applied") << true << 150.0 << 0 << 0 << 1000 << QString();
    QTest::newRow("infinite not applied")
        << true << -std::numeric_limits<double>::infinity() << 1 << 0 << 1000 << QString();
}

void TestDrawing::singleImageCropsForTheWiggle()
{
    QFETCH(bool, known);
    QFETCH(double, fraction);
    QFETCH(int, index);
    QFETCH(int, start);
    QFETCH(int, width);
    QFETCH(QString, line);
    Scene scene({ patterned(1000, 3, 1), patterned(1000, 3, 2) });
    // The wiggle draw builds the display images at full size. known and the fraction are set
    // afterwards, so only showSingleImage reads them.
    scene.draw(View_Wiggle);
    scene.probe.parallax_known() = known;
    scene.probe.meta().parallax_fraction = fraction;
    // Cleared after the draw, so only showSingleImage's lines are compared.
    captured.clear();
    scene.probe.showSingleImage(index, true);
    QVERIFY(samePixels(scene.shown(), columnsOf(scene.probe.display_images()[index], start, width)));
    QCOMPARE(captured, line.isEmpty() ? QStringList() : QStringList { line });

    // Views other than the wiggle never crop for the parallax.
    captured.clear();
    // Outside the wiggle, all 1000 columns show and no line is printed, whatever the parallax.
    scene.probe.showSingleImage(index, false);
    QVERIFY(samePixels(scene.shown(), columnsOf(scene.probe.display_images()[index], 0, 1000)));
    QVERIFY(captured.isEmpty());
}

void TestDrawing::interlaceRowOrderForBothParities()
{
    const cv::Mat left = patterned(1023, 11, 1);
    const cv::Mat right = patterned(1023, 11, 2);
    Scene scene({ left, right });
    scene.draw(View_Interlace);
    cv::Mat halfLeft;
    cv::Mat halfRight;
    // The 11 rows are halved to 5 at full width and then cut to 1020 columns for comparing. A
    // interleaves them as left on even rows and right on odd rows; B swaps the two. Each is 10
    // rows, so source row eleven has no counterpart.
    cv::resize(left, halfLeft, { 1023, 5 }, 0, 0, cv::INTER_LINEAR);
    cv::resize(right, halfRight, { 1023, 5 }, 0, 0, cv::INTER_LINEAR);
    const cv::Mat &a = scene.probe.interlace_a();
    const cv::Mat &b = scene.probe.interlace_b();
    QCOMPARE(a.size(), cv::Size(1020, 10));
    QCOMPARE(b.size(), cv::Size(1020, 10));
    for (int i = 0; i < 5; ++i) {
        QVERIFY(samePixels(a.row(2 * i), columnsOf(halfLeft, 0, 1020).row(i)));
        QVERIFY(samePixels(a.row(2 * i + 1), columnsOf(halfRight, 0, 1020).row(i)));
        QVERIFY(samePixels(b.row(2 * i), columnsOf(halfRight, 0, 1020).row(i)));
        QVERIFY(samePixels(b.row(2 * i + 1), columnsOf(halfLeft, 0, 1020).row(i)));
    }
    // interlace_a owns its pixels and does not share display image 0's buffer.
    QVERIFY(a.data != scene.probe.display_images()[0].data);
    const cv::Mat shown = scene.shown();
    // The screen row of the label decides whether A or B is shown, so either one passes here.
    QVERIFY(samePixels(shown, a) || samePixels(shown, b));
}

void TestDrawing::interlaceWithShiftPairsTheHalvedColumns_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("leftStart");
    QTest::addColumn<int>("rightStart");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");
    // A width of 200 at fraction 5.0 gives a border of 10, leaving 190 columns, which are cut to
    // 188. A positive fraction starts the left eye at column 10; a negative one starts the right
    // eye there, and the sign appears in the line. A fraction of 0.4 gives 0.8, so the border is 0
    // but a line is still printed. Fractions of 0 and 100 print nothing and crop nothing.
    QTest::newRow("positive") << 5.0 << 10 << 0 << 188
                              << QStringList { QStringLiteral(R"(border(smaller):"10")") };
    QTest::newRow("negative") << -5.0 << 0 << 10 << 188
                              << QStringList { QStringLiteral(R"(border(smaller):"-10")") };
    QTest::newRow("border 0") << 0.4 << 0 << 0 << 200
                              << QStringList { QStringLiteral(R"(border(smaller):"0")") };
    QTest::newRow("fraction 0") << 0.0 << 0 << 0 << 200 << QStringList();
    QTest::newRow("100 not applied") << 100.0 << 0 << 0 << 200 << QStringList();
}

void TestDrawing::interlaceWithShiftPairsTheHalvedColumns()
{
    QFETCH(double, fraction);
    QFETCH(int, leftStart);
    QFETCH(int, rightStart);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    const cv::Mat left = patterned(200, 8, 1);
    const cv::Mat right = patterned(200, 8, 2);
    Scene scene({ left, right });
    scene.shift(fraction);
    scene.draw(View_Interlace);
    // Cleared after the draw, and then the interlace is composed once more, so captured holds the
    // lines of exactly one composition.
    captured.clear();
    scene.probe.composeInterlace();
    QCOMPARE(captured, lines);
    cv::Mat halfLeft;
    cv::Mat halfRight;
    cv::resize(left, halfLeft, { 200, 4 }, 0, 0, cv::INTER_LINEAR);
    cv::resize(right, halfRight, { 200, 4 }, 0, 0, cv::INTER_LINEAR);
    const cv::Mat &a = scene.probe.interlace_a();
    QCOMPARE(a.size(), cv::Size(width, 8));
    for (int i = 0; i < 4; ++i) {
        QVERIFY(samePixels(a.row(2 * i), columnsOf(halfLeft, leftStart, width).row(i)));
        QVERIFY(samePixels(a.row(2 * i + 1), columnsOf(halfRight, rightStart, width).row(i)));
        // B's even rows equal A's odd rows, which come from the right eye.
        QVERIFY(samePixels(scene.probe.interlace_b().row(2 * i), a.row(2 * i + 1)));
    }
}

void TestDrawing::interlaceOfATallerRightEyeLeavesItsExtraRows()
{
    const cv::Mat left = patterned(40, 10, 1);
    const cv::Mat right = patterned(60, 30, 2);
    Scene scene({ left, right });
    // Zoom keeps the left eye at 40 x 10. The 60 x 30 right eye is halved to 15 rows at the left
    // eye's width. A has only 10 rows, so 5 rows of each eye, and the last 10 rows of the halved
    // right eye are left out.
    scene.probe.zoom_mode() = true;
    scene.draw(View_Interlace);
    cv::Mat halfRight;
    cv::resize(right, halfRight, { 40, 15 }, 0, 0, cv::INTER_LINEAR);
    const cv::Mat &a = scene.probe.interlace_a();
    QCOMPARE(a.size(), cv::Size(40, 10));
    for (int i = 0; i < 5; ++i)
        QVERIFY(samePixels(a.row(2 * i + 1), halfRight.row(i)));
}

void TestDrawing::interlaceOfASingleRowShowsOneRowOfEachEye()
{
    // Halving one row would leave none. A still gets 2 rows, the unresized row of each eye, and
    // something is shown.
    const cv::Mat left = patterned(12, 1, 1);
    const cv::Mat right = patterned(12, 1, 2);
    Scene scene({ left, right });
    scene.draw(View_Interlace);
    const cv::Mat &a = scene.probe.interlace_a();
    QCOMPARE(a.size(), cv::Size(12, 2));
    QVERIFY(samePixels(a.row(0), left));
    QVERIFY(samePixels(a.row(1), right));
    QVERIFY(samePixels(scene.probe.interlace_b().row(0), right));
    QVERIFY(!scene.shown().empty());
}

void TestDrawing::interlaceLeftEyeLandsOnOddScreenRows_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("windowRow");
    QTest::addColumn<int>("scroll");
    // Two styles and window rows of both parities. The 1601-wide zoom picture brings a horizontal
    // scroll bar, and the 1201-high one is scrolled by 37 rows.
    for (const char *style : { "fusion", "windows" })
        for (int row : { 100, 101 }) {
            QTest::addRow("%s, fit, window at row %d", style, row)
                << style << false << QSize(300, 201) << row << 0;
            QTest::addRow("%s, zoom with a horizontal scroll bar, window at row %d", style, row)
                << style << true << QSize(1601, 301) << row << 0;
            QTest::addRow("%s, zoom scrolled down, window at row %d", style, row)
                << style << true << QSize(1601, 1201) << row << 37;
        }
}

void TestDrawing::interlaceLeftEyeLandsOnOddScreenRows()
{
    QFETCH(QString, style);
    QFETCH(bool, zoom);
    QFETCH(QSize, picture);
    QFETCH(int, windowRow);
    QFETCH(int, scroll);
    const StyleScope styleScope(style);
    TestWindow test;
    BixViewerProbe &p = test.probe();
    QVERIFY(showRedBlueWindow(test, picture, windowRow));
    p.zoom_mode() = zoom;
    p.view_mode() = View_Interlace;
    p.showCurrentView(1);
    if (scroll != 0) {
        p.scrollArea()->verticalScrollBar()->setValue(scroll);
        // In the interlace view the scroll position snaps to an even row: 37 becomes 36.
        QCOMPARE(p.scrollArea()->verticalScrollBar()->value(), scroll - scroll % 2);
    }
    // Runs the pending layout so scroll-bar visibility and the picture's screen position are
    // settled before the grab.
    QCoreApplication::processEvents(); // what the window lays out after the draw
    // Only the zoom rows, whose 1601-wide picture exceeds the 500-wide window, show a horizontal
    // scroll bar.
    QCOMPARE(p.scrollArea()->horizontalScrollBar()->isVisible(), zoom);
    const QString wrong = wrongEyeRows(test);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // The picture shown is the one announced: A starts with a left-eye row.
    const bool showsA = p.imageLabel()->pixmap().toImage().pixelColor(0, 0).red() > 200;
    QCOMPARE(captured.last(), QString(showsA ? "Interlaced Bild A" : "Interlaced Bild B"));
}

void TestDrawing::interlaceFollowsThePictureOnTheScreen_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("windowRow");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("scrolled"); // else a toolbar moves to a row of its own and back
    for (const char *style : { "fusion", "windows" })
        for (int row : { 0, 1 }) {
            // Window rows 0 and 1 cover both parities of the window top.
            QTest::addRow("%s, window at row %d, scrolled to an odd row in the left view, then a wheel step",
                style, row)
                << style << row << true << QSize(1601, 1201) << true;
            QTest::addRow("%s, window at row %d, zoom, a toolbar on a row of its own and back", style, row)
                << style << row << true << QSize(1601, 301) << false;
            QTest::addRow("%s, window at row %d, fit, a toolbar on a row of its own and back", style, row)
                << style << row << false << QSize(500, 600) << false;
        }
}

void TestDrawing::interlaceFollowsThePictureOnTheScreen()
{
    QFETCH(QString, style);
    QFETCH(int, windowRow);
    QFETCH(bool, zoom);
    QFETCH(QSize, picture);
    QFETCH(bool, scrolled);
    const StyleScope styleScope(style);
    TestWindow test;
    Bix_Viewer &w = test.window();
    BixViewerProbe &p = test.probe();
    QVERIFY(showRedBlueWindow(test, picture, windowRow));
    p.zoom_mode() = zoom;
    const auto expectRight = [&](const char *when) {
        QCoreApplication::processEvents();
        const QString wrong = wrongEyeRows(test);
        QVERIFY2(wrong.isEmpty(), qPrintable(QString::fromLatin1(when) + QStringLiteral(": ") + wrong));
    };

    if (scrolled) {
        // A page down in the left view, whose height is odd here, carries an odd scroll position
        // into the interlace; the first wheel step then snaps it to an even one.
        p.view_mode() = View_LeftImage;
        p.showCurrentView(1);
        QCoreApplication::processEvents();
        QScrollBar *bar = p.scrollArea()->verticalScrollBar();
        // 37 is odd and is kept in the left view, where no snapping happens.
        bar->setValue(37);
        QCOMPARE(bar->value(), 37);
        // Invoked by name through the meta-object; the call returns false when no such invokable
        // exists. The odd scroll position is carried into the interlace.
        QVERIFY(QMetaObject::invokeMethod(&w, "BixView_03"));
        expectRight("switched to the interlace");
        QWidget *viewport = p.scrollArea()->viewport();
        const QPoint at = viewport->rect().center();
        // An angle delta of -120 on the vertical axis is one standard wheel step downward, with no
        // pixel delta.
        QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        // The step must move past 37 and land on an even row.
        QVERIFY2(bar->value() > 37 && bar->value() % 2 == 0, qPrintable(QString::number(bar->value())));
        expectRight("after a wheel step");
        // The toolbar moves belong to the other rows only.
        return;
    }

    p.view_mode() = View_Interlace;
    p.showCurrentView(1);
    expectRight("drawn");
    // The check runs after each toolbar move, since a change in the area's height can move the
    // picture on the screen.
    toolBarToItsOwnRowAndBack(test, expectRight);
}

void TestDrawing::interlaceConvertsOnePicturePerChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a window resize at fit, a picture of another size") << "resize";
    QTest::newRow("a zoom step, a picture of another size") << "zoom";
    QTest::newRow("a window move by one row, the other picture") << "move 1";
    QTest::newRow("a window move by two rows, the same picture") << "move 2";
}

void TestDrawing::interlaceConvertsOnePicturePerChange()
{
    QFETCH(QString, change);
    TestWindow test;
    Bix_Viewer &w = test.window();
    BixViewerProbe &p = test.probe();
    QVERIFY(showRedBlueWindow(test, QSize(600, 501), 100));
    // Only the zoom row draws in zoom mode; the other rows fit.
    p.zoom_mode() = change == QStringLiteral("zoom");
    p.view_mode() = View_Interlace;
    p.showCurrentView(1);
    QCoreApplication::processEvents();
    const QSize before = p.imageLabel()->pixmap().size();

    // Every conversion writes into one of the two output images, which changes its key.
    const auto keys = [&p] {
        return std::make_pair(p.output_images()[0].cacheKey(), p.output_images()[1].cacheKey());
    };
    const auto keysBefore = keys();
    if (change == QStringLiteral("resize"))
        w.resize(w.width() - 50, w.height() - 50);
    else if (change == QStringLiteral("zoom"))
        p.zoomCombo()->setCurrentIndex(7); // 50 %
    else
        w.move(w.x(), w.y() + (change == QStringLiteral("move 1") ? 1 : 2));
    QCoreApplication::processEvents();
    const auto keysAfter = keys();
    // Exactly one of the two keys changes, so each change converts one picture, never none or
    // both, even in the two-row move that shows the same picture.
    QCOMPARE(int(keysAfter.first != keysBefore.first) + int(keysAfter.second != keysBefore.second), 1);
    // A resize at fit and a zoom step change the pixmap's size; a move keeps it.
    QCOMPARE(p.imageLabel()->pixmap().size() != before, !change.startsWith(QStringLiteral("move")));
    const QString wrong = wrongEyeRows(test);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestDrawing::fitFollowsThePictureArea()
{
    TestWindow test;
    Bix_Viewer &w = test.window();
    BixViewerProbe &p = test.probe();
    QVERIFY(showRedBlueWindow(test, QSize(500, 600), 0));
    // The side-by-side view names the size it draws: one line for each draw.
    p.view_mode() = View_SideBySide;
    p.showCurrentView(1);
    QCoreApplication::processEvents();
    const auto expectFitted = [&](const char *when) {
        QTest::qWait(50); // time for a redraw that would follow another
        // Exactly one image_width line since the last clear means the change brought exactly one
        // side-by-side draw.
        QCOMPARE(captured.filter(QStringLiteral("ShowSideBySideJPG:image_width:")).size(), 1);
        captured.clear();
        // Fitted by its height: the area is wider than the photo.
        const QSize area = p.scrollArea()->size();
        // For example, an area 700 high gives 500 x 700 / 600 = 583.33, truncated to 583 columns.
        const cv::Size fitted(static_cast<int>(500.0 * area.height() / 600.0), area.height());
        QVERIFY2(p.display_images()[0].size() == fitted,
            qPrintable(QStringLiteral("%1: %2 x %3 in an area of %4 x %5")
                           .arg(QString::fromLatin1(when))
                           .arg(p.display_images()[0].cols)
                           .arg(p.display_images()[0].rows)
                           .arg(area.width())
                           .arg(area.height())));
    };

    // Cleared so the first draw's lines are not counted with the resize.
    captured.clear();
    w.resize(w.width() + 20, w.height() + 20);
    expectFitted("after a window resize");

    // Each toolbar move changes the area's height, and each must bring exactly one draw fitted to
    // the new height.
    toolBarToItsOwnRowAndBack(test, expectFitted);
}

void TestDrawing::interlaceMoveByOneRowShowsTheOtherPicture()
{
    // A 100 x 300 area holds the 40 x 21 picture unshrunk.
    Scene scene({ patterned(40, 21, 1), patterned(40, 21, 2) }, { 100, 300 });
    scene.draw(View_Interlace);
    const cv::Mat first = scene.shown();
    const int top = scene.probe.imageLabel()->mapToGlobal(QPoint(0, 0)).y();
    // Even unshown, the window's move shifts the label's screen row by one, which the next line
    // checks.
    scene.window->move(scene.window->x(), scene.window->y() + 1);
    QCOMPARE(scene.probe.imageLabel()->mapToGlobal(QPoint(0, 0)).y(), top + 1);
    // Picks between A and B by the label's screen row, so one row down must show the other
    // picture.
    scene.probe.showInterlacePicture();
    const cv::Mat second = scene.shown();
    QVERIFY(!samePixels(first, second));
    QVERIFY(samePixels(first, scene.probe.interlace_a()) ? samePixels(second, scene.probe.interlace_b())
                                                         : samePixels(second, scene.probe.interlace_a()));
}

void TestDrawing::interlacePictureBeforeCompositionDoesNothing()
{
    Scene scene({ patterned(40, 21, 1), patterned(40, 21, 2) });
    // Without a draw there are no interlace pictures, so nothing is printed or shown.
    scene.probe.showInterlacePicture();
    QVERIFY(captured.isEmpty());
    QVERIFY(scene.probe.imageLabel()->pixmap().isNull());
}

void TestDrawing::sideBySideInFitModeNarrowsTheHalves()
{
    const cv::Mat left = patterned(933, 700, 1);
    const cv::Mat right = patterned(933, 700, 2);
    Scene scene({ left, right }, { 1000, 800 });
    scene.draw(View_SideBySide);
    // A 1000-wide area gives halves of 500, a factor of 500 / 933 = 0.535906. The height becomes
    // 700 x 0.535906 = 375.1, truncated to 375, so the shown picture is 1000 x 375. The lines
    // report the source size, the mode and the factor.
    const QStringList expected { QStringLiteral(R"(ShowSideBySideJPG:image_width:"933")"),
        QStringLiteral(R"(ShowSideBySideJPG:image_height:"700")"),
        QStringLiteral(R"(ShowSideBySideJPG:zoom_mode:"0")"),
        QStringLiteral(R"(ShowSideBySideJPG:resize_factor:"0.535906")") };
    QCOMPARE(captured.filter(QStringLiteral("ShowSideBySideJPG")), expected);
    const cv::Mat shown = scene.shown();
    QCOMPARE(shown.size(), cv::Size(1000, 375));
    cv::Mat narrowed;
    cv::resize(left, narrowed, { 500, 375 }, 0, 0, cv::INTER_LINEAR);
    QVERIFY(samePixels(columnsOf(shown, 0, 500), narrowed));
    // The fit-mode side-by-side view enables print.
    QVERIFY(scene.probe.actionPrint()->isEnabled());
}

void TestDrawing::sideBySideInFitModeWithRoomKeepsTheSize()
{
    // Two halves of 933 columns need 1866 of the 2000 available, so nothing resizes and no factor
    // line is printed. Each half is cut to 932, so 1864 columns show.
    Scene scene({ patterned(933, 70, 1), patterned(933, 70, 2) }, { 2000, 800 });
    scene.draw(View_SideBySide);
    QVERIFY(captured.filter(QStringLiteral("resize_factor")).isEmpty());
    QCOMPARE(scene.shown().size(), cv::Size(1864, 70));
}

void TestDrawing::sideBySideInZoomModeKeepsTheDisplaySize()
{
    const cv::Mat left = patterned(40, 30, 1);
    const cv::Mat right = patterned(40, 30, 2);
    // A 20 x 20 area does not shrink a zoom-mode picture. The 40-column halves, a multiple of
    // four, stay whole, making 80 x 30, and print is off in zoom.
    Scene scene({ left, right }, { 20, 20 });
    scene.probe.zoom_mode() = true;
    scene.draw(View_SideBySide);
    QVERIFY(captured.contains(QStringLiteral(R"(ShowSideBySideJPG:zoom_mode:"1")")));
    QVERIFY(captured.filter(QStringLiteral("resize_factor")).isEmpty());
    const cv::Mat shown = scene.shown();
    QCOMPARE(shown.size(), cv::Size(80, 30));
    QVERIFY(samePixels(columnsOf(shown, 0, 40), left));
    QVERIFY(samePixels(columnsOf(shown, 40, 40), right));
    QVERIFY(!scene.probe.actionPrint()->isEnabled());
}

void TestDrawing::sideBySideModeOneSwapsTheHalves()
{
    const cv::Mat left = patterned(40, 30, 1);
    const cv::Mat right = patterned(40, 30, 2);
    Scene scene({ left, right });
    scene.draw(View_SideBySide);
    // Called by name with argument 1, after the normal draw; the halves swap so the right eye
    // comes first.
    QVERIFY(QMetaObject::invokeMethod(scene.window.get(), "ShowSideBySideJPG", Q_ARG(unsigned int, 1u)));
    const cv::Mat shown = scene.shown();
    QVERIFY(samePixels(columnsOf(shown, 0, 40), right));
    QVERIFY(samePixels(columnsOf(shown, 40, 40), left));
}

// Builds main, which creates the application object and runs every test slot of TestDrawing.
QTEST_MAIN(TestDrawing)

#include "tst_drawing.moc"
