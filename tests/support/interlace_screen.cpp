/*
 * Supports end-to-end interlace tests: it starts the built viewer on a file, waits for an
 * interlace picture and, in zoom mode, for its redraw. A screenshot is then checked down one
 * column for which screen rows show the red left eye and which the blue right eye. Failures come
 * back as text rather than booleans alone, so a test can report what went wrong.
 */
#include "interlace_screen.h"

#include "x_session.h"

#include <QTemporaryDir>

#include <algorithm>

namespace interlacescreen {
namespace {
    // Rows of the screen that show the left eye and the right eye through one column of `shot`,
    // from its row `top` to before `bottom`, and the first screen row that shows an eye on the
    // wrong parity.
    struct RowCount
    {
        int left = 0;
        int right = 0;
        int wrongRow = -1;
    };

    // Clips the scanned range to the shot, turns each shot row into a screen row by adding
    // shotTop, and records the first red pixel on an even screen row or blue pixel on an odd one.
    RowCount countEyeRows(const cv::Mat &shot, int shotTop, int column, int top, int bottom)
    {
        RowCount count;
        for (int y = std::max(top, 0); y < std::min(bottom, shot.rows); ++y) {
            const cv::Vec3b p = shot.at<cv::Vec3b>(y, column);
            const bool left = isRed(p);
            const bool right = isBlue(p);
            const int row = shotTop + y;
            count.left += left;
            count.right += right;
            if (count.wrongRow < 0 && ((left && row % 2 == 0) || (right && row % 2 != 0)))
                count.wrongRow = row;
        }
        return count;
    }
} // namespace

bool startViewer(xsession::Viewer &viewer, const QTemporaryDir &files, const QString &fileName,
    const QString &style, bool zoom, QString &error)
{
    const QString drawn = QStringLiteral("Interlaced Bild");
    // Passes the title test from xsession::titleShows, so start waits for a title showing
    // fileName.
    if (!viewer.start(
            QStringLiteral("5"), { files.filePath(fileName) }, xsession::titleShows(fileName), error, style))
        return false;
    // The text returned by settle() must contain the drawn marker before the picture counts as
    // shown.
    if (!viewer.settle().contains(drawn)) {
        error = QStringLiteral("no interlace picture drawn");
        return false;
    }
    if (zoom && !viewer.clickToolButton(QStringLiteral(":/images/fit.png"))) {
        error = QStringLiteral("no zoom button on the toolbar");
        return false;
    }
    // Switching to zoom redraws the picture, so a second settle must show the marker again.
    if (zoom && !viewer.settle().contains(drawn)) {
        error = QStringLiteral("no redraw in zoom mode");
        return false;
    }
    return true;
}

// OpenCV pixels are in BGR order: red needs channel 2 above 200 and channels 0 and 1 below 60;
// blue is the mirror case.
bool isRed(const cv::Vec3b &bgr) { return bgr[2] > 200 && bgr[1] < 60 && bgr[0] < 60; }
bool isBlue(const cv::Vec3b &bgr) { return bgr[0] > 200 && bgr[1] < 60 && bgr[2] < 60; }

QString eyeRowProblem(const cv::Mat &shot, int shotTop, const QRect &window, const QString &when)
{
    // For a window spanning screen rows 100 to 700, rows 145 up to 674 of its centre column are
    // scanned.
    const RowCount count =
        countEyeRows(shot, shotTop, window.center().x(), window.top() + 45, window.bottom() - 25);
    if (count.left > 100 && count.right > 100 && count.wrongRow < 0)
        return {};
    // wrongRow is printed as -1 when the failure lies only in too few rows of an eye.
    return QStringLiteral("%1: %2 left-eye rows, %3 right-eye rows; screen row %4 wrong")
        .arg(when)
        .arg(count.left)
        .arg(count.right)
        .arg(count.wrongRow);
}

} // namespace interlacescreen
