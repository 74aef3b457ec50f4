/*
 * Feeds whole files one byte at a time through MpoSplitter and checks what it leaves behind. It
 * should keep every byte in the buffer and begin an image at each start pattern, with sizes that
 * add up to the file. It should also take a parallax ratio from an EXIF note in the second image.
 * The split helper fills the metadata with stale values first, so each row shows which fields the
 * splitter overwrites and which it leaves. A second test checks that a file longer than the byte
 * limit is refused and leaves everything empty.
 */
#include "mpo_fixture.h"
#include "reading/mpo_splitter.h"

#include <QTest>

#include <climits>
#include <numeric>

using namespace fixture;

namespace {
// Start values that a split must overwrite (or, for the fraction, keep).
constexpr int32_t StaleNumerator = 99;
constexpr int32_t StaleDenominator = 98;
constexpr double StaleFraction = 7.5;

// Everything one split produces; found stays false unless a parallax note is taken.
struct Split
{
    RawFileBuffer buffer;
    MpoMeta meta;
    bool found = false;
    // Starts true and turns false at the first byte that push refuses.
    bool allTaken = true;
};

Split split(const QByteArray &file, uint32_t byteLimit = MaxFileBytes)
{
    Split result;
    // No row expects a count of 9 or a size of 42, so the checks prove both are replaced.
    result.meta.image_count = 9;
    result.meta.image_sizes = { 42 };
    result.meta.parallax_numerator = StaleNumerator;
    result.meta.parallax_denominator = StaleDenominator;
    result.meta.parallax_fraction = StaleFraction;
    MpoSplitter splitter(result.buffer, result.meta, result.found, byteLimit);
    for (char c : file)
        result.allTaken = splitter.push(uint8_t(c)) && result.allTaken;
    splitter.finish();
    return result;
}

// Builds bytes one value at a time, so 0x00 and 0xFF go in without any C-string handling.
QByteArray bytesOf(std::initializer_list<uint8_t> values)
{
    QByteArray bytes;
    for (uint8_t v : values)
        bytes += char(v);
    return bytes;
}

QList<int> sizesOf(const QList<QByteArray> &images)
{
    QList<int> sizes;
    for (const QByteArray &image : images)
        sizes << int(image.size());
    return sizes;
}
} // namespace

class TestSplitter : public QObject
{
    Q_OBJECT

private slots:
    void splitsFile_data();
    void splitsFile();
    void byteLimitRefusesLongerFile_data();
    void byteLimitRefusesLongerFile();
};

