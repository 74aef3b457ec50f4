#include "test_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTest>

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

bool drawingAvailable(BixViewerProbe &probe)
{
    probe.showPicture(solidImage(8, 8, cv::Scalar(1, 2, 3)));
    const bool shown = !probe.imageLabel()->pixmap().isNull();
    probe.imageLabel()->clear();
    return shown;
}
