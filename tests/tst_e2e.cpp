// The viewer as a user meets it: the built program, copied beside a settings file, runs under a
// real X server with a camera file on its command line; the test finds its window by the title,
// takes a screenshot and compares the picture on screen pixel for pixel with the two eyes of the
// file composed in the stored view mode, then closes the window with Ctrl+Q and reads back the
// settings the program wrote on its way out.

#include "compose/anaglyph.h"
#include "mpo_fixture.h"
#include "reading/mpo_splitter.h"
#include "x_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <optional>
#include <vector>

#ifndef BIX_VIEWER_BINARY
#error "BIX_VIEWER_BINARY must name the built viewer"
#endif

namespace {
constexpr int pollIntervalMs = 50;
constexpr int paintDeadlineMs = 10000;
constexpr int exitDeadlineMs = 15000;
const QString sampleName = QStringLiteral("sugarshack.mpo");
// The fixed part of the title after the site's host name, and the file part after a decode.
const QString titleTail = QStringLiteral(":  Bix-Viewer 0.96  (sugarshack.mpo)");

// The viewer's window once the sample has been decoded: a host name followed by titleTail.
bool isViewerWindow(const QString &title)
{
    const QString host = title.left(title.size() - titleTail.size());
    return title.endsWith(titleTail) && !host.isEmpty() && !host.contains(QLatin1Char(' '));
}

// The viewer's window before any file has been decoded: the title without a file part.
bool isEmptyViewerWindow(const QString &title)
{
    const QString tail = titleTail.left(titleTail.indexOf(QLatin1Char('(')));
    const QString host = title.left(title.size() - tail.size());
    return title.endsWith(tail) && !host.isEmpty() && !host.contains(QLatin1Char(' '));
}

// The two eyes of the sample: its two JPEG images, the second from its start-of-image marker
// with the APP1 marker behind it, each decoded as the image library decodes them for the program.
std::vector<cv::Mat> sampleEyes(const QString &path, qsizetype &secondStart)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    secondStart = bytes.indexOf(QByteArrayLiteral("\xFF\xD8\xFF\xE1"), 1);
    if (secondStart < 0)
        return {};
    std::vector<cv::Mat> eyes;
    for (const QByteArray &image : { bytes.left(secondStart), bytes.mid(secondStart) }) {
        const cv::Mat data(1, int(image.size()), CV_8UC1, const_cast<char *>(image.constData()));
        eyes.push_back(cv::imdecode(data, cv::IMREAD_COLOR));
    }
    return eyes;
}

int mod4(int width) { return width >= 4 ? width - width % 4 : width; }

// Size of the display images when a picture of `picture` is fitted into an area: shrunk to the
// area keeping its aspect ratio (each product with its quotient formed first), never enlarged.
cv::Size fittedSize(cv::Size picture, cv::Size area)
{
    if (area.height >= picture.height && area.width >= picture.width)
        return picture;
    const double areaRatio = double(area.width) / double(area.height);
    const double pictureRatio = double(picture.width) / double(picture.height);
    if (areaRatio > pictureRatio)
        return { int(picture.width * (double(area.height) / picture.height)), area.height };
    return { area.width, int(picture.height * (double(area.width) / picture.width)) };
}

cv::Mat scaled(const cv::Mat &image, cv::Size size)
{
    cv::Mat out;
    cv::resize(image, out, size, 0, 0, cv::INTER_LINEAR);
    return out;
}

// Size of each half of the side-by-side picture before its width is cut: the display size, or
// half the area's width (the height by the same factor) when the display images are wider.
cv::Size sideBySideHalf(cv::Size display, int areaWidth)
{
    const int half = areaWidth / 2;
    if (display.width <= half)
        return display;
    return { half, int(display.height * (double(half) / display.width)) };
}

