#pragma once

#include "bix_viewer_probe.h"

#include <QString>
#include <QTemporaryDir>
#include <QToolBar>

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

// Path of the settings file "Bix-Viewer.ini" in folder; without a folder, that
// of the file beside the test program, which a window reads when it is built.
QString settingsPath(const QString &folder = QString());

// Waits, at most 20 s, until the window has no read under way; false when it
// still has one. The check runs between events, never inside the hand-over, so
// true also means that the hand-over of the last read has run to its end.
[[nodiscard]] bool waitUntilIdle(BixViewerProbe &probe);

// A window built without a settings file beside the test program, whose own
// settings then go to a temporary folder: no test leaves a file for the next.
class TestWindow
{
public:
    TestWindow();
    ~TestWindow();

    Bix_Viewer &window() { return *w; }
    BixViewerProbe &probe() { return *p; }

private:
    QTemporaryDir settings_dir;
    std::unique_ptr<Bix_Viewer> w;
    std::unique_ptr<BixViewerProbe> p;
};

// An 8-bit BGR image of one colour.
cv::Mat solidImage(int width, int height, const cv::Scalar &bgr);

// Puts images into the window as if a file had been decoded: source and
// display images (the same pixels), image count, eyes, and a loaded picture.
void fakeLoadedPicture(
    BixViewerProbe &probe, const std::vector<cv::Mat> &images, uint32_t left_index, uint32_t right_index);

// The window's toolbar of that title; null when it has none.
QToolBar *toolBar(Bix_Viewer &window, const QString &title);

// The picture the window's label shows, as an 8-bit BGR image; empty when it shows none.
cv::Mat shownPicture(BixViewerProbe &probe);
