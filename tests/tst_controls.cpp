/*
 * Drives the Bix_Viewer window through `TestWindow` and its `BixViewerProbe` accessors to check
 * how the controls react. The main table test writes three two-eye MPO files once, fakes a
 * three-image picture, and then triggers each action the way a user would: through its toolbar
 * button, a menu entry or its shortcut. Afterwards it checks the view mode, the checked action,
 * the enabled controls, the title, the pixels on the label (against the compose functions' output)
 * and the dialogs that `ModalCatcher` collected. The remaining tests call slots by name through
 * `QMetaObject::invokeMethod` or send resize, move and close events directly. They fake pictures
 * with `fakeLoadedPicture`, and `DebugLines` captures debug output where a test needs it.
 */
#include "compose/anaglyph.h"
#include "compose/interlace.h"
#include "compose/side_by_side.h"
#include "modal_catcher.h"
#include "mpo_fixture.h"
#include "test_images.h"
#include "test_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMoveEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {
// OpenCV scalars are in BGR order, so red is (0, 0, 255).
const cv::Scalar red(0, 0, 255);
const cv::Scalar green(0, 255, 0);
const cv::Scalar blue(255, 0, 0);

// Colour of the top-left pixel shown on the label, as BGR.
cv::Scalar shownColour(BixViewerProbe &probe)
{
    // The label's QColor is RGB and is reordered into BGR. Test images are uniform, so the
    // top-left pixel tells which image is shown.
    const QColor c = probe.imageLabel()->pixmap().toImage().pixelColor(0, 0);
    return cv::Scalar(c.blue(), c.green(), c.red());
}

// How a user reaches an action: its toolbar button, its entry in the menu of the menu button, or
// its shortcut.
enum class Via { ToolBar, Menu, Shortcut };

