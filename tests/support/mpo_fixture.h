#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <opencv2/core.hpp>

#include <cstdint>

class QTemporaryDir;

// Builds stereo files in memory for the tests: JPEG images from the image
// library, EXIF segments with a Fujifilm parallax or a thumbnail, MPO files as
// images one after another, and files in a temporary folder.
namespace fixture {

enum class Endian { Little, Big };

// Entries of the Fujifilm maker note's directory.
enum class FujiEntries {
    ParallaxOnly, // the parallax entry 0xB211 alone
    StrayTagBytesFirst // an entry whose value holds the bytes 11 B2 00 00 comes before it
};

// A baseline JPEG of width x height filled with one BGR colour, as
// cv::imencode writes it: it starts FF D8 FF E0 (JFIF APP0).
QByteArray jpegBytes(
    int width, int height, const cv::Scalar &colour = cv::Scalar(40, 120, 200), int quality = 90);

// image (CV_8UC3, BGR) as a baseline JPEG, as cv::imencode writes it.
QByteArray jpegBytes(const cv::Mat &image, int quality = 90);

// jpeg without its leading APP0 segment: it starts FF D8 FF DB.
QByteArray withoutApp0(const QByteArray &jpeg);

// jpeg with zero bytes appended up to length bytes (decoders ignore bytes
// after the end marker); unchanged when it is already that long.
QByteArray paddedTo(const QByteArray &jpeg, int length);

// An application segment: FF marker, the big-endian length, payload.
QByteArray appSegment(uint8_t marker, const QByteArray &payload);

// An APP1 EXIF segment ("Exif\0\0", TIFF header "II*\0" or "MM\0*", IFD0 with
// the Exif IFD pointer 0x8769) whose Exif IFD holds a MakerNote (0x927C,
// UNDEFINED) that starts "FUJIFILM" and whose directory holds the parallax
// entry 0xB211 (signed rational numerator/denominator); offsets in the note
// count from its first byte. Big-endian writes every number of the segment,
// the note's included, in big-endian order.
QByteArray exifWithFujiParallax(int32_t numerator, int32_t denominator, Endian endian = Endian::Little,
    FujiEntries entries = FujiEntries::ParallaxOnly);

// An APP1 EXIF segment whose IFD1 holds thumbnail as its JPEG thumbnail
// (0x0201, 0x0202).
QByteArray exifWithThumbnail(const QByteArray &thumbnail);

// jpeg with segment inserted right after its start-of-image marker.
QByteArray withSegmentAfterSoi(const QByteArray &jpeg, const QByteArray &segment);

// The images one after another, as an MPO holds them.
QByteArray buildMpo(const QList<QByteArray> &images);

// A two-image MPO of width x height eyes, the left one pure red and the right one pure blue, so
// that a picture on screen tells the eyes apart; `rightSegment` (an EXIF segment, for example)
// follows the right eye's start-of-image marker when it is given.
QByteArray redBlueMpo(int width, int height, const QByteArray &rightSegment = {});

// Writes bytes to relativePath inside dir, making its folders; returns the
// full path, or an empty string when the file cannot be written.
QString writeFile(const QTemporaryDir &dir, const QString &relativePath, const QByteArray &bytes);

// Like writeFile, then the file grows to size bytes of zeros after bytes without
// their being written: a file of gigabytes costs no disk space on a file
// system that keeps sparse files (as ext4, tmpfs and overlay do).
QString writeSparseFile(
    const QTemporaryDir &dir, const QString &relativePath, const QByteArray &bytes, qint64 size);

// Path of a real camera file of the repository's test data (tests/data).
QString samplePath(const QString &name);

// The bytes of that camera file, empty when it cannot be read.
QByteArray sampleBytes(const QString &name);

// Empty when path names a file that this process can open for reading; else
// the path and the reason, as a test's failure message (BIX_VERIFY_READABLE).
QString readProblem(const QString &path);

// The bytes of a file, empty when it cannot be read.
QByteArray fileBytes(const QString &path);

} // namespace fixture

// Fails the running test at once, naming the path and the reason, when path is
// no file that this process can read: a test file that is missing shows as
// itself, not as a later mismatch or a box that waits.
#define BIX_VERIFY_READABLE(path)                                                                            \
    do {                                                                                                     \
        const QString problem_ = fixture::readProblem(path);                                                 \
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));                                                  \
    } while (false)
