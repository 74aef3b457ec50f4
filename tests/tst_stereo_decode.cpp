#include "bad_files.h"
#include "mpo_fixture.h"
#include "reading/mpo_splitter.h"
#include "reading/stereo_decode.h"

#include <QTest>

#include <opencv2/imgcodecs.hpp>

namespace {
std::vector<uint8_t> toVector(const QByteArray &bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

reading::JpegLayout layoutOf(const QByteArray &bytes)
{
    return reading::inspectJpeg(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

uint64_t declared(const QByteArray &bytes) { return layoutOf(bytes).pixels; }

size_t scanMarkers(const QByteArray &bytes) { return layoutOf(bytes).scans; }

// The eye images of a whole file as the window gets them: an MPO split as the
// reader splits it, then decoded image by image; a JPS decoded whole. True
// when there are two or more images and every one decoded.
bool opensAsStereo(const QByteArray &file, bool mpo)
{
    std::vector<cv::Mat> images;
    if (mpo) {
        RawFileBuffer buffer;
        MpoMeta meta;
        bool parallaxFound = false;
        MpoSplitter splitter(buffer, meta, parallaxFound);
        for (const char c : file)
            splitter.push(uint8_t(c));
        splitter.finish();
        images = reading::decodeMpoImages(buffer.bytes, meta.image_sizes);
    } else {
        images = reading::decodeJps(toVector(file));
    }
    return images.size() >= 2
        && std::none_of(images.begin(), images.end(), [](const cv::Mat &image) { return image.empty(); });
}

// Where the second image of a camera MPO starts: the second start of image
// followed by APP1.
int secondImageStart(const QByteArray &mpo) { return int(mpo.indexOf(QByteArray("\xff\xd8\xff\xe1", 4), 1)); }

// Just after the first end-of-image pair at or after from: in the camera files
// the end of the EXIF thumbnail, which lies inside a segment.
int afterEndMarker(const QByteArray &jpeg, int from) { return int(jpeg.indexOf("\xff\xd9", from)) + 2; }

// A JPEG that ends right after its frame header: the codec refuses it at once,
// whatever size the header declares.
QByteArray frameHeaderOnly(int width, int height)
{
    QByteArray bytes("\xff\xd8\xff\xc0\x00\x11\x08", 7);
    bytes += char(height >> 8);
    bytes += char(height & 0xFF);
    bytes += char(width >> 8);
    bytes += char(width & 0xFF);
    bytes += QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return bytes;
}

// The frame header followed by an empty scan and the end of the image: whole
// to the walk, so it counts against the file's pixel budget, but the codec
// refuses it at its first missing table.
QByteArray frameAndEmptyScan(int width, int height)
{
    return frameHeaderOnly(width, height)
        + QByteArray("\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00\xff\xd9", 16);
}
} // namespace

// The size limits of the decoding: the frame size a JPEG declares, and the
// images of a file that are left undecoded because of it.
class TestStereoDecode : public QObject
{
    Q_OBJECT

private slots:
    void declaredPixels_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qulonglong>("pixels");
        const QByteArray jpeg = fixture::jpegBytes(32, 24);
        QTest::newRow("baseline JPEG") << jpeg << 768ull;
        QTest::newRow("declared 65000 x 65000")
            << badfile::withDeclaredSize(jpeg, 65000, 65000) << 4225000000ull;
        QTest::newRow("after an EXIF segment")
            << fixture::withSegmentAfterSoi(jpeg, fixture::exifWithFujiParallax(3, 4)) << 768ull;
        QTest::newRow("without APP0") << fixture::withoutApp0(jpeg) << 768ull;
        QTest::newRow("DHT, JPG and DAC are no frames, fill bytes are skipped") << QByteArray(
            "\xff\xd8\xff\xc4\x00\x03\x00\xff\xc8\x00\x02\xff\xcc\x00\x02\xff\xff\xc2\x00\x0b\x08\x00\x10"
            "\x00\x20\x01\x01\x11\x00",
            29) << 512ull;
        QTest::newRow("restart marker without length")
            << QByteArray("\xff\xd8\xff\xd0\xff\xc1\x00\x0b\x08\x00\x02\x00\x03\x01\x01\x11\x00", 17) << 6ull;
        QTest::newRow("scan before any frame")
            << QByteArray("\xff\xd8\xff\xda\x00\x02\xff\xc0\x00\x0b\x08\x00\x10\x00\x20", 15) << 0ull;
        QTest::newRow("cut inside the frame header") << frameHeaderOnly(100, 100).left(9) << 0ull;
        QTest::newRow("segment length past the end") << QByteArray("\xff\xd8\xff\xe1\xff\xff\x00", 7) << 0ull;
        // The codec reads on right after a length below 2, and finds the frame.
        for (const char *length : { "\x00\x00", "\x00\x01" }) {
            for (const char *marker : { "\xe0", "\xe1", "\xfe" }) {
                QTest::addRow("segment %02x of length %d before 30000 x 30000", uint8_t(*marker), length[1])
                    << (jpeg.left(2) + "\xff" + marker + QByteArray(length, 2)
                           + badfile::withDeclaredSize(jpeg, 30000, 30000).mid(2))
                    << 900000000ull;
            }
        }
        QTest::newRow("frame header with a length below 7")
            << QByteArray("\xff\xd8\xff\xc0\x00\x00\x08\x75\x30\x75\x30", 11) << 900000000ull;
        QTest::newRow("start of image only") << QByteArray("\xff\xd8", 2) << 0ull;
        QTest::newRow("empty") << QByteArray() << 0ull;
        std::vector<uint8_t> png;
        cv::imencode(".png", cv::Mat(4, 4, CV_8UC3, cv::Scalar(1, 2, 3)), png);
        QTest::newRow("PNG") << QByteArray(reinterpret_cast<const char *>(png.data()), int(png.size()))
                             << 0ull;
    }

    void declaredPixels()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qulonglong, pixels);
        QCOMPARE(qulonglong(declared(bytes)), pixels);
    }