// Size of the picture that view mode `mode` draws of eyes of size `eye` fitted into `area`.
cv::Size expectedSize(uint mode, cv::Size eye, cv::Size area)
{
    const cv::Size display = fittedSize(eye, area);
    if (mode != 9)
        return { mod4(display.width), display.height };
    const cv::Size half = sideBySideHalf(display, area.width);
    return { 2 * mod4(half.width), half.height };
}

// The picture that view mode `mode` draws of the two eyes fitted into an area `area`.
cv::Mat expectedPicture(uint mode, const std::vector<cv::Mat> &eyes, cv::Size area)
{
    const cv::Size size = fittedSize(eyes[0].size(), area);
    const cv::Mat left = scaled(eyes[0], size);
    const cv::Mat right = scaled(eyes[1], size);
    const cv::Range shown(0, mod4(size.width));
    switch (mode) {
    case 1:
        return compose::fullColorAnaglyph(left, right).colRange(shown);
    case 2:
        return left.colRange(shown);
    case 3:
        return right.colRange(shown);
    case 4:
        return compose::grayAnaglyph(left, right).colRange(shown);
    case 9: {
        // Each eye narrowed to half the area's width when wider, then both side by side.
        const cv::Size halfSize = sideBySideHalf(size, area.width);
        const cv::Mat first = halfSize == size ? left : scaled(left, halfSize);
        const cv::Mat second = halfSize == size ? right : scaled(right, halfSize);
        const int width = mod4(halfSize.width);
        cv::Mat canvas(halfSize.height, 2 * width, CV_8UC3, cv::Scalar::all(0));
        cv::Mat firstHalf = canvas.colRange(0, width);
        cv::Mat secondHalf = canvas.colRange(width, 2 * width);
        cv::resize(first, firstHalf, firstHalf.size(), 0, 0, cv::INTER_LINEAR);
        cv::resize(second, secondHalf, secondHalf.size(), 0, 0, cv::INTER_LINEAR);
        return canvas;
    }
    default:
        return compose::halfColorAnaglyph(left, right).colRange(shown);
    }
}

// Fewest background pixels that make a row or a column part of the image area.
constexpr int minimumMargin = 16;
// The fit area is the image area with its frame, so up to the frame's width may be hidden.
constexpr int frameAllowance = 4;

// Where the picture lies in the screenshot, found from the background of the image area (the
// most frequent colour of the window): the box of the area is where that colour occurs, and the
// picture is what is left of it between the plain margins through the box's middle row and
// column. A side without a margin means the picture is cut there by the edge of the area.

struct PictureBox
{
    cv::Vec3b background;
    cv::Rect area; // the part of the image area that shows background somewhere
    cv::Rect picture; // the visible picture
    bool cutRight = false;
    bool cutBottom = false;
};

std::optional<PictureBox> locatePicture(const cv::Mat &shot)
{
    QHash<quint32, int> counts;
    for (int y = 0; y < shot.rows; ++y)
        for (int x = 0; x < shot.cols; ++x) {
            const cv::Vec3b p = shot.at<cv::Vec3b>(y, x);
            ++counts[(quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0]];
        }
    quint32 best = 0;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    PictureBox box;
    box.background = cv::Vec3b(uchar(best), uchar(best >> 8), uchar(best >> 16));
    cv::Mat mask;
    cv::inRange(shot, box.background, box.background, mask);
    // The rows and columns with a fair run of background; a few pixels of that colour elsewhere
    // (in the shading of a toolbar or of the status bar's text) do not count.
    const auto span = [](int lines, auto countOf) {
        cv::Range range(0, 0);
        for (int i = 0; i < lines; ++i)
            if (countOf(i) >= minimumMargin) {
                if (range.end == 0)
                    range.start = i;
                range.end = i + 1;
            }
        return range;
    };
    const cv::Range rows = span(mask.rows, [&mask](int y) { return cv::countNonZero(mask.row(y)); });
    const cv::Range columns = span(mask.cols, [&mask](int x) { return cv::countNonZero(mask.col(x)); });
    if (rows.size() <= 0 || columns.size() <= 0)
        return std::nullopt;
    box.area = cv::Rect(columns.start, rows.start, columns.size(), rows.size());

    const int midRow = box.area.y + box.area.height / 2;
    const int midColumn = box.area.x + box.area.width / 2;
    const auto isBackground = [&](int y, int x) { return mask.at<uchar>(y, x) != 0; };
    int left = box.area.x;
    while (left < box.area.br().x && isBackground(midRow, left))
        ++left;
    int right = box.area.br().x;
    while (right > left && isBackground(midRow, right - 1))
        --right;
    int top = box.area.y;
    while (top < box.area.br().y && isBackground(top, midColumn))
        ++top;
    int bottom = box.area.br().y;
    while (bottom > top && isBackground(bottom - 1, midColumn))
        --bottom;
    if (right <= left || bottom <= top)
        return std::nullopt;
    box.picture = cv::Rect(left, top, right - left, bottom - top);
    box.cutRight = right == box.area.br().x;
    box.cutBottom = bottom == box.area.br().y;
    return box;
}

