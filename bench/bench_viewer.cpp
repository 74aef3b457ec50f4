// Benchmark of the viewer's real work on camera-sized stereo files. Every figure is a ratio to
// a baseline measured in the same run (machines are noisy), each time the median of several
// repetitions. The files are built here, in a temporary folder: a two-image MPO with photo-like
// eyes and the Fujifilm parallax in the second image, as a 3D camera writes it.
//
//   bench_viewer            runs every measurement and prints the table
//   bench_viewer --memory F a child run: opens F in a fresh window and prints its peak memory

#include "mpo_fixture.h"
#include "reading/kel_read_thread.h"
#include "reading/mpo_splitter.h"
#include "test_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int CameraWidth = 3648;
constexpr int CameraHeight = 2736;
constexpr int Repetitions = 7;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Median time in milliseconds of `repetitions` runs of `work`, after one run to warm up;
// `prepare`, if given, runs untimed before each run.
double medianMilliseconds(
    int repetitions, const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    if (prepare)
        prepare();
    work();
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        if (prepare)
            prepare();
        const Clock::time_point start = Clock::now();
        work();
        times.push_back(millisecondsSince(start));
    }
    return median(times);
}

// A photo-like picture: smooth gradients, soft shapes of many colours and sensor noise, so that
// the JPEG codec has the work and the file the size of a camera's.
cv::Mat photoLike(int width, int height, uint64_t seed)
{
    cv::Mat picture(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        uint8_t *row = picture.ptr<uint8_t>(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<uint8_t>(60 + 120 * y / height);
            row[3 * x + 1] = static_cast<uint8_t>(40 + 100 * x / width + 40 * y / height);
            row[3 * x + 2] = static_cast<uint8_t>(200 - 150 * x / width);
        }
    }
    cv::RNG rng(seed);
    const int scale = std::max(1, std::min(width, height) / 40);
    for (int i = 0; i < 120; ++i) {
        const cv::Point centre(rng.uniform(0, width), rng.uniform(0, height));
        const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
        if (i % 3 == 0)
            cv::circle(picture, centre, rng.uniform(scale, 6 * scale), colour, cv::FILLED, cv::LINE_AA);
        else if (i % 3 == 1)
            cv::rectangle(picture,
                cv::Rect(centre.x, centre.y, rng.uniform(scale, 8 * scale), rng.uniform(scale, 8 * scale)),
                colour, cv::FILLED);
        else
            cv::line(picture, centre, { rng.uniform(0, width), rng.uniform(0, height) }, colour,
                rng.uniform(1, scale), cv::LINE_AA);
    }
    cv::GaussianBlur(picture, picture, cv::Size(0, 0), scale / 8.0 + 0.5);
    cv::Mat noise(height, width, CV_16SC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, 6);
    cv::Mat noisy;
    picture.convertTo(noisy, CV_16SC3);
    noisy += noise;
    noisy.convertTo(picture, CV_8UC3);
    return picture;
}

QByteArray jpegOf(const cv::Mat &picture)
{
    std::vector<uchar> encoded;
    cv::imencode(".jpg", picture, encoded, { cv::IMWRITE_JPEG_QUALITY, 95 });
    return QByteArray(reinterpret_cast<const char *>(encoded.data()), static_cast<qsizetype>(encoded.size()));
}

// Parallax of the benchmark's files: -2.5 % of the width, as numerator and denominator.
constexpr int32_t ParallaxNumerator = -5;
constexpr int32_t ParallaxDenominator = 2;

struct StereoFile
{
    QString path;
    qint64 bytes = 0;
    cv::Size eye;
};

// Writes a two-image MPO of eyes `width` x `height`: the right eye is the scene seen a little to
// the side, the second image carries the Fujifilm parallax in an APP1 EXIF segment.
StereoFile writeCameraMpo(const QTemporaryDir &dir, int width, int height)
{
    const int shift = std::max(1, width / 60);
    const cv::Mat scene = photoLike(width + shift, height, 7u + static_cast<uint64_t>(width));
    const cv::Mat left = scene.colRange(shift, width + shift).clone();
    const cv::Mat right = scene.colRange(0, width).clone();
    const QByteArray second = fixture::withSegmentAfterSoi(
        jpegOf(right), fixture::exifWithFujiParallax(ParallaxNumerator, ParallaxDenominator));
    const QByteArray file = fixture::buildMpo({ jpegOf(left), second });
    const QString name = QStringLiteral("camera-%1x%2.mpo").arg(width).arg(height);
    return { fixture::writeFile(dir, name, file), file.size(), { width, height } };
}

