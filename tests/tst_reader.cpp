/*
 * Tests Kel_Read_Thread, a thread that prepare() first gives a path, a RawFileBuffer, an MpoMeta
 * and a slot, and that then, once started, reads the file into them. Each case writes its file
 * into a shared temporary folder or takes a sample, calls prepare(), starts the thread through
 * startAndWait() and checks the bytes, the picture information, readPath() and parallaxFound().
 * With FormatMpo the images' lengths are recorded; with other codes the file is read whole and the
 * picture information is left alone. An MpoMeta filled with stale values shows which fields a run
 * wrote. Further cases cover failed prepares, files changed between prepare() and the run, the
 * size limit and interruption.
 */
#include "mpo_fixture.h"
#include "reading/kel_read_thread.h"
#include "reading/mpo_splitter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace fixture;

// Takes the reader's end signal in this thread, queued, as the window's slot does.
class FinishedRelay : public QObject
{
    Q_OBJECT

signals:
    void finished(unsigned int slot);
};

namespace {
// An image_count still equal to this shows the run did not touch the picture information.
constexpr uint32_t StaleCount = 9;

// Copies the buffer's bytes so QCOMPARE can set them against the file's contents.
QByteArray bytesOf(const RawFileBuffer &buffer)
{
    return QByteArray(reinterpret_cast<const char *>(buffer.bytes.data()), qsizetype(buffer.bytes.size()));
}

// Fills the fields a read may set with values the test files do not carry, so the checks can tell
// written fields from untouched ones.
MpoMeta staleMeta()
{
    MpoMeta meta;
    meta.image_count = StaleCount;
    meta.image_sizes = { 42 };
    meta.parallax_numerator = 99;
    meta.parallax_denominator = 98;
    meta.parallax_fraction = 7.5;
    return meta;
}

// Builds a two-picture MPO whose second picture carries the parallax as numerator over
// denominator; with -5 and 2 the expected fraction is -2.5.
QByteArray mpoWithParallax(int32_t numerator, int32_t denominator)
{
    return buildMpo({ jpegBytes(32, 24, cv::Scalar(200, 40, 40)),
        withSegmentAfterSoi(jpegBytes(40, 30), exifWithFujiParallax(numerator, denominator)) });
}

struct RunResult
{
    bool finished = false; // exactly one end signal, and the thread has ended
    // The slot carried by the first end signal.
    unsigned int slot = 0;
};

// Starts the reader as the open request does and waits for its end.
RunResult startAndWait(Kel_Read_Thread &reader)
{
    // The relay lives in this thread, so the signal from the reader's thread is queued and arrives
    // only while this thread handles events.
    FinishedRelay relay;
    QObject::connect(&reader, &Kel_Read_Thread::preloadFinished, &relay, &FinishedRelay::finished);
    QSignalSpy spy(&relay, &FinishedRelay::finished);
    // start() does nothing on a thread that still runs, so an earlier run is waited for first.
    if (reader.isRunning())
        reader.wait();
    reader.start(QThread::InheritPriority);
    RunResult result;
    // spy.wait() runs the event loop until the queued signal is delivered; the thread's end is
    // awaited separately, since the signal alone does not mean the thread has ended.
    if (!spy.wait(5000) || !reader.wait(QDeadlineTimer(5000)))
        return result;
    // Delivers any signal still queued, so a second emission would make the count 2 and the run
    // count as not finished.
    QCoreApplication::sendPostedEvents(&relay);
    result.finished = spy.size() == 1;
    // spy.wait() succeeded, so at least one emission is recorded here.
    result.slot = spy.at(0).at(0).toUInt();
    return result;
}

// A successful read of an MPO with a parallax, so that parallaxFound is set.
bool readParallaxFile(Kel_Read_Thread &reader, const QString &path, RawFileBuffer &buffer, MpoMeta &meta)
{
    // The thread is started only if prepare() succeeds, and parallaxFound() is asked only after
    // the run has ended.
    return reader.prepare(path, &buffer, &meta, 0) == PrepareOk && startAndWait(reader).finished
        && reader.parallaxFound();
}
} // namespace

