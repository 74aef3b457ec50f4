/*
 * Supplies the helpers that build a viewer window for a test with its settings kept out of the
 * program's folder, fake a decoded picture through the probe, read back the label's pixmap as BGR
 * pixels and find a toolbar by its title. TestWindow removes the settings file beside the program
 * before it builds the window, then points the probe's settings path into its own temporary
 * folder.
 */
#include "test_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include <opencv2/imgproc.hpp>

namespace {
// Long enough for a read and its decoding under the sanitizers on a busy machine.
constexpr int IdleTimeoutMs = 20000;
} // namespace

QString settingsPath(const QString &folder)
{
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    return dir + QStringLiteral("/Bix-Viewer.ini");
}

bool waitUntilIdle(BixViewerProbe &probe)
{
    return QTest::qWaitFor([&] { return !probe.read_under_way(); }, IdleTimeoutMs);
}

TestWindow::TestWindow()
{
    // The file goes before Bix_Viewer is built, because the window reads it while it is built; the
    // settings path is redirected only once the window and its probe exist.
    QFile::remove(settingsPath());
    w = std::make_unique<Bix_Viewer>();
    p = std::make_unique<BixViewerProbe>(*w);
    p->ini_path() = settingsPath(settings_dir.path());
}

TestWindow::~TestWindow() = default;

cv::Mat solidImage(int width, int height, const cv::Scalar &bgr)
{
    return cv::Mat(height, width, CV_8UC3, bgr);
}

void fakeLoadedPicture(
    BixViewerProbe &probe, const std::vector<cv::Mat> &images, uint32_t left_index, uint32_t right_index)
{
    probe.source_images() = images;
    probe.display_images() = images;
    probe.meta().image_count = static_cast<uint32_t>(images.size());
    probe.meta().left_index = left_index;
    probe.meta().right_index = right_index;
    probe.parallax_known() = false;
    probe.picture_loaded() = true;
}

cv::Mat shownPicture(BixViewerProbe &probe)
{
    const QPixmap pixmap = probe.imageLabel()->pixmap();
    if (pixmap.isNull())
        return {};
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB888);
    // The Mat wraps the QImage's buffer with its row stride and copies nothing; cvtColor writes
    // into a new Mat, so the returned picture outlives image.
    const cv::Mat rgb(image.height(), image.width(), CV_8UC3, const_cast<uchar *>(image.constBits()),
        static_cast<size_t>(image.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

QToolBar *toolBar(Bix_Viewer &window, const QString &title)
{
    for (QToolBar *bar : window.findChildren<QToolBar *>())
        if (bar->windowTitle() == title)
            return bar;
    return nullptr;
}
