// Writes the starting inputs of the fuzz target into the folder given as the
// only argument: small MPO and JPS files as the tests build them, with a
// Fujifilm parallax, a thumbnail, several images, and the hostile variants.
// Small on purpose: the fuzzer mutates them many thousand times a minute.

#include "bad_files.h"
#include "mpo_fixture.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {
bool write(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    using namespace fixture;
    const QByteArray a = jpegBytes(32, 24, cv::Scalar(200, 40, 40));
    const QByteArray b = jpegBytes(32, 24, cv::Scalar(40, 200, 40));
    const QByteArray c = jpegBytes(16, 8, cv::Scalar(40, 40, 200));
    const auto parallax = [](const QByteArray &jpeg, int32_t numerator, int32_t denominator,
                              Endian endian = Endian::Little,
                              FujiEntries entries = FujiEntries::ParallaxOnly) {
        return withSegmentAfterSoi(jpeg, exifWithFujiParallax(numerator, denominator, endian, entries));
    };

    const QList<QPair<QString, QByteArray>> seeds {
        { "pair.mpo", buildMpo({ a, b }) },
        { "parallax.mpo", buildMpo({ a, parallax(b, -5, 2) }) },
        { "parallax-zero-denominator.mpo", buildMpo({ a, parallax(b, 5, 0) }) },
        { "parallax-stray-tag.mpo",
            buildMpo({ a, parallax(b, 3, 4, Endian::Little, FujiEntries::StrayTagBytesFirst) }) },
        { "parallax-big-endian.mpo", buildMpo({ a, parallax(b, 3, 4, Endian::Big) }) },
        { "three.mpo", buildMpo({ a, parallax(b, 1, 3), c }) },
        { "thumbnail.mpo", buildMpo({ withSegmentAfterSoi(a, exifWithThumbnail(c)), b }) },
        { "no-app0.mpo", buildMpo({ a, withoutApp0(b) }) },
        { "single.mpo", a },
        { "pair.jps", jpegBytes(48, 16) },
        { "progressive.jps", badfile::progressiveWithScans(48, 16, 0) },
        { "progressive-pair.mpo",
            buildMpo(
                { badfile::progressiveWithScans(32, 24, 0), badfile::progressiveWithScans(32, 24, 20) }) },
        { "declared-huge.mpo", buildMpo({ a, badfile::withDeclaredSize(b, 65000, 65000) }) },
        { "random.mpo", badfile::randomBytes(256, 7) },
    };
    for (const auto &seed : seeds) {
        if (!write(folder, seed.first, seed.second)) {
            std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(folder.filePath(seed.first)));
            return 1;
        }
    }
    return 0;
}