class TestReader : public QObject
{
    Q_OBJECT

private slots:
    void readsFile_data();
    void readsFile();
    void missingPathKeepsPreviousTargets();
    void badFormatSetsTargetsAndKeepsParallaxFlag();
    void fileGoneBeforeRunReadsNothing_data();
    void fileGoneBeforeRunReadsNothing();
    void pathOutsideLatin1Opens_data();
    void pathOutsideLatin1Opens();
    void folderCannotBeOpened();
    void fileOverTheLimitIsNotRead_data();
    void fileOverTheLimitIsNotRead();
    void fileGrownOverTheLimitBeforeRunReadsNothing();
    void stopEndsReadUnderWay_data();
    void stopEndsReadUnderWay();
    void secondRunReadsTheNextFile();

private:
    // One folder for all cases; each case writes its files under names of its own.
    QTemporaryDir dir;
};

void TestReader::readsFile_data()
{
    QTest::addColumn<QString>("sample"); // a file of the samples folder, or empty for "file"
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("format");
    QTest::addColumn<unsigned int>("slot");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("sizes"); // format 3 only
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("fraction");

    const QByteArray jps = jpegBytes(64, 32);
    const QByteArray mpo = mpoWithParallax(-5, 2);
    const QList<int> none;
    // FormatJps reads the file whole: length is the file's size, no parallax is found and the
    // stale fraction 7.5 stays.
    QTest::newRow("JPS read whole") << QString() << jps << FormatJps << 0u << int(jps.size()) << none << false
                                    << 7.5;
    // A code of 1 given an MPO with a parallax still reads the file whole and leaves the parallax
    // unfound.
    QTest::newRow("format 1 read whole")
        << QString() << mpo << 1 << 0u << int(mpo.size()) << none << false << 7.5;
    QTest::newRow("empty JPS") << QString() << QByteArray() << FormatJps << 0u << 0 << none << false << 7.5;
    // An empty file read as MPO records no images, so image_count becomes 0 instead of StaleCount.
    QTest::newRow("empty MPO") << QString() << QByteArray() << FormatMpo << 0u << 0 << none << false << 7.5;
    // The sizes are the lengths of the two pictures as built, and the fraction is -5 / 2 = -2.5.
    QTest::newRow("MPO with parallax, slot 1")
        << QString() << mpo << FormatMpo << 1u << int(mpo.size())
        << QList<int> { int(jpegBytes(32, 24, cv::Scalar(200, 40, 40)).size()),
               int(withSegmentAfterSoi(jpegBytes(40, 30), exifWithFujiParallax(-5, 2)).size()) }
        << true << -2.5;
    // For the samples, the expected lengths are the first picture's length and the rest of the
    // file.
    QTest::newRow("sugarshack.mpo") << "sugarshack.mpo" << QByteArray() << FormatMpo << 0u << 120198
                                    << QList<int> { 60008, 120198 - 60008 } << false << 7.5;
    QTest::newRow("frozenpond.mpo") << "frozenpond.mpo" << QByteArray() << FormatMpo << 0u << 166209
                                    << QList<int> { 82452, 166209 - 82452 } << false << 7.5;
    QTest::newRow("mario.jps") << "mario.jps" << QByteArray() << FormatJps << 0u << 546415 << none << false
                               << 7.5;
}

void TestReader::readsFile()
{
    QFETCH(QString, sample);
    QFETCH(QByteArray, file);
    QFETCH(int, format);
    QFETCH(unsigned int, slot);
    QFETCH(int, length);
    QFETCH(QList<int>, sizes);
    QFETCH(bool, found);
    QFETCH(double, fraction);
    // Every written file gets a .mpo name, so only the buffer's format_code tells the reader how
    // to read it.
    const QString path = sample.isEmpty()
        ? writeFile(dir, QTest::currentDataTag() + QStringLiteral(".mpo"), file)
        : samplePath(sample);
    QVERIFY(!path.isEmpty());
    BIX_VERIFY_READABLE(path);
    RawFileBuffer buffer;
    buffer.format_code = format;
    MpoMeta meta = staleMeta();
    Kel_Read_Thread reader;

    QCOMPARE(reader.prepare(path, &buffer, &meta, slot), PrepareOk);
    const RunResult run = startAndWait(reader);

    QVERIFY(run.finished);
    QCOMPARE(run.slot, slot);
    QCOMPARE(reader.readPath(), path);
    QCOMPARE(int(buffer.bytes.size()), length);
    // Comparing with the file on disk shows the buffer holds exactly its bytes, in order.
    QCOMPARE(bytesOf(buffer), fileBytes(path));
    QCOMPARE(reader.parallaxFound(), found);
    QCOMPARE(meta.parallax_fraction, fraction);
    if (format == FormatMpo) {
        QCOMPARE(meta.image_count, uint32_t(sizes.size()));
        QCOMPARE(QList<int>(meta.image_sizes.begin(), meta.image_sizes.end()), sizes);
    } else {
        QCOMPARE(meta.image_count, StaleCount); // read whole: the picture information is not touched
    }
}

