// The line interlace where the picture moves inside a window that stands still: the built viewer
// under a real X server shows an MPO whose left eye is pure red and whose right eye is pure blue.
// The interlace takes over an odd scroll position from the left eye's view and is then scrolled
// with the wheel; the user drags a toolbar to a row of its own and back, which moves the picture
// inside the window and changes the size of its area. Left-eye rows belong on odd screen rows,
// right-eye rows on even ones, under two styles and at an even and an odd window row; a fitted
// picture fits the smaller or larger picture area.

#include "interlace_screen.h"
#include "mpo_fixture.h"
#include "x_session.h"

#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <opencv2/core.hpp>

#include <optional>

#ifndef BIX_VIEWER_BINARY
#error "BIX_VIEWER_BINARY must name the built viewer"
#endif

namespace {
using interlacescreen::isBlue;
using interlacescreen::isRed;
using xsession::sameColour;

bool isEye(const cv::Vec3b &p) { return isRed(p) || isBlue(p); }
// The length of the run from `start` along `step` whose pixels all pass `keep`: the number of
// pixels, `start` included, before the first that does not or the edge of `shot`.
template <typename Keep> int runLength(const cv::Mat &shot, QPoint start, QPoint step, Keep keep)
{
    int length = 0;
    for (QPoint p = start;
         QRect(0, 0, shot.cols, shot.rows).contains(p) && keep(shot.at<cv::Vec3b>(p.y(), p.x())); p += step)
        ++length;
    return length;
}

// The picture in `shot`: the eye rows that run on without a break through the column of
// `inside`, and the eye columns through its row. Empty when `inside` shows no eye.
QRect eyeArea(const cv::Mat &shot, QPoint inside)
{
    const int up = runLength(shot, inside, QPoint(0, -1), isEye);
    if (up == 0)
        return {};
    const int down = runLength(shot, inside, QPoint(0, 1), isEye);
    const int leftward = runLength(shot, inside, QPoint(-1, 0), isEye);
    const int rightward = runLength(shot, inside, QPoint(1, 0), isEye);
    return QRect(QPoint(inside.x() - leftward + 1, inside.y() - up + 1),
        QPoint(inside.x() + rightward - 1, inside.y() + down - 1));
}

// The picture area in `shot`, beside a picture that is narrower than it: the rows of the
// background's colour (that of `background`) through the column of `background`, and through its
// row the columns of that colour or of the picture.
QRect viewportArea(const cv::Mat &shot, QPoint background)
{
    const cv::Vec3b colour = shot.at<cv::Vec3b>(background.y(), background.x());
    const auto isBackground = [&colour](const cv::Vec3b &p) { return sameColour(p, colour, 2); };
    const auto isInside = [&isBackground](const cv::Vec3b &p) { return isBackground(p) || isEye(p); };
    const int up = runLength(shot, background, QPoint(0, -1), isBackground);
    const int down = runLength(shot, background, QPoint(0, 1), isBackground);
    const int leftward = runLength(shot, background, QPoint(-1, 0), isInside);
    const int rightward = runLength(shot, background, QPoint(1, 0), isInside);
    return QRect(QPoint(background.x() - leftward + 1, background.y() - up + 1),
        QPoint(background.x() + rightward - 1, background.y() + down - 1));
}

// Empty when `picture`, a photo of the shape of `photo` fitted into the picture area `viewport`
// (both in one shot), keeps its aspect ratio, fills the area's height and lies wholly within it;
// else what is wrong, with `when` in front. The fit counts the scroll area's frame in, whose up
// to two rows at either edge cover the picture's outer rows, and the picture is cut to a whole
// number of groups of four columns: the width shown lies between that of the area's height less
// four columns and that of the height with the frame.
QString fitProblem(const QRect &picture, const QRect &viewport, QSize photo, const QString &when)
{
    const double ratio = double(photo.width()) / photo.height();
    const double expectedWidth = viewport.height() * ratio;
    const bool fills = picture.height() >= viewport.height() - 2;
    const bool ratioKept =
        picture.width() > expectedWidth - 4 && picture.width() <= (viewport.height() + 4) * ratio + 1;
    if (fills && ratioKept && viewport.contains(picture))
        return {};
    return QStringLiteral(
        "%1: picture of %2 x %3 at %4,%5 of the window in a picture area of %6 x %7 at %8,%9; "
        "fitted it would be about %10 x %7")
        .arg(when)
        .arg(picture.width())
        .arg(picture.height())
        .arg(picture.x())
        .arg(picture.y())
        .arg(viewport.width())
        .arg(viewport.height())
        .arg(viewport.x())
        .arg(viewport.y())
        .arg(expectedWidth, 0, 'f', 1);
}

} // namespace

class TestE2eInterlaceFollow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void leftEyeOnOddScreenRowsFromAnOddScrollPosition_data();
    void leftEyeOnOddScreenRowsFromAnOddScrollPosition();
    void pictureFollowsAToolBarOnARowOfItsOwn_data();
    void pictureFollowsAToolBarOnARowOfItsOwn();