// Matches the full text, including the `&` mnemonic, and returns the first match among the
// window's children or null.
QAction *actionByText(Bix_Viewer &w, const QString &text)
{
    for (QAction *action : w.findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Triggers the action of that text as a user would; false when the way is not there.
bool triggerAsUser(Bix_Viewer &w, const QString &text, Via via)
{
    QAction *action = actionByText(w, text);
    if (!action)
        return false;
    switch (via) {
    case Via::ToolBar:
        // Clicks the first visible tool button for the action. A button that is only hidden cannot
        // be clicked, so this way then reports false.
        for (QToolBar *bar : w.findChildren<QToolBar *>()) {
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
            if (button && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    case Via::Menu:
        for (auto *button : w.findChildren<QToolButton *>()) {
            QMenu *menu = button->menu();
            if (!menu || !menu->actions().contains(action))
                continue;
            // The menu pops up at the press and runs an event loop of its own until it closes.
            QTimer::singleShot(0, menu, [menu, action] {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            });
            QTest::mouseClick(button, Qt::LeftButton);
            // Reports success only when the menu has closed again, which happens when the click
            // landed on an entry.
            return !menu->isVisible();
        }
        return false;
    case Via::Shortcut:
        // Reports true whatever the shortcut does; the test judges the outcome from the window's
        // state.
        QTest::keySequence(&w, action->shortcut());
        return true;
    }
    return false;
}

// The controls whose enabled state the actions change, by name, those enabled.
QStringList enabledControls(BixViewerProbe &p)
{
    // The fixed order here sets the order of the returned names. The data rows list their expected
    // names in this same order, because the comparison is order-sensitive.
    const std::pair<const char *, bool> controls[] = { { "previous file", p.actionPrevFile()->isEnabled() },
        { "next file", p.actionNextFile()->isEnabled() }, { "print", p.actionPrint()->isEnabled() },
        { "previous image", p.actionPrevImage()->isEnabled() },
        { "next image", p.actionNextImage()->isEnabled() }, { "wiggle", p.actionWiggle()->isEnabled() },
        { "zoom box", p.zoomCombo()->isEnabled() } };
    QStringList names;
    for (const auto &[name, enabled] : controls) {
        if (enabled)
            names << QString::fromLatin1(name);
    }
    return names;
}

// The pictures that the named view composes from the current file's images, as the label shows
// them; the interlace has one for each row order, and "none" none.
QList<cv::Mat> expectedPictures(BixViewerProbe &p, const QString &picture)
{
    // `at` throws on an index outside the images. The eyes come from the picture's metadata
    // indices. The interlace picture has two candidates because either row order may be shown. The
    // side-by-side picture is fitted to the scroll area's current width.
    const std::vector<cv::Mat> &images = p.source_images();
    const cv::Mat &left = images.at(p.meta().left_index);
    const cv::Mat &right = images.at(p.meta().right_index);
    if (picture == QLatin1String("left"))
        return { left };
    if (picture == QLatin1String("right"))
        return { right };
    if (picture == QLatin1String("image 1"))
        return { images.at(1) };
    if (picture == QLatin1String("half colour"))
        return { compose::halfColorAnaglyph(left, right) };
    if (picture == QLatin1String("full colour"))
        return { compose::fullColorAnaglyph(left, right) };
    if (picture == QLatin1String("grey"))
        return { compose::grayAnaglyph(left, right) };
    if (picture == QLatin1String("interlace")) {
        const compose::HalvedEyes halved = compose::halveForInterlace(left, right);
        const compose::InterlacedPictures rows = compose::interleaveRows(halved.left, halved.right);
        return { rows.a, rows.b };
    }
    if (picture == QLatin1String("side by side"))
        return { compose::sideBySide(
            left, right, compose::sideBySideSize(left.size(), true, p.scrollArea()->width())) };
    return {};
}

// Debug lines written while a scope is alive.
class DebugLines
{
public:
    // Clears the list left by any earlier scope and then installs a handler that keeps only
    // `QtDebugMsg` texts. The handler is a plain function pointer, so the lambda cannot capture
    // and stores into the static list. Other message types are dropped while the scope lives.
    DebugLines()
    {
        lines().clear();
        previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                if (type == QtDebugMsg)
                    lines().append(text);
            });
    }
    // Restores the previous handler; the collected lines stay readable until the next `DebugLines`
    // is created.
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

// Lets `Via` serve as a data column.
Q_DECLARE_METATYPE(Via)

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void actionTriggeredAsAUserWould_data();
    void actionTriggeredAsAUserWould();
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

private:
    // a.mpo, b.mpo and c.mpo, each of two eyes of their own colours.
    QTemporaryDir folder;
};

// Writes a.mpo (red/blue), b.mpo (green/red) and c.mpo (blue/green), each built from two 24x16
// JPEGs. Each write must return a non-empty result.
void TestControls::initTestCase()
{
    QVERIFY(folder.isValid());
    const cv::Scalar colours[][2] = { { red, blue }, { green, red }, { blue, green } };
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("%1.mpo").arg(QChar(u'a' + i));
        QVERIFY(!fixture::writeFile(folder, name,
            fixture::buildMpo(
                { fixture::jpegBytes(24, 16, colours[i][0]), fixture::jpegBytes(24, 16, colours[i][1]) }))
                     .isEmpty());
    }
}

void TestControls::actionTriggeredAsAUserWould_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Via>("via");
    QTest::addColumn<QStringList>("before"); // actions triggered first, on their toolbar buttons
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("file"); // the file the title names
    QTest::addColumn<QStringList>("aside"); // boxes shown, dialogs rejected, the window closed

    // These texts must match the actions' texts exactly, mnemonics included, because
    // `actionByText` compares whole strings.
    const QString half = QStringLiteral("&Anaglyph Half Color(Red/Cyan)");
    const QString full = QStringLiteral("&Anaglyph Full Color(Red/Cyan)");
    const QString left = QStringLiteral("&Left Image");
    const QString right = QStringLiteral("&Right Image");
    const QString grey = QStringLiteral("&Anaglyph Gray(Red/Cyan)");
    const QString interlace = QStringLiteral("&Interlace");
    const QString wiggle = QStringLiteral("&Wiggle Mode(in Fit To Window - Mode only)");
    const QString sideBySide = QStringLiteral("&Side by Side");
    const QString all = QStringLiteral("&All Images");
    const QString nextImage = QStringLiteral("&Next Image");
    // The expected enabled-control lists, in the order `enabledControls` reports them. `drawn` is
    // for views that draw a picture, and `undrawn` leaves print disabled.
    const QStringList files { "previous file", "next file" };
    const QStringList drawn = files + QStringList { "print", "wiggle" };
    const QStringList undrawn = files + QStringList { "wiggle" };
    const QStringList allImages = files + QStringList { "print", "next image", "wiggle" };
    const QStringList none;

    // The window starts on b.mpo (in the middle of its folder) in view mode 7, which draws
    // nothing and has no action; its picture has three images, the eyes 0 and 2.
    QTest::newRow("open") << "&Open..." << Via::ToolBar << none << 7u << QString() << "none" << undrawn
                          << "b.mpo" << QStringList { "dialog rejected" };
    // b.mpo sits between a.mpo and c.mpo. Stepping back reaches the first file, so "previous file"
    // becomes disabled; stepping forward reaches the last file, so "next file" becomes disabled.
    QTest::newRow("previous file") << "&Previous Image File" << Via::ToolBar << QStringList { left } << 2u
                                   << left << "left" << QStringList { "next file", "print", "wiggle" }
                                   << "a.mpo" << none;
    QTest::newRow("next file") << "&Next Image File" << Via::ToolBar << QStringList { right } << 3u << right
                               << "right" << QStringList { "previous file", "print", "wiggle" } << "c.mpo"
                               << none;
    // Turning zoom on while wiggling falls back to the left-eye view (mode 2) and leaves the zoom
    // box among the enabled controls.
    QTest::newRow("zoom while wiggling")
        << "&Zoom/Fit To Window - Mode" << Via::ToolBar << QStringList { wiggle } << 2u << left << "left"
        << files + QStringList { "zoom box" } << "b.mpo" << none;
    QTest::newRow("print, placed nowhere") << "&Print..." << Via::Shortcut << QStringList { left } << 2u
                                           << left << "left" << drawn << "b.mpo" << none;
    QTest::newRow("half colour") << half << Via::ToolBar << none << 0u << half << "half colour" << drawn
                                 << "b.mpo" << none;
    QTest::newRow("full colour") << full << Via::ToolBar << none << 1u << full << "full colour" << drawn
                                 << "b.mpo" << none;
    QTest::newRow("left") << left << Via::ToolBar << none << 2u << left << "left" << drawn << "b.mpo" << none;
    QTest::newRow("right") << right << Via::ToolBar << none << 3u << right << "right" << drawn << "b.mpo"
                           << none;
    QTest::newRow("grey") << grey << Via::ToolBar << none << 4u << grey << "grey" << drawn << "b.mpo" << none;
    QTest::newRow("interlace") << interlace << Via::ToolBar << none << 5u << interlace << "interlace"
                               << undrawn << "b.mpo" << none;
    // Wiggle mode (6) leaves the label empty.
    QTest::newRow("wiggle") << wiggle << Via::ToolBar << none << 6u << wiggle << "none" << undrawn << "b.mpo"
                            << none;
    QTest::newRow("side by side") << sideBySide << Via::ToolBar << none << 9u << sideBySide << "side by side"
                                  << drawn << "b.mpo" << none;
    // Stepping to image 1 and back returns to image 0, the left eye, which disables "previous
    // image" again. With three images, image 1 enables both steps.
    QTest::newRow("previous image") << "&Previous Image" << Via::ToolBar << QStringList { all, nextImage }
                                    << 8u << all << "left" << allImages << "b.mpo" << none;
    QTest::newRow("all images") << all << Via::ToolBar << none << 8u << all << "left" << allImages << "b.mpo"
                                << none;
    QTest::newRow("next image") << nextImage << Via::ToolBar << QStringList { all } << 8u << all << "image 1"
                                << files + QStringList { "print", "previous image", "next image", "wiggle" }
                                << "b.mpo" << none;
    // The About entry is reached through the menu button's menu, and its box is recorded by title.
    // Quit is expected to leave the window closed.
    QTest::newRow("about") << "&About" << Via::Menu << none << 7u << QString() << "none" << undrawn << "b.mpo"
                           << QStringList { "About Bix-Viewer" };
    QTest::newRow("quit") << "&Quit" << Via::Shortcut << none << 7u << QString() << "none" << undrawn
                          << "b.mpo" << QStringList { "window closed" };
}

