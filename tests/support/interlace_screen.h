#pragma once

#include <QRect>
#include <QString>

#include <opencv2/core.hpp>

class QTemporaryDir;
namespace xsession {
class Viewer;
}

// The end-to-end tests of the interlace: the built viewer started on a picture whose left eye is
// pure red and whose right eye is pure blue, and which eye each screen row of it shows.
namespace interlacescreen {

// Starts the viewer on the file `fileName` of `files` in the interlace under the widget style
// `style` (empty: the default), and switches it to zoom mode with its toolbar button when `zoom`
// is set. False, with the reason, when it does not get as far as an interlace picture.
bool startViewer(xsession::Viewer &viewer, const QTemporaryDir &files, const QString &fileName,
    const QString &style, bool zoom, QString &error);

bool isRed(const cv::Vec3b &bgr);
bool isBlue(const cv::Vec3b &bgr);

// Empty when, through the middle of `window` (in `shot`, whose first row is the screen's row
// `shotTop`), below the toolbars and above the status bar, more than a hundred rows show each eye
// and every one on its own parity: the left eye on odd screen rows, the right eye on even ones.
// Else what is wrong, with `when` in front.
QString eyeRowProblem(const cv::Mat &shot, int shotTop, const QRect &window, const QString &when);

} // namespace interlacescreen