    // Whether the end-of-image marker follows a scan: the codec returns a
    // picture for data that ends early, its missing rows a smear of the last.
    void endOfImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("complete");
        const QByteArray jpeg = fixture::jpegBytes(32, 24);
        const int scanStart = int(jpeg.indexOf("\xff\xda"));
        QTest::newRow("whole") << jpeg << true;
        QTest::newRow("without its last byte") << jpeg.chopped(1) << false;
        QTest::newRow("without its end marker") << jpeg.chopped(2) << false;
        QTest::newRow("cut in the coded data") << jpeg.left((scanStart + jpeg.size()) / 2) << false;
        QTest::newRow("cut in the scan header") << jpeg.left(scanStart + 5) << false;
        QTest::newRow("fill bytes before the end marker")
            << jpeg.chopped(2) + QByteArray("\xff\xff\xff\xd9", 4) << true;
        QTest::newRow("zeros after the end") << jpeg + QByteArray(4096, '\0') << true;
        QTest::newRow("a stray end marker after the end") << jpeg + "\xff\xd9" << true;
        QTest::newRow("a lone FF after the end") << jpeg + "\xff" << true;
        QTest::newRow("frame and end, no scan") << frameHeaderOnly(32, 24) + "\xff\xd9" << false;

        std::vector<uchar> encoded;
        QVERIFY(cv::imencode(".jpg", cv::Mat(64, 64, CV_8UC3, cv::Scalar(10, 200, 60)), encoded,
            { cv::IMWRITE_JPEG_RST_INTERVAL, 1 }));
        const QByteArray restarts(reinterpret_cast<const char *>(encoded.data()), int(encoded.size()));
        QVERIFY(restarts.contains("\xff\xd0"));
        QTest::newRow("restart markers, whole") << restarts << true;
        QTest::newRow("restart markers, cut after one")
            << restarts.left(int(restarts.indexOf("\xff\xd1"))) << false;

        const QByteArray progressive = badfile::progressiveWithScans(64, 32, 0);
        QTest::newRow("progressive, whole") << progressive << true;
        QTest::newRow("progressive, cut before its last scan")
            << progressive.left(int(progressive.lastIndexOf("\xff\xda"))) << false;