void TestSplitter::splitsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<double>("fraction");

    const QByteArray a = jpegBytes(32, 24, cv::Scalar(200, 40, 40));
    const QByteArray b = jpegBytes(40, 30, cv::Scalar(40, 40, 200));
    const QByteArray c = jpegBytes(16, 16, cv::Scalar(40, 200, 40));
    const QByteArray app1 = appSegment(0xE1, QByteArray("Exif\0\0", 6));
    const QByteArray ff = bytesOf({ 0xFF });
    const auto withParallax = [](const QByteArray &jpeg, int32_t numerator, int32_t denominator) {
        return withSegmentAfterSoi(jpeg, exifWithFujiParallax(numerator, denominator));
    };
    // Rows without a usable note: found stays false, numerator and denominator are reset to 1 and
    // 1, and the fraction keeps its stale 7.5.
    const auto row = [](const char *name, const QByteArray &file, const QList<int> &sizes) {
        QTest::newRow(name) << file << sizes << false << 1 << 1 << StaleFraction;
    };
    const auto foundRow = [](const char *name, const QList<QByteArray> &images, int32_t numerator,
                              int32_t denominator, double fraction) {
        QTest::newRow(name) << buildMpo(images) << sizesOf(images) << true << numerator << denominator
                            << fraction;
    };

    // Image boundaries.
    row("two images", buildMpo({ a, b }), sizesOf({ a, b }));
    // Bytes before the first start join the first image: 10 junk bytes plus a padded to 1000 give
    // 1010, then 2000 and 3000.
    row("three images after ten bytes",
        QByteArray(10, 'x') + paddedTo(a, 1000) + paddedTo(b, 2000) + paddedTo(c, 3000),
        { 1010, 2000, 3000 });
    row("single JPEG with APP0", a, { int(a.size()) });
    row("single JPEG with APP1", withSegmentAfterSoi(a, app1), { int(a.size() + app1.size()) });
    const QByteArray withApp2 = withSegmentAfterSoi(withoutApp0(a), appSegment(0xE2, QByteArray("MPF\0", 4)));
    row("single JPEG with APP2", withApp2, { int(withApp2.size()) });
    // APP0, APP1 and APP2 after FF D8 FF begin an image, but DB there begins none, so this file
    // yields no image at all.
    row("JPEG starting FF D8 FF DB", withoutApp0(a), {});
    row("empty file", QByteArray(), {});
    row("no start pattern", QByteArray("plain text, no JPEG"), {});
    // A partial start pattern at the end is no start; its bytes count in the last image.
    row("file ending in FF", a + ff, { int(a.size() + 1) });
    row("file ending in FF D8", a + bytesOf({ 0xFF, 0xD8 }), { int(a.size() + 2) });
    row("file ending in FF D8 FF", a + bytesOf({ 0xFF, 0xD8, 0xFF }), { int(a.size() + 3) });
    // D8 must be followed directly by FF and the marker byte; a repeated D8 or a fill FF between
    // them is no start.
    row("FF D8 D8 is no start", bytesOf({ 0xFF, 0xD8, 0xD8, 0xFF, 0xE1 }), {});
    row("extra FF before the first start", ff + a, { int(a.size() + 1) });
    // The lone FF between the images goes to the first, giving sizes a+1 and b.
    row("extra FF between two images", buildMpo({ a, ff, b }), { int(a.size() + 1), int(b.size()) });
    row("fill byte FF between the markers is no start",
        bytesOf({ 0xFF, 0xD8, 0xFF, 0xFF, 0xE1, 0x00, 0x04 }) + withoutApp0(a).mid(2), {});
    row("bytes before the first start", QByteArray("junk") + buildMpo({ a, b }),
        { int(a.size() + 4), int(b.size()) });

    const QByteArray thumbnailE1 = withSegmentAfterSoi(withoutApp0(c), app1);
    const QByteArray withThumbnailE1 = withSegmentAfterSoi(a, exifWithThumbnail(thumbnailE1));
    // A thumbnail that starts FF D8 FF E1 begins a new image, so the outer image ends where the
    // thumbnail begins.
    const int thumbnailStart = int(withThumbnailE1.indexOf(thumbnailE1));
    row("thumbnail with APP1 splits its image", withThumbnailE1,
        { thumbnailStart, int(withThumbnailE1.size()) - thumbnailStart });
    const QByteArray withThumbnailDb = withSegmentAfterSoi(a, exifWithThumbnail(withoutApp0(c)));
    row("thumbnail with DB does not split", withThumbnailDb, { int(withThumbnailDb.size()) });

    // Parallax.
    foundRow("parallax -5/2 in the second of two", { a, withParallax(b, -5, 2) }, -5, 2, -2.5);
    foundRow("parallax 3/4 in the second of two", { a, withParallax(b, 3, 4) }, 3, 4, 0.75);
    foundRow("parallax in the second of three", { a, withParallax(b, -5, 2), c }, -5, 2, -2.5);
    foundRow("parallax after bytes before the first start", { QByteArray("junk") + a, withParallax(b, 3, 4) },
        3, 4, 0.75);
    // withParallax inserts directly after the start of image, so the outer -5/2 note comes first
    // in the bytes and is the one taken.
    foundRow(
        "first of two parallax notes wins", { a, withParallax(withParallax(b, 3, 4), -5, 2) }, -5, 2, -2.5);
    // The fraction is computed in double: INT32_MIN over -1 gives 2147483648.0 instead of
    // overflowing.
    foundRow("sign bits of both numbers", { a, withParallax(b, INT32_MIN, -1) }, INT32_MIN, -1, 2147483648.0);
    // The note with denominator 0 comes first and is passed over, and the later 3/4 note is used.
    foundRow(
        "zero denominator then a usable note", { a, withParallax(withParallax(b, 3, 4), 5, 0) }, 3, 4, 0.75);
    const QByteArray strayFirst =
        withSegmentAfterSoi(b, exifWithFujiParallax(-5, 2, Endian::Little, FujiEntries::StrayTagBytesFirst));
    const QByteArray strayExif = exifWithFujiParallax(-5, 2, Endian::Little, FujiEntries::StrayTagBytesFirst);
    // A note with stray tag bytes first is not taken, but the search goes on to the 3/4 note
    // behind it.
    foundRow("stray tag bytes then a further note",
        { a, withSegmentAfterSoi(withParallax(b, 3, 4), strayExif) }, 3, 4, 0.75);
    // An entry of type 0A whose value offset lies behind it holds the search
    // until the position limit; a later note is found after that.
    const QByteArray heldEntry = bytesOf({ 0x7C, 0x92 }) + QByteArray("FUJIFILM!")
        + bytesOf({ 0x11, 0xB2, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00 });
    const QByteArray filler(40000, '\0');
    const QByteArray afterLimit = withSegmentAfterSoi(
        withParallax(b, 3, 4), appSegment(0xE1, heldEntry + filler) + appSegment(0xEB, filler));
    foundRow("search starts again after the position limit", { a, afterLimit }, 3, 4, 0.75);
    // Notes in the first or the third image are not taken.
    row("parallax in the first image", buildMpo({ withParallax(a, -5, 2), b }),
        sizesOf({ withParallax(a, -5, 2), b }));
    row("parallax in the third image", buildMpo({ a, b, withParallax(c, -5, 2) }),
        sizesOf({ a, b, withParallax(c, -5, 2) }));
    const QByteArray bigEndian = withSegmentAfterSoi(b, exifWithFujiParallax(-5, 2, Endian::Big));
    row("big-endian EXIF", buildMpo({ a, bigEndian }), sizesOf({ a, bigEndian }));
    row("zero denominator", buildMpo({ a, withParallax(b, 5, 0) }), sizesOf({ a, withParallax(b, 5, 0) }));
    row("zero over zero", buildMpo({ a, withParallax(b, 0, 0) }), sizesOf({ a, withParallax(b, 0, 0) }));
    row("stray tag bytes before the entry", buildMpo({ a, strayFirst }), sizesOf({ a, strayFirst }));
    QByteArray otherTag = exifWithFujiParallax(-5, 2);
    // Swaps the little-endian tag bytes 7C 92 for 86 92, so the same note under that tag is not
    // taken.
    otherTag.replace(QByteArray("\x7C\x92", 2), QByteArray("\x86\x92", 2)); // UserComment
    const QByteArray underOtherTag = withSegmentAfterSoi(b, otherTag);
    row("Fujifilm note under another tag", buildMpo({ a, underOtherTag }), sizesOf({ a, underOtherTag }));
}

