/*
 * Each test opens files through the one shared viewer window, starting from a sound 40 x 30
 * red/blue pair, so that there is a known screen to keep. Rows of badFile_data pair bytes with an
 * expected Outcome. badFile writes each row's bytes into the temporary folder, shows the sound
 * picture, opens the row file, and counts it as refused when a ModalCatcher has caught a message.
 * On a refusal, a Screen taken before and after must match field by field; on a showing,
 * checkShown checks the decoded state and drawEveryView redraws it in every view mode. Other tests
 * reach files by folder steps, by a sparse file over the reader's limit, through parallax values
 * and through paths that cannot be read.
 */
#include "bad_files.h"
#include "modal_catcher.h"
#include "mpo_fixture.h"
#include "test_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <opencv2/imgcodecs.hpp>

#include <cmath>

// Broken, truncated, hostile and unreadable files opened through the real
// window, one after a sound picture: each is either shown as a whole or
// refused with its message, while the picture, title and status text of the
// sound file stay.
namespace {
// Either lets badFile accept a refusal and a showing alike; Shown and Refused make it compare the
// caught message with the row's expectation.
enum class Outcome { Either, Shown, Refused };

// What the user sees of the last decoded file.
struct Screen
{
    QString title;
    QString status;
    // The cache key changes whenever the label gets a new pixmap, so an equal key shows that the
    // label kept its picture.
    qint64 pixmapKey = 0;
    // Address of the first source image's pixel buffer, or null when none is held; an equal
    // address after an open means the viewer still holds the same decoded buffer.
    const uchar *leftPixels = nullptr;
    size_t imageCount = 0;

    // Reads everything at one moment, so that a snapshot from before an open and one from after
    // can be compared field by field.
    static Screen of(Bix_Viewer &w, BixViewerProbe &p)
    {
        Screen s;
        s.title = w.windowTitle();
        s.status = p.status_text();
        s.pixmapKey = p.imageLabel()->pixmap().cacheKey();
        s.leftPixels = p.source_images().empty() ? nullptr : p.source_images()[0].data;
        s.imageCount = p.source_images().size();
        return s;
    }
};

// Every view mode once, through the slots that the actions trigger.
void drawEveryView(Bix_Viewer &w)
{
    // Each slot runs by name through the meta-object system, so private slots serve too; the list
    // starts and ends with BixView_00, so the view drawn last is the first one.
    for (const char *slot : { "BixView_00", "BixView_01", "JPG_L_View", "JPG_R_View", "BixView_02",
             "BixView_03", "BixView_04", "JPG_All_View", "BixView_06", "BixView_00" })
        QMetaObject::invokeMethod(&w, slot);
}
} // namespace

class TestBadFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Made in initTestCase and dropped in cleanupTestCase; every test uses this one window and
    // finds whatever the previous test left, which is why several first call showGoodPicture.
    std::unique_ptr<TestWindow> window;
    QString goodPath;

    // QVERIFY returns from the function it stands in, which must return void; inside the lambda a
    // failure is recorded while this function still returns the path, and a caller may then check
    // QTest::currentTestFailed.
    QString writeRowFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = fixture::writeFile(dir, name, bytes);
        [&] { QVERIFY2(!path.isEmpty(), qPrintable(name)); }();
        return path;
    }

    // Opens the sound file and returns the screen it leaves.
    Screen showGoodPicture()
    {
        Bix_Viewer &w = window->window();
        BixViewerProbe &p = window->probe();
        w.openFileFromCommandLine(goodPath);
        // The same lambda pattern; the checks pin the screen down as the 40-column pair written in
        // initTestCase, so that later comparisons start from that picture.
        [&] {
            QVERIFY(waitUntilIdle(p));
            QVERIFY(p.picture_loaded());
            QCOMPARE(p.file_path(), goodPath);
            QCOMPARE(p.source_images().size(), size_t(2));
            QCOMPARE(p.source_images()[0].cols, 40);
        }();
        return Screen::of(w, p);
    }

    // A file counts as shown when the title ends with its name in parentheses, the status names
    // it, at least two 8-bit three-channel images are held, the right-eye index lies among them, a
    // known parallax is finite and the label has a pixmap.
    void checkShown(const QString &path)
    {
        Bix_Viewer &w = window->window();
        BixViewerProbe &p = window->probe();
        const QString name = QFileInfo(path).fileName();
        QCOMPARE(w.windowTitle(), p.base_title() + "(" + name + ")");
        QVERIFY(p.status_file().startsWith("; FILE: " + name + ","));
        QVERIFY(p.source_images().size() >= 2);
        for (const cv::Mat &image : p.source_images()) {
            QVERIFY(!image.empty());
            QCOMPARE(image.type(), CV_8UC3);
        }
        QVERIFY(p.meta().right_index < p.source_images().size());
        if (p.parallax_known())
            QVERIFY(std::isfinite(p.meta().parallax_fraction));
        QVERIFY(!p.imageLabel()->pixmap().isNull());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The rows of the camera files are built before any test runs.
        for (const char *name : { "sugarshack.mpo", "frozenpond.mpo", "mario.jps" })
            BIX_VERIFY_READABLE(fixture::samplePath(QLatin1String(name)));
        // 40 x 30 eyes, left red, right blue: nothing else in the tests is so.
        goodPath = fixture::writeFile(dir, "good.mpo", fixture::redBlueMpo(40, 30));
        QVERIFY(!goodPath.isEmpty());
        // The window is made once here, resized to 320 x 240 and shown, so every test draws into a
        // visible widget of the same size.
        window = std::make_unique<TestWindow>();
        window->window().resize(320, 240);
        window->window().show();
    }

    void cleanupTestCase() { window.reset(); }

    void badFile_data()
    {
        using namespace fixture;
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("outcome");
        // Each row's tag is also the name of the file it writes, so a failing row's tag names the
        // file it wrote.
        const auto row = [](const QString &name, const QByteArray &bytes, Outcome outcome) {
            QTest::newRow(qPrintable(name)) << name << bytes << int(outcome);
        };
        const auto parallax = [](const QByteArray &jpeg, int32_t numerator, int32_t denominator) {
            return withSegmentAfterSoi(jpeg, exifWithFujiParallax(numerator, denominator));
        };
        const QByteArray a = jpegBytes(48, 32, cv::Scalar(30, 160, 90));
        const QByteArray b = jpegBytes(48, 32, cv::Scalar(90, 30, 160));
        // c is smaller than a and b, and serves both as an embedded thumbnail and as a third
        // image.
        const QByteArray c = jpegBytes(24, 16, cv::Scalar(160, 90, 30));

        // Sound files and camera files, whole and cut at many lengths. A cut
        // file is refused: each of these ends with the end marker of its
        // last image, so every cut takes away part of an image, and an image
        // cut off is drawn by the codec with its missing rows smeared.
        const QList<QPair<QString, QByteArray>> wholes {
            { "pair.mpo", buildMpo({ a, parallax(b, -5, 2) }) },
            { "three.mpo", buildMpo({ a, b, c }) },
            { "thumbnail.mpo", buildMpo({ withSegmentAfterSoi(a, exifWithThumbnail(withoutApp0(c))), b }) },
            { "pair.jps", jpegBytes(96, 32) },
            { "sugarshack.mpo", fixture::sampleBytes("sugarshack.mpo") },
            { "frozenpond.mpo", fixture::sampleBytes("frozenpond.mpo") },
            { "mario.jps", fixture::sampleBytes("mario.jps") },
        };
        // Cut right after its second image, the three-image file is a sound
        // pair.
        const int threeAfterSecond = int(a.size() + b.size());
        // Each whole file gives one row that must show, plus one row for each length from
        // cutLengths; the tag puts the length between base name and suffix, so pair.mpo cut at 100
        // bytes becomes "pair-cut100.mpo".
        for (const auto &whole : wholes) {
            QVERIFY2(!whole.second.isEmpty(), qPrintable(whole.first));
            row("whole " + whole.first, whole.second, Outcome::Shown);
            const QFileInfo info(whole.first);
            for (const int length : badfile::cutLengths(int(whole.second.size()))) {
                // Of all the cuts, only the three-image file cut exactly at threeAfterSecond is
                // expected to show.
                const bool pairLeft = whole.first == "three.mpo" && length == threeAfterSecond;
                row(QStringLiteral("%1-cut%2.%3").arg(info.completeBaseName()).arg(length).arg(info.suffix()),
                    whole.second.left(length), pairLeft ? Outcome::Shown : Outcome::Refused);
            }
        }
        // This row stands outside the loop, so the cut after the second image is tried whether or
        // not cutLengths yields that length.
        row("three-cut-after-second.mpo", buildMpo({ a, b, c }).left(threeAfterSecond), Outcome::Shown);
        // Bytes after the last image, or between the images, are no part of any.
        row("trailing-zeros.mpo", buildMpo({ a, b }) + QByteArray(700, '\0'), Outcome::Shown);
        // A second end marker follows the one that already closes the image.
        row("trailing-end-marker.jps", fixture::sampleBytes("mario.jps") + "\xff\xd9", Outcome::Shown);
        // a is padded to 300 bytes beyond its own length before b follows, so the padding lies
        // between the two images.
        row("padded-between.mpo", buildMpo({ paddedTo(a, int(a.size()) + 300), b }), Outcome::Shown);
        row("progressive.jps", badfile::progressiveWithScans(96, 32, 0), Outcome::Shown);

        // Not stereo files at all.
        for (const int length : { 1, 100, 5000 }) {
            // Lengths of 1, 100 and 5000 bytes run from less than a two-byte marker to several
            // kilobytes; the .jps row passes a second argument one higher than the .mpo row.
            row(QStringLiteral("random%1.mpo").arg(length), badfile::randomBytes(length, unsigned(length)),
                Outcome::Refused);
            row(QStringLiteral("random%1.jps").arg(length),
                badfile::randomBytes(length, unsigned(length) + 1), Outcome::Refused);
        }
        // A single ordinary JPEG under the .mpo name gives one image where a shown file needs at
        // least two.
        row("plain-jpeg.mpo", a, Outcome::Refused);
        // A thumbnail whose start is followed by APP0 splits its image; the
        // piece before it is no picture.
        row("thumbnail-app0.mpo", buildMpo({ withSegmentAfterSoi(a, exifWithThumbnail(c)), b }),
            Outcome::Refused);
        // Unlike three-cut-after-second.mpo, which is shown, this whole three-image file, whose
        // third image is cut to a third of its bytes, is refused: the broken image is not dropped
        // to leave the sound pair.
        row("three-third-broken.mpo", buildMpo({ a, b, c.left(c.size() / 3) }), Outcome::Refused);
        // The second image is only a start marker and the first two bytes of an APP1 marker, with
        // no length or data.
        row("second-only-markers.mpo", buildMpo({ a, QByteArray("\xff\xd8\xff\xe1", 4) }), Outcome::Refused);

        // Headers that declare huge pictures for a few hundred bytes.
        row("huge-65000x65000.mpo", buildMpo({ a, badfile::withDeclaredSize(b, 65000, 65000) }),
            Outcome::Refused);
        // Huge sizes are declared on the second image, on the first image and on a JPS, so each
        // position is covered.
        row("huge-30000x30000.mpo", buildMpo({ badfile::withDeclaredSize(a, 30000, 30000), b }),
            Outcome::Refused);
        row("huge-30000x30000.jps", badfile::withDeclaredSize(jpegBytes(96, 32), 30000, 30000),
            Outcome::Refused);
        // The codec reads on after a segment length below 2 and finds the frame.
        row("huge-after-zero-length.mpo",
            buildMpo({ a,
                b.left(2) + QByteArray("\xff\xe1\x00\x00", 4)
                    + badfile::withDeclaredSize(b, 30000, 30000).mid(2) }),
            Outcome::Refused);
        // Scans that each cost a pass over the picture, in a few bytes apiece.
        row("progressive-1000-scans.jps", badfile::progressiveWithScans(96, 32, 1000), Outcome::Refused);
        // Another picture format, which the codec would read at any size it names.
        std::vector<uint8_t> png;
        // QVERIFY returns from badFile_data when encoding fails, so the rows after it would not be
        // added.
        QVERIFY(cv::imencode(".png", cv::Mat(32, 96, CV_8UC3, cv::Scalar(1, 2, 3)), png));
        row("png.jps", QByteArray(reinterpret_cast<const char *>(png.data()), int(png.size())),
            Outcome::Refused);

        // Parallax values the composers must survive.
        row("parallax-zero-denominator.mpo", buildMpo({ a, parallax(b, 5, 0) }), Outcome::Shown);
        row("parallax-zero-over-zero.mpo", buildMpo({ a, parallax(b, 0, 0) }), Outcome::Shown);
        for (const int percent : { 100, -100, 1000, -1000 })
            row(QStringLiteral("parallax%1.mpo").arg(percent), buildMpo({ a, parallax(b, percent, 1) }),
                Outcome::Shown);
        row("parallax-extreme.mpo", buildMpo({ a, parallax(b, INT32_MIN, 1) }), Outcome::Shown);
    }

    // The row file is written, then the sound picture is shown, then the row file is opened; a
    // refusal is judged by that picture's screen staying. The early returns stop the test after a
    // failure inside a helper, whose QVERIFY could not return from here.
    void badFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, outcome);
        const QString path = writeRowFile(name, bytes);
        if (QTest::currentTestFailed())
            return;
        Bix_Viewer &w = window->window();
        BixViewerProbe &p = window->probe();
        const Screen before = showGoodPicture();
        if (QTest::currentTestFailed())
            return;

        // The catcher is made after the sound picture is shown and just before the open, so its
        // texts come from opening the row file.
        ModalCatcher catcher;
        w.openFileFromCommandLine(path);
        QVERIFY(waitUntilIdle(p));
        QVERIFY(!p.load_in_progress());
        const bool refused = !catcher.texts.isEmpty();
        // The row's outcome is compared only when it is not Either.
        if (outcome != int(Outcome::Either))
            QCOMPARE(refused, outcome == int(Outcome::Refused));
        if (refused) {
            // A refusal must show exactly one box with this text and title, and must leave the
            // title, status, pixmap and held images of the sound picture as they were.
            QCOMPARE(catcher.texts, QStringList { "Can not load " + path + "." });
            QCOMPARE(catcher.titles, QStringList { "Bix-Viewer" });
            const Screen after = Screen::of(w, p);
            QCOMPARE(after.title, before.title);
            QCOMPARE(after.status, before.status);
            QCOMPARE(after.pixmapKey, before.pixmapKey);
            QCOMPARE(after.leftPixels, before.leftPixels);
            QCOMPARE(after.imageCount, before.imageCount);
        } else {
            checkShown(path);
            if (QTest::currentTestFailed())
                return;
            // After a showing, every view mode is drawn; no box may appear, and checkShown runs
            // again so that drawing has changed none of the state.
            drawEveryView(w);
            QVERIFY(catcher.texts.isEmpty());
            checkShown(path);
        }
    }

    // A cut camera file reached by a folder step: refused with its box, and
    // the picture of the file before it stays until the next step.
    void cutFileByFolderStep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("MPO cut in its second image")
            << "b.mpo" << fixture::sampleBytes("frozenpond.mpo").left(124656);
        const QByteArray jps = fixture::sampleBytes("mario.jps");
        // The product is taken before the division, so a 200000-byte file is cut to 180000 bytes.
        QTest::newRow("JPS cut at 90 %") << "b.jps" << jps.left(int(jps.size()) * 9 / 10);
    }

    void cutFileByFolderStep()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // A folder of its own holds only these two files, so a step from a.mpo has no other file
        // to reach.
        QTemporaryDir folder;
        const QString first = fixture::writeFile(folder, "a.mpo", fixture::fileBytes(goodPath));
        const QString cut = fixture::writeFile(folder, name, bytes);
        QVERIFY(!first.isEmpty() && !cut.isEmpty());
        Bix_Viewer &w = window->window();
        BixViewerProbe &p = window->probe();
        w.openFileFromCommandLine(first);
        QVERIFY(waitUntilIdle(p));
        const Screen before = Screen::of(w, p);
        QCOMPARE(before.title, p.base_title() + "(a.mpo)");

        ModalCatcher catcher;
        QMetaObject::invokeMethod(&w, "higher_FileNo");
        QVERIFY(waitUntilIdle(p));
        QCOMPARE(catcher.texts, QStringList { "Can not load " + cut + "." });
        // The file name moves to the cut file even though the screen keeps the previous picture.
        QCOMPARE(p.file_name(), name);
        QVERIFY(!p.load_in_progress());
        const Screen after = Screen::of(w, p);
        QCOMPARE(after.pixmapKey, before.pixmapKey);
        QCOMPARE(after.leftPixels, before.leftPixels);
        QCOMPARE(after.status, before.status);

        QMetaObject::invokeMethod(&w, "lower_FileNo");
        QVERIFY(waitUntilIdle(p));
        // Still one message: stepping back loads a.mpo without a box, and 40 columns show that the
        // sound picture is back.
        QCOMPARE(catcher.texts.size(), 1);
        QCOMPARE(w.windowTitle(), p.base_title() + "(a.mpo)");
        QCOMPARE(p.source_images()[0].cols, 40);
    }

    // A file longer than the reader keeps is refused as it is opened, not
    // after it has been read up to the limit.
    void fileOverTheLimitIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("MPO") << "long.mpo";
        QTest::newRow("JPS") << "long.jps";
    }

    void fileOverTheLimitIsRefusedAtOnce()
    {
        QFETCH(QString, name);
        // qint64(3) << 30 is 3221225472 bytes, which an int could not hold; the sparse file holds
        // the sound file's bytes yet takes little disk space.
        const QString path =
            fixture::writeSparseFile(dir, name, fixture::fileBytes(goodPath), qint64(3) << 30);
        QVERIFY(!path.isEmpty());
        Bix_Viewer &w = window->window();
        BixViewerProbe &p = window->probe();
        const Screen before = showGoodPicture();
        ModalCatcher catcher;
        QElapsedTimer refusing;
        // The timer spans the whole open; under 5000 ms means the reader did not read gigabytes
        // before refusing.
        refusing.start();
        w.openFileFromCommandLine(path);
        QVERIFY(waitUntilIdle(p));
        qInfo("refused %lld ms after the request", refusing.elapsed());
        QVERIFY2(refusing.elapsed() < 5000, "a file over the limit is read before it is refused");
        QCOMPARE(catcher.texts, QStringList { "Can not load " + path + "." });
        const Screen after = Screen::of(w, p);
        QCOMPARE(after.title, before.title);
        QCOMPARE(after.pixmapKey, before.pixmapKey);
        QCOMPARE(after.leftPixels, before.leftPixels);
        QVERIFY(QFile::remove(path));
    }

    void parallaxIsTakenOnlyWhenFinite_data()
    {
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<bool>("known");
        QTest::newRow("1000 percent") << 1000 << 1 << true;
        QTest::newRow("-1000 percent") << -1000 << 1 << true;
        QTest::newRow("zero denominator") << 5 << 0 << false;
        QTest::newRow("zero over zero") << 0 << 0 << false;
    }

    void parallaxIsTakenOnlyWhenFinite()
    {
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(bool, known);
        using namespace fixture;
        // The name carries numerator and denominator, such as "finite-1000_1.mpo", so each row
        // writes a file of its own.
        const QString path = writeRowFile(QStringLiteral("finite%1_%2.mpo").arg(numerator).arg(denominator),
            buildMpo({ jpegBytes(48, 32),
                withSegmentAfterSoi(jpegBytes(48, 32), exifWithFujiParallax(numerator, denominator)) }));
        BixViewerProbe &p = window->probe();
        window->window().openFileFromCommandLine(path);
        QVERIFY(waitUntilIdle(p));
        QCOMPARE(p.file_path(), path);
        // A zero denominator gives no known parallax; otherwise the stored fraction comes from the
        // same double division (1000 / 1 gives 1000.0), so an exact comparison holds.
        QCOMPARE(p.parallax_known(), known);
        if (known)
            QCOMPARE(p.meta().parallax_fraction, double(numerator) / denominator);
    }

    void unreadablePath_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder named x.mpo") << "folder";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("dangling link") << "link";
        QTest::newRow("file without read permission") << "mode000";
    }

    void unreadablePath()
    {
        QFETCH(QString, kind);
        QString path;
        // Each kind is a name that cannot be read as a file: a folder with a picture's name, a
        // file in a folder that does not exist, a link to a missing target, or a file with every
        // permission bit cleared.
        if (kind == "folder") {
            path = dir.filePath("x.mpo");
            QVERIFY(QDir(dir.path()).mkpath("x.mpo"));
        } else if (kind == "missing") {
            path = dir.filePath("gone/y.jps");
        } else if (kind == "link") {
            path = dir.filePath("dangling.mpo");
            QVERIFY(QFile::link(dir.filePath("nowhere.mpo"), path));
        } else {
            path = writeRowFile("locked.mpo", fixture::fileBytes(goodPath));
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            QFile probe(path);
            // A user who can still open the file, such as root, would get the picture, so the row
            // is skipped rather than failed.
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this user reads files without read permission (root)");
        }
        Bix_Viewer &w = window->window();
        BixViewerProbe &p = window->probe();
        // The sound picture is shown only after the path is prepared, and the refusal is checked
        // against its screen.
        const Screen before = showGoodPicture();
        ModalCatcher catcher;
        w.openFileFromCommandLine(path);
        QVERIFY(waitUntilIdle(p));
        QCOMPARE(catcher.texts, QStringList { "Can not load " + path + "." });
        const Screen after = Screen::of(w, p);
        QCOMPARE(after.status, before.status);
        QCOMPARE(after.pixmapKey, before.pixmapKey);
        QCOMPARE(after.leftPixels, before.leftPixels);
        QCOMPARE(after.title, before.title);
    }
};

QTEST_MAIN(TestBadFiles)
#include "tst_badfiles.moc"
