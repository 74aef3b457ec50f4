/*
 * Builds the byte-level inputs of the viewer tests: JPEGs encoded by OpenCV, JPEGs with a segment
 * inserted after SOI or their leading APP0 removed, Exif APP1 segments holding a Fujifilm
 * maker-note parallax or a thumbnail, and MPO files made by joining JPEGs. TiffBytes writes each
 * number of a TIFF structure in the chosen byte order, and the Exif builders lay out header,
 * directories and data at offsets that Q_ASSERT checks against the bytes written. The file helpers
 * write under a temporary folder and return an empty path when a step fails.
 */
#include "mpo_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include <vector>

namespace fixture {
namespace {
    // TIFF field types: 4 is LONG, 7 UNDEFINED, 10 SRATIONAL.
    constexpr uint16_t TypeLong = 4;
    constexpr uint16_t TypeUndefined = 7;
    constexpr uint16_t TypeSignedRational = 10;
    constexpr int TiffHeaderLength = 8;
    // Tag 2, type 2, count 4 and value or offset 4 bytes.
    constexpr int EntryLength = 12;

    // Numbers of a TIFF structure in its byte order.
    class TiffBytes
    {
    public:
        explicit TiffBytes(Endian endian)
            : endian(endian)
        {
        }

        // 0x002A gives bytes 2A 00 in little-endian order and 00 2A in big-endian order.
        void u16(uint16_t v)
        {
            const char low = char(v & 0xFF);
            const char high = char(v >> 8);
            data += endian == Endian::Little ? low : high;
            data += endian == Endian::Little ? high : low;
        }
        // Both halves go through u16, so 0x00000008 becomes 08 00 00 00 little-endian and 00 00 00
        // 08 big-endian.
        void u32(uint32_t v)
        {
            if (endian == Endian::Little) {
                u16(uint16_t(v & 0xFFFF));
                u16(uint16_t(v >> 16));
            } else {
                u16(uint16_t(v >> 16));
                u16(uint16_t(v & 0xFFFF));
            }
        }
        void entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
        {
            u16(tag);
            u16(type);
            u32(count);
            u32(value);
        }
        // The byte-order mark, 42, and the offset of IFD0, which here starts right after the
        // 8-byte header.
        void header()
        {
            data += endian == Endian::Little ? QByteArray("II") : QByteArray("MM");
            u16(42);
            u32(TiffHeaderLength);
        }
        int size() const { return int(data.size()); }

        QByteArray data;

    private:
        Endian endian;
    };

    // Length of a directory of n entries with its next-directory offset.
    constexpr int directoryLength(int entries) { return 2 + entries * EntryLength + 4; }