void TestSplitter::splitsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, sizes);
    QFETCH(bool, found);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(double, fraction);

    const Split result = split(file);

    // The buffer must hold the file byte for byte, whether or not any image was found.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(result.buffer.bytes.data()),
                 qsizetype(result.buffer.bytes.size())),
        file);
    QCOMPARE(result.meta.image_count, uint32_t(sizes.size()));
    QCOMPARE(QList<int>(result.meta.image_sizes.begin(), result.meta.image_sizes.end()), sizes);
    // When any image is found, the sizes together cover every byte of the file, including bytes
    // before the first start.
    if (!sizes.isEmpty())
        QCOMPARE(std::accumulate(sizes.begin(), sizes.end(), qsizetype(0)), file.size());
    QCOMPARE(result.found, found);
    QCOMPARE(result.meta.parallax_numerator, numerator);
    QCOMPARE(result.meta.parallax_denominator, denominator);
    QCOMPARE(result.meta.parallax_fraction, fraction);
}

void TestSplitter::byteLimitRefusesLongerFile_data()
{
    QTest::addColumn<int>("extraBytes");
    QTest::addColumn<bool>("kept");
    QTest::newRow("file as long as the limit") << 0 << true;
    QTest::newRow("file one byte longer") << 1 << false;
}

void TestSplitter::byteLimitRefusesLongerFile()
{
    QFETCH(int, extraBytes);
    QFETCH(bool, kept);
    const QByteArray b = jpegBytes(40, 30, cv::Scalar(40, 40, 200));
    const QByteArray file =
        buildMpo({ jpegBytes(32, 24), withSegmentAfterSoi(b, exifWithFujiParallax(3, 4)) });

    // The limit is either the file's length or one byte less, so that the last byte goes over it.
    const Split result = split(file, uint32_t(file.size() - extraBytes));

    QCOMPARE(result.allTaken, kept);
    // On refusal the buffer is emptied, count and sizes are cleared, and numerator and denominator
    // return to 1 and 1 although the file holds a 3/4 note.
    QCOMPARE(result.buffer.bytes.size(), kept ? size_t(file.size()) : 0u);
    QCOMPARE(result.meta.image_count, kept ? 2u : 0u);
    QCOMPARE(result.meta.image_sizes.size(), kept ? 2u : 0u);
    QCOMPARE(result.found, kept);
    QCOMPARE(result.meta.parallax_numerator, kept ? 3 : 1);
    QCOMPARE(result.meta.parallax_denominator, kept ? 4 : 1);
    // A refused file also frees the buffer's memory, leaving a capacity of 0.
    if (!kept)
        QCOMPARE(result.buffer.bytes.capacity(), 0u);
}

QTEST_GUILESS_MAIN(TestSplitter)
#include "tst_splitter.moc"