cv::Size eyeOfMegapixels(double megapixels)
{
    const double width = std::sqrt(megapixels * 1e6 * 4.0 / 3.0);
    return { static_cast<int>(std::lround(width)), static_cast<int>(std::lround(width * 3.0 / 4.0)) };
}

// The draws write debug lines; they are part of the work but not of the table.
void quietDebugOutput(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// ---------------------------------------------------------------------------------------------
// The window under measurement.

class Viewer
{
public:
    Viewer()
    {
        window().show();
        QCoreApplication::processEvents();
    }

    Bix_Viewer &window() { return test_window.window(); }
    BixViewerProbe &probe() { return test_window.probe(); }

    // Resizes the window so that its scroll area (the fit area) is `area`.
    void setFitArea(cv::Size area)
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const QSize now = probe().scrollArea()->size();
            if (now == QSize(area.width, area.height))
                return;
            window().resize(window().size() + QSize(area.width, area.height) - now);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
        }
    }
    cv::Size fitArea() { return { probe().scrollArea()->width(), probe().scrollArea()->height() }; }

    // Asks for the file as the folder steps and the open dialog do; returns once the reader
    // thread has finished, with its end signal still queued.
    void requestAndRead(const QString &path)
    {
        probe().file_path() = path;
        probe().requestLoad(path, 0);
        probe().read_threads()[0]->wait();
    }
    // Delivers the reader's end signal: the hand-over decodes and draws the picture.
    void handOver()
    {
        while (probe().read_under_way())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    void open(const QString &path)
    {
        requestAndRead(path);
        handOver();
    }
    bool pictureShown() { return !probe().imageLabel()->pixmap().isNull(); }
    cv::Size shownSize()
    {
        const QSize size = probe().imageLabel()->pixmap().size();
        return { size.width(), size.height() };
    }

private:
    TestWindow test_window;
};

// The output step's own floor: one colour conversion of a picture of `size`.
double conversionFloor(cv::Size size)
{
    const cv::Mat picture = photoLike(size.width, size.height, 3);
    return medianMilliseconds(Repetitions, [&] {
        cv::Mat rgb; // a new image each time, as the output step makes one for every picture
        cv::cvtColor(picture, rgb, cv::COLOR_BGR2RGB);
    });
}

// ---------------------------------------------------------------------------------------------
// The table.

struct Row
{
    std::string figure;
    std::string measurement;
    std::string value;
    std::string baseline;
    double ratio = 0.0;
    std::string goal;
};

std::string format(const char *pattern, double a)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string milliseconds(double ms) { return format(ms < 10.0 ? "%.2f ms" : "%.1f ms", ms); }

// "met" or "not met" for a ratio that should stay at or below `limit`.
std::string verdict(double ratio, double limit)
{
    return format("<= %.1f: ", limit) + (ratio <= limit ? "met" : "not met");
}