struct Comparison
{
    cv::Size area; // the fit area that gives this picture
    cv::Size pictureSize; // the whole picture the program drew
    int64_t pixels = 0;
    int64_t exact = 0;
    int64_t withinOne = 0;
    int maxDifference = 0;
};

// The expected picture's top-left part of the visible box's size against the screenshot.
Comparison compare(const cv::Mat &shot, const PictureBox &box, const cv::Mat &expected)
{
    Comparison result;
    result.pictureSize = expected.size();
    const cv::Rect visible = box.picture;
    for (int y = 0; y < visible.height; ++y)
        for (int x = 0; x < visible.width; ++x) {
            const cv::Vec3b s = shot.at<cv::Vec3b>(visible.y + y, visible.x + x);
            const cv::Vec3b e = expected.at<cv::Vec3b>(y, x);
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference = std::max(difference, std::abs(int(s[c]) - int(e[c])));
            ++result.pixels;
            result.exact += difference == 0;
            result.withinOne += difference <= 1;
            result.maxDifference = std::max(result.maxDifference, difference);
        }
    return result;
}

// Tries every fit area that the window could have given (the width within a few pixels of the
// window's, any height up to the window's) whose picture agrees with the visible box: the same
// size where margins bound it, at least its size where the area's edge cuts it. The best match.
std::optional<Comparison> bestMatch(
    const cv::Mat &shot, const PictureBox &box, uint mode, const std::vector<cv::Mat> &eyes, QSize window)
{
    std::optional<Comparison> best;
    QList<cv::Size> tried;
    for (int width = window.width(); width >= window.width() - 8; --width)
        for (int height = window.height(); height >= 16; --height) {
            const cv::Size area(width, height);
            const cv::Size size = expectedSize(mode, eyes[0].size(), area);
            const bool widthFits =
                box.cutRight ? size.width >= box.picture.width : size.width == box.picture.width;
            const bool heightFits =
                box.cutBottom ? size.height >= box.picture.height : size.height == box.picture.height;
            // Areas of one display size give one picture, except side by side, whose halves
            // follow the area's width.
            const cv::Size display = fittedSize(eyes[0].size(), area);
            const cv::Size key =
                mode == 9 ? cv::Size(display.width * 10000 + width, display.height) : display;
            if (!widthFits || !heightFits || tried.contains(key))
                continue;
            tried.append(key);
            const cv::Mat expected = expectedPicture(mode, eyes, area);
            Comparison c = compare(shot, box, expected);
            c.area = area;
            if (!best || c.withinOne > best->withinOne
                || (c.withinOne == best->withinOne && c.exact > best->exact))
                best = c;
        }
    return best;
}

