/*
 * Builds malformed inputs for the reader tests: a JPEG whose frame header claims a size its data
 * lacks, a progressive JPEG padded with repeated scans, cut lengths for truncating a file, and
 * seeded random bytes.
 */
#include "bad_files.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <random>
#include <vector>

namespace badfile {

QByteArray withDeclaredSize(const QByteArray &jpeg, int width, int height)
{
    QByteArray bytes = jpeg;
    // Walks marker segments from just after SOI; each length field counts its own two bytes but
    // not the marker, hence the 2 + in the step.
    int at = 2;
    while (at + 9 <= bytes.size() && uint8_t(bytes[at]) == 0xFF) {
        const uint8_t marker = uint8_t(bytes[at + 1]);
        // 0xC4, 0xC8 and 0xCC lie in the range but are not frame headers; in a frame header the
        // big-endian height sits at marker + 5 and the width at marker + 7.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            bytes[at + 5] = char(height >> 8);
            bytes[at + 6] = char(height & 0xFF);
            bytes[at + 7] = char(width >> 8);
            bytes[at + 8] = char(width & 0xFF);
            return bytes;
        }
        at += 2 + (uint8_t(bytes[at + 2]) << 8 | uint8_t(bytes[at + 3]));
    }
    return jpeg;
}

QByteArray progressiveWithScans(int width, int height, int scans)
{
    const cv::Mat picture(height, width, CV_8UC3, cv::Scalar(90, 120, 200));
    std::vector<uchar> encoded;
    cv::imencode(".jpg", picture, encoded, { cv::IMWRITE_JPEG_PROGRESSIVE, 1 });
    QByteArray jpeg(reinterpret_cast<const char *>(encoded.data()), int(encoded.size()));
    const QByteArray startOfScan("\xff\xda", 2);
    const int written = int(jpeg.count(startOfScan));
    const int lastScan = int(jpeg.lastIndexOf(startOfScan));
    // Each copy of the last scan, from its SOS marker to just before EOI, is inserted before EOI,
    // adding one whole scan.
    const QByteArray scan = jpeg.mid(lastScan, jpeg.size() - 2 - lastScan); // up to the end marker
    for (int i = written; i < scans; ++i)
        jpeg.insert(jpeg.size() - 2, scan);
    return jpeg;
}

QList<int> cutLengths(int size, int spread)
{
    // For size 40 and spread 8 this gives 0, 1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 35, 39: 100 and
    // 1000 are dropped, and 20 appears once.
    QList<int> lengths { 0, 1, 2, 3, 4, 5, 10, 100, 1000, size / 2, size - 1 };
    for (int i = 1; i < spread; ++i)
        lengths << int(qint64(size) * i / spread);
    lengths.erase(
        std::remove_if(lengths.begin(), lengths.end(), [size](int n) { return n < 0 || n >= size; }),
        lengths.end());
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    return lengths;
}

QByteArray randomBytes(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    QByteArray bytes(count, '\0');
    for (char &b : bytes)
        b = char(generator() & 0xFF);
    return bytes;
}

} // namespace badfile