void TestControls::actionTriggeredAsAUserWould()
{
    QFETCH(QString, action);
    QFETCH(Via, via);
    QFETCH(QStringList, before);
    QFETCH(uint, mode);
    QFETCH(QString, checked);
    QFETCH(QString, picture);
    QFETCH(QStringList, enabled);
    QFETCH(QString, file);
    QFETCH(QStringList, aside);
    TestWindow t;
    Bix_Viewer &w = t.window();
    BixViewerProbe &p = t.probe();
    ModalCatcher catcher;
    // Starts with no view mode and no checked view action, so no picture is drawn before the
    // trigger.
    p.view_mode() = View_None;
    p.viewGroup()->checkedAction()->setChecked(false);
    // Three 16x8 images, with image 0 as the left eye and image 2 as the right eye.
    fakeLoadedPicture(p, { patterned(16, 8, 1), patterned(16, 8, 2), patterned(16, 8, 3) }, 0, 2);
    p.dir_path() = folder.path();
    p.file_name() = QStringLiteral("b.mpo");
    // These private slots are invoked by name to read the folder's files and find b.mpo among them
    // before the file actions are updated.
    QVERIFY(QMetaObject::invokeMethod(&w, "Get_Dir_Info"));
    QVERIFY(QMetaObject::invokeMethod(&w, "Get_Dir_Img_No"));
    p.updateFileActions();
    w.show();
    // The window must be active for the clicks and shortcuts to reach it.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(p.imageLabel()->pixmap().isNull());

    for (const QString &first : before)
        QVERIFY2(triggerAsUser(w, first, Via::ToolBar), qPrintable(first));
    QVERIFY(triggerAsUser(w, action, via));
    QVERIFY(waitUntilIdle(p)); // a file step reads its file

    QCOMPARE(p.view_mode(), mode);
    QAction *current = p.viewGroup()->checkedAction();
    QCOMPARE(current ? current->text() : QString(), checked);
    QCOMPARE(enabledControls(p), enabled);
    QCOMPARE(w.windowTitle(), p.base_title() + "(" + file + ")");
    const cv::Mat shown = shownPicture(p);
    const QList<cv::Mat> expected = expectedPictures(p, picture);
    // An empty candidate list means the label must show nothing; otherwise any candidate may
    // match.
    const bool shownAsExpected = expected.isEmpty()
        ? shown.empty()
        : std::any_of(expected.begin(), expected.end(),
            [&](const cv::Mat &candidate) { return samePixels(shown, candidate); });
    QVERIFY2(shownAsExpected, qPrintable(QStringLiteral("not the picture \"%1\"").arg(picture)));
    // Message-box titles come first, then one entry per rejected dialog, then the closed window.
    // The expected `aside` lists follow this order.
    QStringList seen = catcher.titles;
    for (int i = 0; i < catcher.dialogsRejected; ++i)
        seen << QStringLiteral("dialog rejected");
    if (!w.isVisible())
        seen << QStringLiteral("window closed");
    QCOMPARE(seen, aside);
}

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
    // Starting from mode 3 makes every other slot prove that it changed the mode.
    t.probe().view_mode() = 3;
    QVERIFY(QMetaObject::invokeMethod(&t.window(), slot.toLatin1().constData()));
    QCOMPARE(t.probe().view_mode(), mode);
}