    QByteArray exifSegment(const QByteArray &tiff)
    {
        // The Exif payload opens with six bytes, Exif and two zeros; all TIFF offsets count from
        // the start of the TIFF data after them.
        return appSegment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
    }
} // namespace

QByteArray jpegBytes(int width, int height, const cv::Scalar &colour, int quality)
{
    return jpegBytes(cv::Mat(height, width, CV_8UC3, colour), quality);
}

QByteArray jpegBytes(const cv::Mat &image, int quality)
{
    std::vector<uchar> encoded;
    cv::imencode(".jpg", image, encoded, { cv::IMWRITE_JPEG_QUALITY, quality });
    return QByteArray(reinterpret_cast<const char *>(encoded.data()), qsizetype(encoded.size()));
}

// Only an APP0 directly after SOI is removed; with a length field of 16, bytes 2 to 19 (marker
// plus 16) are dropped.
QByteArray withoutApp0(const QByteArray &jpeg)
{
    if (jpeg.size() < 6 || uint8_t(jpeg[2]) != 0xFF || uint8_t(jpeg[3]) != 0xE0)
        return jpeg;
    const int length = uint8_t(jpeg[4]) << 8 | uint8_t(jpeg[5]);
    return jpeg.left(2) + jpeg.mid(4 + length);
}

QByteArray paddedTo(const QByteArray &jpeg, int length)
{
    // Appends zero bytes; a longer input is returned whole, never cut.
    return jpeg.size() >= length ? jpeg : jpeg + QByteArray(length - jpeg.size(), '\0');
}

QByteArray appSegment(uint8_t marker, const QByteArray &payload)
{
    // The length field counts its own two bytes but not the marker: a 6-byte payload gives 8.
    const int length = int(payload.size()) + 2;
    QByteArray segment;
    segment += char(0xFF);
    segment += char(marker);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    return segment + payload;
}

QByteArray exifWithFujiParallax(int32_t numerator, int32_t denominator, Endian endian, FujiEntries entries)
{
    // The maker note: signature, offset of its directory, the directory, the value.
    const int entryCount = entries == FujiEntries::StrayTagBytesFirst ? 2 : 1;
    // Offsets inside the note count from the note's start: 8 bytes of signature and 4 of this
    // offset put the directory at 12.
    const int noteDirectory = 12;
    TiffBytes note(endian);
    note.data = "FUJIFILM";
    note.u32(noteDirectory);
    note.u16(uint16_t(entryCount));
    if (entries == FujiEntries::StrayTagBytesFirst)
        note.entry(0x1001, TypeLong, 1, 0xB211);
    // With one entry the rational starts at 12 + 2 + 12 + 4 = 30; with the stray entry first, at
    // 42.
    note.entry(0xB211, TypeSignedRational, 1, uint32_t(noteDirectory + directoryLength(entryCount)));
    note.u32(0);
    // The signed numerator and denominator are written as their 32-bit patterns.
    note.u32(uint32_t(numerator));
    note.u32(uint32_t(denominator));

    // TIFF header, IFD0 with the Exif IFD pointer, the Exif IFD with the note.
    const int exifIfd = TiffHeaderLength + directoryLength(1);
    const int noteOffset = exifIfd + directoryLength(1);
    TiffBytes tiff(endian);
    tiff.header();
    tiff.u16(1);
    tiff.entry(0x8769, TypeLong, 1, uint32_t(exifIfd));
    tiff.u32(0);
    tiff.u16(1);
    // The note is an UNDEFINED value whose count is its length in bytes.
    tiff.entry(0x927C, TypeUndefined, uint32_t(note.size()), uint32_t(noteOffset));
    tiff.u32(0);
    Q_ASSERT(tiff.size() == noteOffset);
    return exifSegment(tiff.data + note.data);
}

QByteArray exifWithThumbnail(const QByteArray &thumbnail)
{
    // IFD0 without entries, then IFD1 with the thumbnail's offset and length.
    const int ifd1 = TiffHeaderLength + directoryLength(0);
    const int thumbnailOffset = ifd1 + directoryLength(2);
    TiffBytes tiff(Endian::Little);
    tiff.header();
    tiff.u16(0);
    tiff.u32(uint32_t(ifd1));
    tiff.u16(2);
    // Tags 0x0201 and 0x0202 are the Exif thumbnail's offset and length.
    tiff.entry(0x0201, TypeLong, 1, uint32_t(thumbnailOffset));
    tiff.entry(0x0202, TypeLong, 1, uint32_t(thumbnail.size()));
    tiff.u32(0);
    Q_ASSERT(tiff.size() == thumbnailOffset);
    return exifSegment(tiff.data + thumbnail);
}

QByteArray withSegmentAfterSoi(const QByteArray &jpeg, const QByteArray &segment)
{
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// The images lie back to back in list order, with nothing added between them.
QByteArray buildMpo(const QList<QByteArray> &images)
{
    QByteArray file;
    for (const QByteArray &image : images)
        file += image;
    return file;
}

QByteArray redBlueMpo(int width, int height, const QByteArray &rightSegment)
{
    // cv::Scalar is BGR: the left image is pure red and this right image pure blue.
    const QByteArray right = jpegBytes(width, height, cv::Scalar(255, 0, 0));
    // A non-empty rightSegment goes into the right image only, just after its SOI.
    return buildMpo({ jpegBytes(width, height, cv::Scalar(0, 0, 255)),
        rightSegment.isEmpty() ? right : withSegmentAfterSoi(right, rightSegment) });
}

QString writeFile(const QTemporaryDir &dir, const QString &relativePath, const QByteArray &bytes)
{
    const QString path = QDir(dir.path()).filePath(relativePath);
    // Creates missing parent folders; a short write also counts as failure.
    if (!QFileInfo(path).dir().mkpath(QStringLiteral(".")))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QString writeSparseFile(
    const QTemporaryDir &dir, const QString &relativePath, const QByteArray &head, qint64 size)
{
    const QString path = writeFile(dir, relativePath, head);
    // QFile::resize extends the file to size with zero bytes after head, or cuts it when size is
    // smaller.
    if (path.isEmpty() || !QFile::resize(path, size))
        return QString();
    return path;
}

// BIX_SAMPLES_DIR is a path string defined at build time.
QString samplePath(const QString &name) { return QDir(QStringLiteral(BIX_SAMPLES_DIR)).filePath(name); }

QByteArray sampleBytes(const QString &name) { return fileBytes(samplePath(name)); }

QString readProblem(const QString &path)
{
    const QFileInfo info(path);
    // A folder is reported before any attempt to open the path.
    if (info.isDir())
        return QStringLiteral("cannot read %1: a folder").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return QString();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace fixture