void printTable(const std::vector<Row> &rows)
{
    std::printf("| # | measurement | value | baseline | ratio | goal |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Row &row : rows)
        std::printf("| %s | %s | %s | %s | %.2f | %s |\n", row.figure.c_str(), row.measurement.c_str(),
            row.value.c_str(), row.baseline.c_str(), row.ratio, row.goal.c_str());
}

std::vector<char> freadWhole(const QString &path)
{
    std::vector<char> bytes;
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return bytes;
    std::fseek(file, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);
    return bytes;
}

// 1. Read and split by the reader thread against fread of the whole file.
void benchmarkRead(const StereoFile &file, std::vector<Row> &rows)
{
    Kel_Read_Thread reader(nullptr);
    MpoMeta meta;
    bool split = false;
    const double readMs = medianMilliseconds(Repetitions, [&] {
        RawFileBuffer buffer; // a new buffer, as for the first file of a window
        buffer.format_code = FormatMpo;
        reader.prepare(file.path, &buffer, &meta, 0);
        reader.start();
        reader.wait();
        split = meta.image_count == 2 && reader.parallaxFound()
            && buffer.bytes.size() == static_cast<size_t>(file.bytes);
    });
    if (!split)
        std::fprintf(stderr, "the reader did not split the file as expected\n");
    const double freadMs = medianMilliseconds(Repetitions, [&] { freadWhole(file.path); });
    const double megabytes = static_cast<double>(file.bytes) / 1e6;
    rows.push_back({ "1", "read + split of the MPO (Kel_Read_Thread, getc + MpoSplitter)",
        milliseconds(readMs) + format(", %.0f MB/s", megabytes / (readMs / 1e3)),
        "fread: " + milliseconds(freadMs) + format(", %.0f MB/s", megabytes / (freadMs / 1e3)),
        readMs / freadMs, "none (byte by byte by design)" });
}

// The two eyes decoded one after the other, from the bytes of the file.
double sequentialDecode(const QString &path)
{
    const QByteArray bytes = fixture::fileBytes(path);
    RawFileBuffer buffer;
    MpoMeta meta;
    bool found = false;
    MpoSplitter splitter(buffer, meta, found);
    for (const char c : bytes)
        splitter.push(static_cast<uint8_t>(c));
    splitter.finish();
    return medianMilliseconds(Repetitions, [&] {
        size_t offset = 0;
        for (uint32_t i = 0; i < meta.image_count; ++i) {
            const size_t length = static_cast<size_t>(meta.image_sizes[i]);
            const cv::Mat encoded(1, static_cast<int>(length), CV_8UC1, buffer.bytes.data() + offset);
            const cv::Mat eye = cv::imdecode(encoded, cv::IMREAD_COLOR);
            offset += length;
        }
    });
}

struct OpenTimes
{
    double handOver = 0.0;
    double whole = 0.0;
};

// Open of `path` in fit mode, half-colour view: the hand-over alone (from the delivery of the
// reader's end signal to the picture on the label) and the whole open from the request on.
OpenTimes timeOpen(Viewer &viewer, const QString &path)
{
    viewer.probe().view_mode() = View_AnaglyphHalfColor;
    viewer.probe().zoom_mode() = false;
    auto clearLabel = [&] { viewer.probe().imageLabel()->clear(); };
    OpenTimes times;
    times.handOver = medianMilliseconds(
        Repetitions, [&] { viewer.handOver(); },
        [&] {
            clearLabel();
            viewer.requestAndRead(path);
        });
    times.whole = medianMilliseconds(
        Repetitions, [&] { viewer.open(path); }, clearLabel);
    if (!viewer.pictureShown())
        std::fprintf(stderr, "no picture after opening %s\n", qPrintable(path));
    return times;
}

// 2. Open to picture on screen against the bare sequential decode of the eyes.
void benchmarkOpen(Viewer &viewer, const StereoFile &file, std::vector<Row> &rows)
{
    const double decodeMs = sequentialDecode(file.path);
    const OpenTimes times = timeOpen(viewer, file.path);
    const cv::Size area = viewer.fitArea();
    const std::string areaText = std::to_string(area.width) + " x " + std::to_string(area.height);
    rows.push_back({ "2", "hand-over: decode, display images for " + areaText + ", half colour, showPicture",
        milliseconds(times.handOver), "2 x imdecode in turn: " + milliseconds(decodeMs),
        times.handOver / decodeMs, verdict(times.handOver / decodeMs, 1.0) });
    rows.push_back({ "2b", "whole open: requestLoad, read, hand-over (information)",
        milliseconds(times.whole), "the same", times.whole / decodeMs, "none" });
}

struct ViewMode
{
    uint32_t mode;
    const char *name;
};

const ViewMode drawnModes[] = { { View_AnaglyphHalfColor, "half colour" },
    { View_AnaglyphFullColor, "full colour" }, { View_LeftImage, "left image" },
    { View_RightImage, "right image" }, { View_AnaglyphGray, "grey" }, { View_Interlace, "interlace" },
    { View_AllImages, "all images" }, { View_SideBySide, "side by side" } };

// Median time of one draw of the current view mode without rebuild, and the size it showed.
double timeDraw(Viewer &viewer, cv::Size &shown)
{
    const double ms = medianMilliseconds(Repetitions, [&] { viewer.probe().showCurrentView(0); });
    shown = viewer.shownSize();
    return ms;
}

// 3. Every view mode at the fit size and at zoom 100 %, each against the conversion floor of
// the picture it shows.
void benchmarkDraws(Viewer &viewer, std::vector<Row> &rows)
{
    for (const bool zoom : { false, true }) {
        viewer.probe().zoom_mode() = zoom;
        viewer.probe().zoom_factor() = 1.0f;
        viewer.probe().showCurrentView(1);
        const cv::Size eye = viewer.probe().display_images()[0].size();
        const std::string where = zoom ? "zoom 100 %" : "fit";
        for (const ViewMode &mode : drawnModes) {
            viewer.probe().view_mode() = mode.mode;
            cv::Size shown;
            const double ms = timeDraw(viewer, shown);
            const double floorMs = conversionFloor(shown);
            rows.push_back({ "3",
                std::string(mode.name) + ", " + where + " (" + std::to_string(eye.width) + " x "
                    + std::to_string(eye.height) + " eyes)",
                milliseconds(ms),
                "cvtColor of " + std::to_string(shown.width) + " x " + std::to_string(shown.height) + ": "
                    + milliseconds(floorMs),
                ms / floorMs, verdict(ms / floorMs, 4.0) });
        }
    }
    viewer.probe().zoom_mode() = false;
    viewer.probe().view_mode() = View_AnaglyphHalfColor;
    viewer.probe().showCurrentView(1);
}

// 4. One wiggle frame at the fit size (the parallax crop on) against the conversion floor.
void benchmarkWiggle(Viewer &viewer, std::vector<Row> &rows)
{
    viewer.probe().zoom_mode() = false;
    viewer.probe().view_mode() = View_Wiggle;
    viewer.probe().showCurrentView(1);
    const double ms = medianMilliseconds(
        3 * Repetitions, [&] { QMetaObject::invokeMethod(&viewer.window(), "newTimerValue"); });
    const cv::Size shown = viewer.shownSize();
    const double floorMs = conversionFloor(shown);
    rows.push_back({ "4", "wiggle frame, fit (newTimerValue)", milliseconds(ms),
        "cvtColor of " + std::to_string(shown.width) + " x " + std::to_string(shown.height) + ": "
            + milliseconds(floorMs),
        ms / floorMs, verdict(ms / floorMs, 2.0) });
    viewer.probe().view_mode() = View_AnaglyphHalfColor;
    viewer.probe().showCurrentView(0);
}

// 5. The redraw of a resize (showCurrentView(1), as resizeEvent calls it) into a 1000 x 700
// area, against scaling the two eyes to the display size.
void benchmarkResize(Viewer &viewer, std::vector<Row> &rows)
{
    viewer.setFitArea({ 1000, 700 });
    viewer.probe().zoom_mode() = false;
    viewer.probe().view_mode() = View_AnaglyphHalfColor;
    const double ms = medianMilliseconds(Repetitions, [&] { viewer.probe().showCurrentView(1); });
    const cv::Size size = viewer.probe().display_images()[0].size();
    const std::vector<cv::Mat> &sources = viewer.probe().source_images();
    cv::Mat scaled;
    const double scaleMs = medianMilliseconds(Repetitions, [&] {
        for (int i = 0; i < 2; ++i)
            cv::resize(sources[static_cast<size_t>(i)], scaled, size, 0, 0, cv::INTER_LINEAR);
    });
    const cv::Size area = viewer.fitArea();
    rows.push_back({ "5",
        "resize redraw into " + std::to_string(area.width) + " x " + std::to_string(area.height)
            + ", half colour",
        milliseconds(ms),
        "2 x cv::resize to " + std::to_string(size.width) + " x " + std::to_string(size.height) + ": "
            + milliseconds(scaleMs),
        ms / scaleMs, "none" });
}

// Peak and current resident memory of this process, in kB.
long statusKilobytes(const char *field)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0) {
            value = std::strtol(line + length, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// The child run of figure 6: a fresh window opens the file; prints the growth of the peak
// resident memory over the memory in use just before the open, in kB.
int memoryChild(const QString &path)
{
    Viewer viewer;
    viewer.setFitArea({ 1000, 700 });
    QCoreApplication::processEvents();
    // Resets the peak to the current resident size, so that the peak that follows is the open's.
    if (FILE *clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
    const long before = statusKilobytes("VmRSS:");
    const long peakBefore = statusKilobytes("VmHWM:");
    viewer.open(path);
    const long peakAfter = statusKilobytes("VmHWM:");
    if (!viewer.pictureShown() || before < 0 || peakAfter < 0)
        return 1;
    std::printf("%ld %ld %ld\n", before, peakBefore, peakAfter);
    return 0;
}

// 6. Peak memory of opening the camera-sized MPO, a fresh process per measurement.
void benchmarkMemory(const StereoFile &file, std::vector<Row> &rows)
{
    std::vector<double> growths;
    for (int i = 0; i < 3; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--memory"), file.path });
        if (!child.waitForFinished(120000) || child.exitCode() != 0)
            continue;
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 3)
            continue;
        const long before = fields[0].toLong();
        const long peakBefore = fields[1].toLong();
        const long peakAfter = fields[2].toLong();
        growths.push_back(static_cast<double>(peakAfter - std::max(before, peakBefore)) * 1024.0);
    }
    if (growths.empty()) {
        rows.push_back({ "6", "peak memory of the open", "not measured", "", 0.0, "" });
        return;
    }
    const double peak = median(growths);
    const double eyes = 2.0 * file.eye.area() * 3.0;
    const double baseline = static_cast<double>(file.bytes) + eyes;
    rows.push_back(
        { "6", "peak memory of the open (VmHWM growth in a fresh process)", format("%.1f MB", peak / 1e6),
            format("file %.1f MB", static_cast<double>(file.bytes) / 1e6)
                + format(" + 2 eyes %.1f MB", eyes / 1e6),
            peak / baseline, verdict(peak / baseline, 1.5) });
}

// 7. Growth: the hand-over and the half-colour draw at zoom 100 % per megapixel of an eye.
void benchmarkGrowth(Viewer &viewer, const QTemporaryDir &dir, std::vector<Row> &rows)
{
    for (const double megapixels : { 1.0, 4.0, 16.0 }) {
        const cv::Size eye = eyeOfMegapixels(megapixels);
        const StereoFile file = writeCameraMpo(dir, eye.width, eye.height);
        const double mp = eye.area() / 1e6;
        const std::string size = format("%.0f MP", megapixels) + " (" + std::to_string(eye.width) + " x "
            + std::to_string(eye.height) + ")";
        const double decodeMs = sequentialDecode(file.path);
        const OpenTimes times = timeOpen(viewer, file.path);
        rows.push_back({ "7", "hand-over, " + size, format("%.2f ms/MP", times.handOver / mp),
            "2 x imdecode: " + format("%.2f ms/MP", decodeMs / mp), times.handOver / decodeMs,
            "flat per MP" });

        viewer.probe().zoom_mode() = true;
        viewer.probe().zoom_factor() = 1.0f;
        viewer.probe().showCurrentView(1);
        cv::Size shown;
        const double drawMs = timeDraw(viewer, shown);
        const double floorMs = conversionFloor(shown);
        rows.push_back({ "7", "half colour, zoom 100 %, " + size, format("%.2f ms/MP", drawMs / mp),
            "cvtColor: " + format("%.2f ms/MP", floorMs / mp), drawMs / floorMs, "flat per MP" });
        viewer.probe().zoom_mode() = false;
        viewer.probe().showCurrentView(1);
        QFile::remove(file.path);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(quietDebugOutput);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--memory"))
        return memoryChild(arguments[2]);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const StereoFile camera = writeCameraMpo(dir, CameraWidth, CameraHeight);
    if (camera.path.isEmpty()) {
        std::fprintf(stderr, "cannot write the benchmark file\n");
        return 1;
    }

    std::vector<Row> rows;
    benchmarkRead(camera, rows);

    Viewer viewer;
    viewer.open(camera.path); // the first open brings the status bar, which takes rows of the area
    viewer.setFitArea({ 1000, 700 });
    benchmarkOpen(viewer, camera, rows);
    viewer.setFitArea({ 1000, 750 });
    benchmarkDraws(viewer, rows);
    benchmarkWiggle(viewer, rows);
    benchmarkResize(viewer, rows);
    benchmarkMemory(camera, rows);
    viewer.setFitArea({ 1000, 750 });
    benchmarkGrowth(viewer, dir, rows);

    std::printf("Bix-Viewer benchmark: %u cores, OpenCV threads %d, median of %d runs after a warm-up\n",
        std::thread::hardware_concurrency(), cv::getNumThreads(), Repetitions);
    std::printf("Camera file: two %d x %d eyes, JPEG quality 95, %.1f MB, Fujifilm parallax %g %%\n\n",
        CameraWidth, CameraHeight, static_cast<double>(camera.bytes) / 1e6,
        static_cast<double>(ParallaxNumerator) / ParallaxDenominator);
    printTable(rows);
    std::printf("\nRatios: value over baseline, both measured in this run. Memory (6): a fresh process per\n"
                "measurement resets its peak (/proc/self/clear_refs), opens the file and reads VmHWM; the\n"
                "growth over the resident size before the open is compared with the file's bytes plus its\n"
                "two decoded eyes (3 bytes a pixel); median of 3 processes.\n");
    return 0;
}