void TestReader::missingPathKeepsPreviousTargets()
{
    RawFileBuffer first;
    first.format_code = FormatMpo;
    MpoMeta firstMeta = staleMeta();
    Kel_Read_Thread reader;
    QVERIFY(readParallaxFile(
        reader, writeFile(dir, "missing-first.mpo", mpoWithParallax(3, 4)), first, firstMeta));

    RawFileBuffer second;
    second.format_code = FormatJps;
    MpoMeta secondMeta = staleMeta();
    const QString later = QDir(dir.path()).filePath("missing-later.jps");
    // A failed prepare() still records the new path and slot, but the targets stay those of the
    // earlier call and the parallax flag is not cleared.
    QCOMPARE(reader.prepare(later, &second, &secondMeta, 1), PrepareCannotOpen);
    QCOMPARE(reader.readPath(), later);
    QVERIFY(reader.parallaxFound());

    // The file appears; a run started anyway reads it into the first targets
    // and signals the new slot.
    const QByteArray laterBytes = jpegBytes(16, 8);
    QCOMPARE(writeFile(dir, "missing-later.jps", laterBytes), later);
    // first still holds the earlier file's bytes, so it is emptied and given the JPS code before
    // the run reads into it.
    first.reset();
    first.format_code = FormatJps;
    const RunResult run = startAndWait(reader);
    QVERIFY(run.finished);
    QCOMPARE(run.slot, 1u);
    QCOMPARE(bytesOf(first), laterBytes);
    QVERIFY(second.bytes.empty());
    QCOMPARE(secondMeta.image_count, StaleCount);
}

void TestReader::badFormatSetsTargetsAndKeepsParallaxFlag()
{
    RawFileBuffer first;
    first.format_code = FormatMpo;
    MpoMeta firstMeta = staleMeta();
    Kel_Read_Thread reader;
    QVERIFY(readParallaxFile(
        reader, writeFile(dir, "format-first.mpo", mpoWithParallax(3, 4)), first, firstMeta));

    RawFileBuffer second;
    MpoMeta secondMeta = staleMeta();
    const QByteArray secondFile = buildMpo({ jpegBytes(8, 8), jpegBytes(8, 8) });
    const QString path = writeFile(dir, "format-second.mpo", secondFile);
    // second's format_code is left at FormatUnknown, which prepare() rejects.
    QCOMPARE(reader.prepare(path, &second, &secondMeta, 0), PrepareBadFormat);
    QCOMPARE(reader.readPath(), path);
    QVERIFY(reader.parallaxFound());

    // The targets are already the second records: a run started anyway after
    // the code has been set fills them.
    second.format_code = FormatMpo;
    QVERIFY(startAndWait(reader).finished);
    QCOMPARE(bytesOf(second), secondFile);
    QCOMPARE(secondMeta.image_count, 2u);
    // The first meta keeps the two images and numerator of its own read, so the later run wrote
    // only to second.
    QCOMPARE(firstMeta.image_count, 2u);
    QCOMPARE(firstMeta.parallax_numerator, 3);
}

void TestReader::fileGoneBeforeRunReadsNothing_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("MPO") << FormatMpo;
    QTest::newRow("JPS") << FormatJps;
}

