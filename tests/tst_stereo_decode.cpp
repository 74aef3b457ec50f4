#include "bad_files.h"
#include "mpo_fixture.h"
#include "reading/stereo_decode.h"

#include <QTest>

#include <opencv2/imgcodecs.hpp>

namespace {
std::vector<uint8_t> toVector(const QByteArray &bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

uint64_t declared(const QByteArray &bytes)
{
    return reading::declaredJpegPixels(
        reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

size_t scanMarkers(const QByteArray &bytes)
{
    return reading::jpegScanMarkers(
        reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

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
        const QByteArray big = frameHeaderOnly(10000, 10000);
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