// How many pixels in the rows of `band` have the property `counted`.
template <typename Property> int pixelsIn(const cv::Mat &shot, cv::Range band, Property counted)
{
    int count = 0;
    for (int y = band.start; y < band.end; ++y)
        for (int x = 0; x < shot.cols; ++x)
            count += counted(shot.at<cv::Vec3b>(y, x)) ? 1 : 0;
    return count;
}

// A pixel of strong colour, as in the icons; the toolbars and the status bar themselves are grey.
bool isColoured(const cv::Vec3b &p)
{
    return std::max({ p[0], p[1], p[2] }) - std::min({ p[0], p[1], p[2] }) > 80;
}

// A dark pixel, as in text.
bool isDark(const cv::Vec3b &p) { return std::max({ p[0], p[1], p[2] }) < 100; }

QString describe(const Comparison &c)
{
    return QStringLiteral(
        "area %1x%2, picture %3x%4: %5 of %6 pixels exact, %7 within 1, largest difference %8")
        .arg(c.area.width)
        .arg(c.area.height)
        .arg(c.pictureSize.width)
        .arg(c.pictureSize.height)
        .arg(c.exact)
        .arg(c.pixels)
        .arg(c.withinOne)
        .arg(c.maxDifference);
}
} // namespace

class TestE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storedModeIsDrawnAndSettingsWritten_data();
    void storedModeIsDrawnAndSettingsWritten();
    void quitDuringALongReadEndsAtOnce();

private:
    xsession::Session session;
    std::vector<cv::Mat> eyes;
};

void TestE2e::initTestCase()
{
    BIX_START_X_SESSION(session, BIX_VIEWER_BINARY);

    // The sample's second image starts at byte 60,008; both are 640 x 480.
    qsizetype secondStart = -1;
    const QString samplePath = fixture::samplePath(sampleName);
    BIX_VERIFY_READABLE(samplePath);
    eyes = sampleEyes(samplePath, secondStart);
    QCOMPARE(secondStart, qsizetype(60008));
    QCOMPARE(eyes.size(), std::size_t(2));
    for (const cv::Mat &eye : eyes) {
        QCOMPARE(eye.cols, 640);
        QCOMPARE(eye.rows, 480);
    }
}

void TestE2e::storedModeIsDrawnAndSettingsWritten_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QString>("storedText");
    QTest::newRow("half-colour anaglyph") << 0u << "0";
    QTest::newRow("full-colour anaglyph") << 1u << "1";
    QTest::newRow("left image") << 2u << "2";
    QTest::newRow("right image") << 3u << "3";
    QTest::newRow("grey anaglyph") << 4u << "4";
    QTest::newRow("side by side") << 9u << "9";
}

