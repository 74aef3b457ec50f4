/*
 * Two data-driven tests run on the fuzz target's code without a window. openPathHolds gets one row
 * for each file in the fuzz-regressions folder, sorted by name and skipping README.md, plus three
 * camera samples; it hands each file's bytes to checkOpenPath, whose non-null return is the
 * failure text. hugeDeclaredFramesAreNotDecoded takes three crafted MPOs that declare a huge
 * image. It splits each at its second JPEG start, passes the parts to decodeMpoImages, and expects
 * two results: one left empty and the other a small decoded image.
 */
#include "../fuzz/open_path_check.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Replays through the fuzz target's check every input that once made it fail,
// and the camera samples, so that a fault found by fuzzing stays fixed in the
// normal and the sanitizer builds.
class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private slots:
    // A failing QVERIFY here ends the data function, so a missing folder is reported and no rows
    // run.
    void openPathHolds_data()
    {
        QTest::addColumn<QString>("path");
        const QString regressions = QFINDTESTDATA("fuzz-regressions");
        QVERIFY2(!regressions.isEmpty(), "tests/fuzz-regressions is missing");
        const QFileInfoList inputs = QDir(regressions).entryInfoList(QDir::Files, QDir::Name);
        int count = 0;
        for (const QFileInfo &input : inputs) {
            if (input.fileName() == QLatin1String("README.md"))
                continue;
            QTest::newRow(qPrintable(input.fileName())) << input.filePath();
            ++count;
        }
        // Without this, an empty folder would leave only the three sample rows, and the test would
        // still pass.
        QVERIFY(count > 0);
        for (const char *sample : { "sugarshack.mpo", "frozenpond.mpo", "mario.jps" })
            QTest::newRow(sample) << QDir(QStringLiteral(BIX_SAMPLES_DIR)).filePath(QLatin1String(sample));
    }

    void openPathHolds()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = file.readAll();
        // The check returns null when every check on the input held, and otherwise a message that
        // becomes the failure text below.
        const char *broken = openpath::checkOpenPath(
            reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        QVERIFY2(!broken, broken);
    }

    void hugeDeclaredFramesAreNotDecoded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("undecoded"); // index of the image left empty
        QTest::newRow("second image 30000 x 30000") << "huge-frame-30000x30000.mpo" << 1;
        QTest::newRow("first image 12000 x 10000") << "huge-frame-12000x10000-first.mpo" << 0;
        QTest::newRow("after a segment length of 0") << "huge-frame-after-zero-segment-length.mpo" << 1;
    }

    void hugeDeclaredFramesAreNotDecoded()
    {
        QFETCH(QString, name);
        QFETCH(int, undecoded);
        QFile file(QFINDTESTDATA("fuzz-regressions/" + name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray read = file.readAll();
        const std::vector<uint8_t> bytes(read.begin(), read.end());
        // The search starts at offset 1 so that it passes over the first image's start of image
        // and APP0 markers and finds the second image's. The pair below is that image's offset and
        // length: a 5000-byte file whose second image starts at 1200 gives {1200, 3800}.
        const size_t second = size_t(read.indexOf("\xff\xd8\xff\xe0", 1));
        const std::vector<cv::Mat> images =
            reading::decodeMpoImages(bytes, { int32_t(second), int32_t(bytes.size() - second) });
        QCOMPARE(images.size(), size_t(2));
        QVERIFY(images[size_t(undecoded)].empty());
        // In each of the three files the image that is decoded is 32 x 24.
        QCOMPARE(images[size_t(1 - undecoded)].size(), cv::Size(32, 24));
    }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzz_regressions.moc"