private:
    xsession::Session session;
    QTemporaryDir files;
};

void TestE2eInterlaceFollow::initTestCase()
{
    BIX_START_X_SESSION(session, BIX_VIEWER_BINARY);

    // Left eye red, right eye blue, in the sizes the cases need.
    QVERIFY(!fixture::writeFile(files, QStringLiteral("wide.mpo"), fixture::redBlueMpo(1601, 301)).isEmpty());
    QVERIFY(
        !fixture::writeFile(files, QStringLiteral("large.mpo"), fixture::redBlueMpo(1601, 1201)).isEmpty());
    QVERIFY(!fixture::writeFile(files, QStringLiteral("tall.mpo"), fixture::redBlueMpo(500, 600)).isEmpty());
}

void TestE2eInterlaceFollow::leftEyeOnOddScreenRowsFromAnOddScrollPosition_data()
{
    QTest::addColumn<QString>("style");
    for (const xsession::Style &style : xsession::stylesUnderTest())
        QTest::newRow(qPrintable(style.name)) << style.styleOverride;
}

void TestE2eInterlaceFollow::leftEyeOnOddScreenRowsFromAnOddScrollPosition()
{
    QFETCH(QString, style);

    // The left eye alone in zoom mode at 100 %.
    xsession::Viewer viewer(session);
    QString error;
    QVERIFY2(viewer.start(QStringLiteral("2"), { files.filePath(QStringLiteral("large.mpo")) },
                 xsession::titleShows(QStringLiteral("large.mpo")), error, style),
        qPrintable(error));
    viewer.settle();
    QVERIFY2(viewer.clickToolButton(QStringLiteral(":/images/fit.png")), "no zoom button on the toolbar");
    viewer.settle();

    // Shots of the window, in its own coordinates; its first row is the screen's row windowRow.
    const QRect window(QPoint(0, 0), viewer.window.geometry.size());
    // What is wrong with the picture; the faults of both window rows are told together.
    QStringList problems;
    const auto check = [&](const cv::Mat &shot, int windowRow, const QString &when) {
        const QString rows = interlacescreen::eyeRowProblem(
            shot, windowRow, window, QStringLiteral("window at row %1, %2").arg(windowRow).arg(when));
        if (!rows.isEmpty())
            problems << rows;
    };

    // At an even and at an odd screen row, each time from the left eye's view scrolled by a page,
    // where the scroll position stays as the page leaves it, odd for an odd page: down from the
    // top first, then up from where the wheel left it.
    for (int windowRow : { 0, 1 }) {
        QString output;
        QVERIFY2(viewer.moveToRow(windowRow, output), "the window did not move");
        if (windowRow != 0) {
            QVERIFY2(viewer.clickToolButton(QStringLiteral(":/images/jpg_l.png")),
                "no left-image button on the toolbar");
            viewer.settle();
        }
        QVERIFY2(viewer.clickVerticalTrough(windowRow == 0), "the picture did not scroll");

        // The interlace takes the scroll position over.
        QVERIFY2(viewer.clickToolButton(QStringLiteral(":/images/ana03.png")),
            "no interlace button on the toolbar");
        QVERIFY2(viewer.settle().contains(QStringLiteral("Interlaced Bild")), "no interlace picture drawn");
        const cv::Mat switched = viewer.screenshot();
        QVERIFY2(!switched.empty(), "no screenshot");
        viewer.keepShot(QStringLiteral("row%1-interlace").arg(windowRow));
        check(switched, windowRow, QStringLiteral("after the switch"));

        // One notch of the wheel over the picture.
        QVERIFY(viewer.wheel(window.center(), 1));
        viewer.settle();
        const cv::Mat scrolled = viewer.screenshot();
        QVERIFY2(!scrolled.empty(), "no screenshot");
        QVERIFY2(cv::norm(switched, scrolled, cv::NORM_INF) > 0, "the wheel did not scroll the picture");
        viewer.keepShot(QStringLiteral("row%1-wheel").arg(windowRow));
        check(scrolled, windowRow, QStringLiteral("after a notch of the wheel"));
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void TestE2eInterlaceFollow::pictureFollowsAToolBarOnARowOfItsOwn_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("zoom");
    for (const xsession::Style &style : xsession::stylesUnderTest()) {
        QTest::addRow("%s, zoom", qPrintable(style.name)) << style.styleOverride << "wide.mpo" << true;
        QTest::addRow("%s, fit by height", qPrintable(style.name))
            << style.styleOverride << "tall.mpo" << false;
    }
}

void TestE2eInterlaceFollow::pictureFollowsAToolBarOnARowOfItsOwn()
{
    QFETCH(QString, style);
    QFETCH(QString, file);
    QFETCH(bool, zoom);
    const QSize photo(500, 600); // of tall.mpo, the one shown fitted

    xsession::Viewer viewer(session);
    QString error;
    // Zoom mode, where asked for, as the user switches to it with the toolbar button.
    QVERIFY2(interlacescreen::startViewer(viewer, files, file, style, zoom, error), qPrintable(error));

    // Shots of the window, in its own coordinates; its first row is the screen's row windowRow.
    const QRect window(QPoint(0, 0), viewer.window.geometry.size());
    const QPoint besidePicture(20, window.center().y());
    // What is wrong with the picture; the faults at every place of the window and the toolbar are
    // told together.
    QStringList problems;
    const auto check = [&](const cv::Mat &shot, int windowRow, const QString &where) {
        const QString rows = interlacescreen::eyeRowProblem(shot, windowRow, window, where);
        if (!rows.isEmpty())
            problems << rows;
        if (!zoom) {
            const QString fit =
                fitProblem(eyeArea(shot, window.center()), viewportArea(shot, besidePicture), photo, where);
            if (!fit.isEmpty())
                problems << fit;
        }
    };

    // At an even and at an odd screen row: the move there chooses the picture again, then the
    // toolbar moves.
    for (int windowRow : { 0, 1 }) {
        QString output;
        QVERIFY2(viewer.moveToRow(windowRow, output), "the window did not move");
        const QString atRow = QStringLiteral("window at row %1, ").arg(windowRow);

        // The first toolbar row with every toolbar in it, "All Images" last, as the viewer starts.
        cv::Mat shot = viewer.screenshot();
        QVERIFY2(!shot.empty(), "no screenshot");
        const QRect firstRow(0, 0, window.width(), xsession::firstToolBarRowDepth);
        const std::optional<QPoint> open =
            xsession::findIcon(shot, QStringLiteral(":/images/fileopen.png"), firstRow);
        const std::optional<QPoint> sideBySide =
            xsession::findIcon(shot, QStringLiteral(":/images/jpg_sbs.png"), firstRow);
        QVERIFY2(open && sideBySide, "no open or side-by-side button on the first toolbar row");
        const QRect openIcon = xsession::iconRect(QStringLiteral(":/images/fileopen.png"), *open);
        // A toolbar row is as high as twice the distance from the window's top to its icons' middle.
        const int rowHeight = 2 * open->y();
        const QRect viewportBefore = viewportArea(shot, besidePicture);

        // The user drags "All Images" by its handle below the first row: it gets a row of its
        // own, the picture area loses that row's height, the window keeps its size.
        const std::optional<QPoint> handle =
            xsession::toolBarHandle(shot, window, openIcon, 0, sideBySide->x());
        QVERIFY2(handle, "no handle of the \"All Images\" toolbar on the first toolbar row");
        QVERIFY(viewer.drag(*handle, QPoint(handle->x(), open->y() + rowHeight)));
        viewer.settle();
        shot = viewer.screenshot();
        QVERIFY2(!shot.empty(), "no screenshot");
        viewer.keepShot(QStringLiteral("row%1-own-row").arg(windowRow));
        const std::optional<QPoint> ownRow = xsession::findIcon(shot, QStringLiteral(":/images/jpg_all.png"),
            QRect(0, rowHeight, window.width(), rowHeight + 10));
        QVERIFY2(ownRow, "the \"All Images\" toolbar did not move to a row of its own");
        QVERIFY2(viewer.findWindowAgain() && viewer.window.geometry.size() == window.size(),
            "the window changed its size with the toolbar");
        if (!zoom) {
            const QRect viewport = viewportArea(shot, besidePicture);
            QVERIFY2(viewport.height() < viewportBefore.height() - rowHeight / 2,
                qPrintable(
                    QStringLiteral("the picture area is %1 rows high after the toolbar moved, %2 before")
                        .arg(viewport.height())
                        .arg(viewportBefore.height())));
        }
        check(shot, windowRow, atRow + QStringLiteral("toolbar on a row of its own"));

        // And back to the end of the first row.
        const std::optional<QPoint> ownHandle =
            xsession::toolBarHandle(shot, window, openIcon, ownRow->y() - open->y(), 0);
        QVERIFY2(ownHandle, "no handle of the \"All Images\" toolbar on its own row");
        QVERIFY(viewer.drag(*ownHandle, QPoint(window.right() - 40, open->y())));
        viewer.settle();
        shot = viewer.screenshot();
        QVERIFY2(!shot.empty(), "no screenshot");
        viewer.keepShot(QStringLiteral("row%1-back").arg(windowRow));
        QVERIFY2(xsession::findIcon(
                     shot, QStringLiteral(":/images/jpg_all.png"), QRect(0, 0, window.width(), rowHeight)),
            "the \"All Images\" toolbar did not go back to the first row");
        check(shot, windowRow, atRow + QStringLiteral("toolbar back on the first row"));
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestE2eInterlaceFollow)
#include "tst_e2e_interlace_follow.moc"