// Without a picture, zooming, switching views and resize or move events must draw nothing, leave
// the title unchanged, create no status bar and write no debug line on the move. The zoom factor
// still follows the box: index 2 is 200%, which is 2.0.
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

// The box is set to 200% before wiggling, so the final draw of the 200x100 left eye must be
// 400x200. Zooming also stops the wiggle, unchecks and disables its action, and leaves the slider
// enabled.
void TestControls::zoomOnWhileWigglingFallsBackToLeftEye()
{
    TestWindow t;
    BixViewerProbe &p = t.probe();
    fakeLoadedPicture(p, { solidImage(200, 100, red), solidImage(200, 100, blue) }, 0, 1);
    p.zoomCombo()->setCurrentIndex(2); // 200%
    QVERIFY(QMetaObject::invokeMethod(&t.window(), "BixView_04"));
    p.actionWiggle()->setChecked(true);
    p.wiggle_running() = true;
    // What the label shows when the left-eye action gets its check mark; until then it shows the
    // anaglyph drawn when the zoom factor was chosen.
    cv::Mat shownAtCheck;
    connect(p.actionLeftImage(), &QAction::toggled, this, [&](bool checked) {
        if (checked)
            shownAtCheck = shownPicture(p);
    });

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
    // The first of the two draws, before the check mark, shows the left eye from the display
    // images as they were; the last one shows it at the zoom factor.
    QVERIFY(samePixels(shownAtCheck, solidImage(200, 100, red)));
    QCOMPARE(p.imageLabel()->pixmap().size(), QSize(400, 200));
    QCOMPARE(shownColour(p), red);
}