void TestReader::fileGoneBeforeRunReadsNothing()
{
    QFETCH(int, format);
    // The name carries the format code, so the two rows write different files.
    const QString path = writeFile(dir, QStringLiteral("gone-%1.mpo").arg(format), mpoWithParallax(3, 4));
    RawFileBuffer buffer;
    buffer.format_code = format;
    MpoMeta meta = staleMeta();
    Kel_Read_Thread reader;
    QCOMPARE(reader.prepare(path, &buffer, &meta, 0), PrepareOk);
    // Removing the file after a successful prepare() shows that the run opens the file again
    // itself.
    QVERIFY(QFile::remove(path));

    const RunResult run = startAndWait(reader);

    QVERIFY(run.finished);
    // The end signal is still sent, with the slot given to prepare(), when nothing could be read.
    QCOMPARE(run.slot, 0u);
    QVERIFY(buffer.bytes.empty());
    // The flag set by the parallax in the file is cleared, since the run read nothing.
    QVERIFY(!reader.parallaxFound());
    // An MPO that could not be read records no image, so that nothing is cut
    // by the lengths of an earlier file.
    QCOMPARE(meta.image_count, format == FormatMpo ? 0u : StaleCount);
    QCOMPARE(meta.image_sizes.empty(), format == FormatMpo);
}

void TestReader::pathOutsideLatin1Opens_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("Latin-1 letter") << QStringLiteral("München");
    QTest::newRow("letters outside Latin-1") << QStringLiteral("写真 Ελλάδα");
}

void TestReader::pathOutsideLatin1Opens()
{
    QFETCH(QString, folder);
    const QByteArray file = mpoWithParallax(-5, 2);
    // The letters sit in a folder of the path, which prepare() and the run must both open.
    const QString path = writeFile(dir, folder + QStringLiteral("/bild.mpo"), file);
    QVERIFY(!path.isEmpty());
    RawFileBuffer buffer;
    buffer.format_code = FormatMpo;
    MpoMeta meta = staleMeta();
    Kel_Read_Thread reader;

    QCOMPARE(reader.prepare(path, &buffer, &meta, 0), PrepareOk);
    QVERIFY(startAndWait(reader).finished);

    QCOMPARE(bytesOf(buffer), file);
    QCOMPARE(meta.image_count, 2u);
    // A found parallax shows the second picture was reached through the path with these letters.
    QVERIFY(reader.parallaxFound());
}

void TestReader::folderCannotBeOpened()
{
    // Only regular files are read: a folder cannot be, and opening a pipe
    // would wait for a writer that never comes.
    QVERIFY(QDir(dir.path()).mkpath("folder.mpo"));
    const QString pipe = QDir(dir.path()).filePath("pipe.mpo");
    // mkfifo makes a named pipe; 0600 lets only the owner read and write it.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    RawFileBuffer buffer;
    buffer.format_code = FormatMpo;
    MpoMeta meta;
    Kel_Read_Thread reader;
    QCOMPARE(reader.prepare(QDir(dir.path()).filePath("folder.mpo"), &buffer, &meta, 0), PrepareCannotOpen);
    QCOMPARE(reader.prepare(pipe, &buffer, &meta, 0), PrepareCannotOpen);
    // /dev/zero is a character device with no end, and it is refused like the folder and the pipe.
    QCOMPARE(reader.prepare("/dev/zero", &buffer, &meta, 0), PrepareCannotOpen);
}

// Files of gigabytes, made sparse: they take no room on the disk.
void TestReader::fileOverTheLimitIsNotRead_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("result");
    // A file of exactly MaxFileBytes is accepted and one byte more is refused, so the limit is
    // inclusive.
    QTest::newRow("at the limit") << qint64(MaxFileBytes) << PrepareOk;
    QTest::newRow("a byte over the limit") << qint64(MaxFileBytes) + 1 << PrepareCannotOpen;
    // 3 << 30 bytes is 3 GiB.
    QTest::newRow("3 GiB") << (qint64(3) << 30) << PrepareCannotOpen;
}

void TestReader::fileOverTheLimitIsNotRead()
{
    QFETCH(qint64, size);
    QFETCH(int, result);
    const QString path =
        writeSparseFile(dir, QStringLiteral("long-%1.mpo").arg(size), mpoWithParallax(3, 4), size);
    QVERIFY(!path.isEmpty());
    RawFileBuffer buffer;
    buffer.format_code = FormatMpo;
    MpoMeta meta;
    Kel_Read_Thread reader;
    // Only prepare() is checked; no run is started, so none of these files is read.
    QCOMPARE(reader.prepare(path, &buffer, &meta, 0), result);
    // Removed at once so the large files do not stay in the shared folder for later cases.
    QVERIFY(QFile::remove(path));
}