void TestE2e::storedModeIsDrawnAndSettingsWritten()
{
    QFETCH(uint, mode);
    QFETCH(QString, storedText);

    // The title names the file once it has been decoded.
    xsession::Viewer viewer(session);
    const QString samplesDir = QDir::cleanPath(QStringLiteral(BIX_SAMPLES_DIR));
    QString error;
    QVERIFY2(viewer.start(storedText, { samplesDir + QLatin1Char('/') + sampleName }, isViewerWindow, error),
        qPrintable(error));
    QCOMPARE(viewer.window.geometry.size(), QSize(800, 500));

    // The picture follows the title in the same draw; it reaches the screen at the next paint.
    cv::Mat shot;
    std::optional<PictureBox> box;
    std::optional<Comparison> match;
    const QDeadlineTimer painted(paintDeadlineMs);
    do {
        QTest::qWait(pollIntervalMs);
        shot = viewer.screenshot();
        if (shot.empty())
            continue;
        box = locatePicture(shot);
        match = box ? bestMatch(shot, *box, mode, eyes, viewer.window.geometry.size()) : std::nullopt;
    } while (!(match && match->exact == match->pixels) && !painted.hasExpired());

    viewer.keepShot(QStringLiteral("mode%1").arg(mode));

    QVERIFY2(!shot.empty(), "no screenshot of the window");
    QVERIFY2(box, "no picture in the image area");
    qInfo().noquote() << "picture shown at" << box->picture.x << box->picture.y << "size"
                      << box->picture.width << "x" << box->picture.height << "in the area" << box->area.x
                      << box->area.y << box->area.width << "x" << box->area.height;
    QVERIFY2(match, "the picture on screen has no size that the view mode can draw");
    qInfo().noquote() << describe(*match);
    // The X server's 24-bit visual shows the 24-bit picture unchanged.
    QVERIFY2(match->exact == match->pixels, qPrintable(describe(*match)));

    // Fit mode shows the whole picture: at most the frame of the image area covers its edges.
    const int hiddenColumns = match->pictureSize.width - box->picture.width;
    const int hiddenRows = match->pictureSize.height - box->picture.height;
    qInfo().noquote() << "hidden by the edges of the image area:" << hiddenColumns << "columns," << hiddenRows
                      << "rows";
    QVERIFY2(hiddenColumns <= frameAllowance, qPrintable(describe(*match)));
    QVERIFY2(hiddenRows <= frameAllowance, qPrintable(describe(*match)));

    // Around the picture: the toolbars with their coloured icons above, the status bar with its
    // text below.
    const int iconPixels = pixelsIn(shot, cv::Range(0, box->area.y), isColoured);
    QVERIFY2(iconPixels > 1000,
        qPrintable(QStringLiteral("no icons on the toolbars: %1 coloured pixels").arg(iconPixels)));
    QVERIFY2(shot.rows - box->area.br().y >= 15, "no status bar below the image area");
    const int textPixels = pixelsIn(shot, cv::Range(box->area.br().y, shot.rows), isDark);
    QVERIFY2(textPixels > 100,
        qPrintable(QStringLiteral("no text in the status bar: %1 dark pixels").arg(textPixels)));

    QVERIFY(viewer.press(QStringLiteral("ctrl+q")));
    QVERIFY2(viewer.process.waitForFinished(exitDeadlineMs), "the window did not close on Ctrl+Q");
    QCOMPARE(viewer.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.process.exitCode(), 0);

    QSettings written(viewer.settings, QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("Dir-Path")).toString(), samplesDir);
    QCOMPARE(written.value(QStringLiteral("Viewing-Mode")).toString(), storedText);
}

// The read of a file of nearly 2 GiB (sparse: it takes no room on the disk) goes on for several
// seconds; Ctrl+Q two seconds into it ends the program at once, and the settings are written.
void TestE2e::quitDuringALongReadEndsAtOnce()
{
    QTemporaryDir folder;
    const QString path = fixture::writeSparseFile(
        folder, QStringLiteral("long.mpo"), fixture::sampleBytes(sampleName), MaxFileBytes);
    QVERIFY(!path.isEmpty());
    xsession::Viewer viewer(session);
    QString error;
    QVERIFY2(viewer.start(QStringLiteral("1"), { path }, isEmptyViewerWindow, error), qPrintable(error));
    QTest::qWait(2000);
    QVERIFY(viewer.process.state() == QProcess::Running);

    QElapsedTimer quitting;
    QVERIFY(viewer.press(QStringLiteral("ctrl+q")));
    quitting.start();
    QVERIFY2(viewer.process.waitForFinished(exitDeadlineMs), "the window did not close on Ctrl+Q");
    const qint64 quitMs = quitting.elapsed();
    qInfo().noquote() << "the program ended" << quitMs << "ms after Ctrl+Q";
    QVERIFY2(quitMs < 5000, "the program waited for the read to end");
    QCOMPARE(viewer.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.process.exitCode(), 0);

    QSettings written(viewer.settings, QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("Dir-Path")).toString(), folder.path());
    QCOMPARE(written.value(QStringLiteral("Viewing-Mode")).toString(), QStringLiteral("1"));
}

QTEST_MAIN(TestE2e)
#include "tst_e2e.moc"