// Without a picture, zooming in the right-eye view keeps that mode and its check mark, and
// disables wiggle.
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

// The first `ZoomMode` falls back from wiggle to the left eye. At 50% (index 7, factor -2) the
// 200x100 eye is drawn at 100x50. Returning to fit disables the box but keeps its index and
// factor. It re-enables wiggle without starting it and redraws, which gives the pixmap a new cache
// key.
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
    // Combo index i maps to `factors[i]`, and negative values divide. An index without an entry,
    // -1 or 12, gives 1.0.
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
    // The extra 13th item makes index 12 a real item that lies beyond the factor table.
    p.zoomCombo()->addItem(QStringLiteral("extra"));
    // The box starts on another index so that setting `index` is a change. The 99.0 sentinel shows
    // whether the factor was rewritten.
    p.zoomCombo()->setCurrentIndex(index == 4 ? 0 : 4);
    p.zoom_factor() = 99.0f;

    p.zoomCombo()->setCurrentIndex(index);

    QCOMPARE(p.zoom_factor(), factor);
}

// A factor chosen with no picture (25%, -4) must still be applied at the first draw: 400x200
// becomes 100x50.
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

    // Each entry gives a slot to call and the image index and enabled state of both steps expected
    // after it. The last two calls at each end must leave everything unchanged.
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
        // The status text is cleared first, so every call must set it again, even one that cannot
        // move.
        QVERIFY2(!p.status_text().isEmpty(), what);
        QVERIFY2(shownColour(p) == colours[step.index], what);
    }
}

// A single-image file is expected to stay at image 0. The forward step disables "next image" and
// enables "previous image", and the backward step swaps them.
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

// With no images, both steps keep index 0 and nothing is drawn.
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

// In interlace with a picture, odd positions move one step toward zero: 7 becomes 6, 101 becomes
// 100 and -3 becomes -2. Without a picture, or in other modes, the value is untouched.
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
    // The range starts at -10 and ends at 101, so -3 and the odd maximum are valid positions.
    bar->setRange(-10, 101);

    bar->setValue(position);

    QCOMPARE(bar->value(), expected);
    QCOMPARE(bar->sliderPosition(), expected);
}

// A resize without a picture draws nothing. With a picture whose display images were cleared, the
// resize rebuilds both display images from the sources and then draws the left eye, red.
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

// Only the interlace view with a picture reacts to a move. The reaction shows as a debug line
// "moveEvent", written first and exactly once.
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
    // The event starts out ignored, so acceptance afterwards proves the window accepted the close.
    close.ignore();
    QCoreApplication::sendEvent(&t.window(), &close);
    QVERIFY(close.isAccepted());
}

// Creates the application object that the widgets need.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