        // The thumbnail's own end marker lies inside the EXIF segment.
        const QByteArray thumbnailFirst =
            fixture::withSegmentAfterSoi(jpeg, fixture::exifWithThumbnail(fixture::withoutApp0(jpeg)));
        QTest::newRow("EXIF thumbnail, whole") << thumbnailFirst << true;
        QTest::newRow("EXIF thumbnail, cut after the thumbnail's end")
            << thumbnailFirst.left(afterEndMarker(thumbnailFirst, 0)) << false;
        QTest::newRow("EXIF thumbnail, cut after its segment")
            << thumbnailFirst.left(int(thumbnailFirst.indexOf("\xff\xe0", 4))) << false;
    }

    void endOfImage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, complete);
        QCOMPARE(layoutOf(bytes).complete, complete);
        QCOMPARE(reading::decodeJps(toVector(bytes)).size(), size_t(complete ? 2 : 0));
    }

    // The camera files whole, with bytes after them and cut: a file with an
    // image cut off is no stereo picture, whatever the codec makes of it.
    void cameraFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("mpo");
        QTest::addColumn<bool>("opens");
        struct Camera
        {
            const char *name;
            bool mpo;
        };
        for (const Camera camera : { Camera { "sugarshack.mpo", true }, Camera { "frozenpond.mpo", true },
                 Camera { "mario.jps", false } }) {
            const QByteArray whole = fixture::sampleBytes(QLatin1String(camera.name));
            QVERIFY2(!whole.isEmpty(), camera.name);
            const int size = int(whole.size());
            const auto row = [&](const char *what, const QByteArray &bytes, bool opens) {
                QTest::addRow("%s %s", camera.name, what) << bytes << camera.mpo << opens;
            };
            row("whole", whole, true);
            row("with zeros after it", whole + QByteArray(1000, '\0'), true);
            row("with a stray end marker after it", whole + "\xff\xd9", true);
            row("with a lone FF after it", whole + "\xff", true);
            row("without its end marker", whole.chopped(2), false);
            row("without its last byte", whole.chopped(1), false);
            // The end marker of the EXIF thumbnail in the image that the cut
            // is in (the second of an MPO) is no end of that image.
            const int cutImage = camera.mpo ? secondImageStart(whole) : 0;
            QVERIFY(cutImage > 0 || !camera.mpo);
            row("cut after the thumbnail's end", whole.left(afterEndMarker(whole, cutImage)), false);
            for (const int percent : { 50, 60, 85, 90, 99 }) {
                const int length = int(qint64(size) * percent / 100);
                if (length > cutImage)
                    QTest::addRow("%s cut at %d %%", camera.name, percent)
                        << whole.left(length) << camera.mpo << false;
            }
            if (camera.mpo) {
                row("cut right after its second start", whole.left(cutImage + 4), false);
                row("cut after its first image", whole.left(cutImage), false);
                // Padding between the images, as some cameras write it.
                row("with zeros between the images",
                    whole.left(cutImage) + QByteArray(512, '\0') + whole.mid(cutImage), true);
            }
        }
        // The cut that an interrupted copy left in the field.
        QTest::newRow("frozenpond.mpo cut at 124656")
            << fixture::sampleBytes("frozenpond.mpo").left(124656) << true << false;

        const QByteArray a = badfile::progressiveWithScans(48, 32, 0);
        const QByteArray b = badfile::progressiveWithScans(48, 32, 12);
        QTest::newRow("progressive MPO") << fixture::buildMpo({ a, b }) << true << true;
        QTest::newRow("progressive MPO, cut in its last scan")
            << fixture::buildMpo({ a, b }).chopped(10) << true << false;
        QTest::newRow("progressive JPS") << badfile::progressiveWithScans(96, 32, 0) << false << true;
    }

    void cameraFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, mpo);
        QFETCH(bool, opens);
        QCOMPARE(opensAsStereo(file, mpo), opens);
    }

    void jpsOverTheImageLimitIsNotDecoded()
    {
        const QByteArray jpeg = fixture::jpegBytes(32, 24);
        QCOMPARE(reading::decodeJps(toVector(jpeg)).size(), size_t(2));
        QVERIFY(reading::decodeJps(toVector(badfile::withDeclaredSize(jpeg, 10001, 10000))).empty());
    }

    // The codec would read these formats too, at whatever size their headers
    // name; a stereo file holds JPEGs only.
    void onlyJpegsAreDecoded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const cv::Mat picture(4, 6, CV_8UC3, cv::Scalar(1, 2, 3));
        for (const char *format : { ".png", ".bmp", ".ppm", ".tiff" }) {
            std::vector<uint8_t> encoded;
            QVERIFY(cv::imencode(format, picture, encoded));
            QTest::newRow(format) << QByteArray(
                reinterpret_cast<const char *>(encoded.data()), int(encoded.size()));
        }
    }

    void onlyJpegsAreDecoded()
    {
        QFETCH(QByteArray, bytes);
        const std::vector<uint8_t> data = toVector(bytes);
        QVERIFY(!cv::imdecode(data, cv::IMREAD_COLOR).empty()); // the codec alone reads it
        QVERIFY(reading::decodeJps(data).empty());
        const std::vector<cv::Mat> images = reading::decodeMpoImages(data, { int32_t(data.size()) });
        QCOMPARE(images.size(), size_t(1));
        QVERIFY(images[0].empty());
    }

    // A progressive JPEG is decoded with the encoder's scans and with up to
    // the limit of them; one scan more and it is not decoded at all.
    void scanLimit()
    {
        QCOMPARE(scanMarkers(fixture::jpegBytes(32, 24)), size_t(1));
        const QByteArray encoded = badfile::progressiveWithScans(64, 32, 0);
        QVERIFY(scanMarkers(encoded) > 1);
        const int limit = int(reading::MaxScansPerImage);
        for (const int count : { 0, limit, limit + 1, 1000 }) {
            const QByteArray jpeg = badfile::progressiveWithScans(64, 32, count);
            QCOMPARE(scanMarkers(jpeg), size_t(std::max(count, int(scanMarkers(encoded)))));
            const bool within = count <= limit;
            QCOMPARE(reading::decodeJps(toVector(jpeg)).size(), size_t(within ? 2 : 0));
            const std::vector<cv::Mat> images =
                reading::decodeMpoImages(toVector(jpeg), { int32_t(jpeg.size()) });
            QCOMPARE(images.size(), size_t(1));
            QCOMPARE(images[0].size(), within ? cv::Size(64, 32) : cv::Size());
        }
    }

    void filePixelBudgetLeavesLaterImagesUndecoded()
    {
        // Two images that use up the budget by their headers alone, then a
        // small sound one, which is still left undecoded.
        const QByteArray big = frameAndEmptyScan(10000, 10000);
        const QByteArray small = fixture::jpegBytes(32, 24);
        const auto decode = [](const QList<QByteArray> &images) {
            std::vector<int32_t> sizes;
            for (const QByteArray &image : images)
                sizes.push_back(int32_t(image.size()));
            return reading::decodeMpoImages(toVector(fixture::buildMpo(images)), sizes);
        };
        const std::vector<cv::Mat> within = decode({ big, small });
        QCOMPARE(within.size(), size_t(2));
        QCOMPARE(within[1].size(), cv::Size(32, 24));
        const std::vector<cv::Mat> over = decode({ big, big, small });
        QCOMPARE(over.size(), size_t(3));
        QVERIFY(over[2].empty());
    }

    void tooManyImagesAreNotDecoded()
    {
        // Start markers and nothing else: the splitter counts an image every
        // four bytes.
        const QByteArray marker("\xff\xd8\xff\xe1", 4);
        const auto decode = [&](size_t count) {
            return reading::decodeMpoImages(
                toVector(marker.repeated(int(count))), std::vector<int32_t>(count, 4));
        };
        QCOMPARE(decode(reading::MaxImagesPerFile).size(), reading::MaxImagesPerFile);
        QVERIFY(decode(reading::MaxImagesPerFile + 1).empty());
        QVERIFY(decode(2'000'000).empty());
    }
};

QTEST_GUILESS_MAIN(TestStereoDecode)
#include "tst_stereo_decode.moc"