void TestReader::fileGrownOverTheLimitBeforeRunReadsNothing()
{
    // Opened again by the run, the file is judged by its size then: nothing
    // is read, and the run ends at once.
    const QString path = writeFile(dir, "grown.mpo", mpoWithParallax(3, 4));
    RawFileBuffer buffer;
    buffer.format_code = FormatMpo;
    MpoMeta meta = staleMeta();
    Kel_Read_Thread reader;
    QCOMPARE(reader.prepare(path, &buffer, &meta, 0), PrepareOk);
    // The file is extended to 3 GiB after prepare() has accepted it at its first size.
    QVERIFY(QFile::resize(path, qint64(3) << 30));

    QVERIFY(startAndWait(reader).finished);
    QVERIFY(buffer.bytes.empty());
    // image_count drops from StaleCount to 0, as for a file that could not be read.
    QCOMPARE(meta.image_count, 0u);
    QVERIFY(!reader.parallaxFound());
    QVERIFY(QFile::remove(path));
}

void TestReader::stopEndsReadUnderWay_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("MPO") << FormatMpo;
    QTest::newRow("JPS") << FormatJps;
}

// The window asks a read under way to stop when it goes: the read of a file
// of 1.5 GiB ends within a moment, keeps nothing and still ends with its
// signal.
void TestReader::stopEndsReadUnderWay()
{
    QFETCH(int, format);
    // 3 << 29 bytes is 1.5 GiB, so the read should still be under way when the stop is asked for.
    const QString path = writeSparseFile(
        dir, QStringLiteral("stop-%1.mpo").arg(format), mpoWithParallax(3, 4), qint64(3) << 29);
    QVERIFY(!path.isEmpty());
    RawFileBuffer buffer;
    buffer.format_code = format;
    MpoMeta meta = staleMeta();
    Kel_Read_Thread reader;
    FinishedRelay relay;
    connect(&reader, &Kel_Read_Thread::preloadFinished, &relay, &FinishedRelay::finished);
    QSignalSpy spy(&relay, &FinishedRelay::finished);
    QCOMPARE(reader.prepare(path, &buffer, &meta, 0), PrepareOk);
    reader.start(QThread::InheritPriority);
    // Lets the read get under way; the next check fails the case if the file was read before the
    // stop.
    QTest::qWait(300);
    QVERIFY2(reader.isRunning(), "the read ended before it was asked to stop");

    QElapsedTimer stopping;
    stopping.start();
    reader.requestInterruption();
    QVERIFY2(reader.wait(QDeadlineTimer(5000)), "the read did not stop within 5 s");
    qInfo("the read stopped %lld ms after it was asked to", stopping.elapsed());
    // The thread has ended, but its queued end signal is delivered only now, when this thread
    // handles its events.
    QCoreApplication::sendPostedEvents(&relay);
    QCOMPARE(spy.size(), 1);
    QVERIFY(buffer.bytes.empty());
    // Capacity 0 shows the bytes read so far were freed, not only cleared.
    QCOMPARE(buffer.bytes.capacity(), size_t(0));
    // Only MPO runs are checked for picture information, as in fileGoneBeforeRunReadsNothing,
    // where a JPS run leaves it alone.
    if (format == FormatMpo) {
        QCOMPARE(meta.image_count, 0u);
        QVERIFY(meta.image_sizes.empty());
        QVERIFY(!reader.parallaxFound());
    }
    QVERIFY(QFile::remove(path));
}

void TestReader::secondRunReadsTheNextFile()
{
    const QString firstPath = writeFile(dir, "next-first.mpo", mpoWithParallax(3, 4));
    const QByteArray secondFile = jpegBytes(48, 16);
    const QString secondPath = writeFile(dir, "next-second.jps", secondFile);
    RawFileBuffer buffer;
    MpoMeta meta = staleMeta();
    Kel_Read_Thread reader;
    buffer.format_code = FormatMpo;
    QVERIFY(readParallaxFile(reader, firstPath, buffer, meta));

    // The same thread once more, for another file (the window's open request
    // waits for the thread's end before it starts it again).
    buffer.reset();
    buffer.format_code = FormatJps;
    QCOMPARE(reader.prepare(secondPath, &buffer, &meta, 0), PrepareOk);
    QVERIFY(startAndWait(reader).finished);

    QCOMPARE(reader.readPath(), secondPath);
    QCOMPARE(bytesOf(buffer), secondFile);
    // The flag from the first file is cleared by the second run, which finds no parallax in the
    // JPS.
    QVERIFY(!reader.parallaxFound());
}

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
