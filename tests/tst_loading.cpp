/*
 * Drives the viewer's loading path through BixViewerProbe, which reads and sets the window's
 * internal state. Test files built by mpo_fixture in temporary folders are opened with
 * openFileFromCommandLine, or reached by invoking the folder-step slots by name. Each test then
 * waits in waitUntilIdle before checking the images, the metadata, the status text and the title.
 * ModalCatcher records the title and text of every message box and counts rejected dialogs, so
 * error reports are checked without a blocking window. EndSignalHold makes one timing case of a
 * read's end happen every time.
 */
#include "bix_viewer_probe.h"
#include "modal_catcher.h"
#include "mpo_fixture.h"
#include "test_window.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
// An MPO of plain images of these sizes.
QByteArray mpo(const QList<QSize> &sizes)
{
    // Each size becomes one plain JPEG, and buildMpo joins them in list order, so the first size
    // is the first image.
    QList<QByteArray> images;
    for (const QSize &size : sizes)
        images << fixture::jpegBytes(size.width(), size.height());
    return fixture::buildMpo(images);
}

// BIX_SAMPLES_DIR is given at build time and names the folder of camera sample files.
QString samples() { return QStringLiteral(BIX_SAMPLES_DIR); }

// Keeps the reader's thread inside its end signal until the window's hand-over
// of that signal has run, HoldMs at the most: the hand-over then always meets
// the thread still finishing, as it may by chance on a busy machine, where a
// start that does not wait for the thread is dropped. Made before the window,
// so that it outlives the thread, which the window's destructor waits for.
class EndSignalHold : public QObject
{
public:
    // Both slots listen to the same end signal. The direct one runs on the reader's thread and
    // blocks it until the queued one has run on the main thread, or until HoldMs has passed.
    void holdEndsOf(Kel_Read_Thread *reader)
    {
        // Connected after the window: its hand-over is queued first, and the
        // release comes after it in the event queue.
        connect(reader, &Kel_Read_Thread::preloadFinished, this, &EndSignalHold::hold, Qt::DirectConnection);
        connect(
            reader, &Kel_Read_Thread::preloadFinished, this, &EndSignalHold::release, Qt::QueuedConnection);
    }

private:
    static constexpr int HoldMs = 200;
    // tryAcquire gives up after HoldMs, so a hand-over that never runs cannot hold the reader
    // forever. A release that comes before the hold leaves a permit, and the next hold then
    // returns at once.
    void hold() { handedOver.tryAcquire(1, HoldMs); } // on the reader's thread
    void release() { handedOver.release(); }
    // Starts with no permits, so each hold waits for one release.
    QSemaphore handedOver;
};
} // namespace

class TestLoading : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // Removes settings left by an earlier run, so every window here starts from its defaults.
        QFile::remove(settingsPath());
        QVERIFY(dir.isValid());
    }

    void nameTest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        // Only a wholly lower-case or wholly upper-case extension is accepted: "e.Mpo" is refused.
        // "xmpo" has no dot and is still taken as MPO, so the name's ending is checked, not a
        // suffix after a dot.
        QTest::newRow("mpo") << "a.mpo" << FormatMpo;
        QTest::newRow("MPO") << "b.MPO" << FormatMpo;
        QTest::newRow("jps") << "c.jps" << FormatJps;
        QTest::newRow("JPS") << "d.JPS" << FormatJps;
        QTest::newRow("no dot") << "xmpo" << FormatMpo;
        QTest::newRow("Mpo") << "e.Mpo" << -1;
        QTest::newRow("jpg") << "f.jpg" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void nameTest()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        // The empty row writes no file and requests the empty path.
        const QString path =
            name.isEmpty() ? QString() : fixture::writeFile(dir, name, mpo({ { 8, 8 }, { 8, 8 } }));
        Bix_Viewer w;
        BixViewerProbe p(w);
        ModalCatcher catcher;
        p.raw_buffer()->format_code = 99; // shows whether the request touched the buffer
        p.file_path() = path;
        // requestLoad returns false in every row, whether it started a read or refused the name.
        QCOMPARE(p.requestLoad(path), false);
        // A refused name leaves the sentinel and starts no read. An accepted one writes its format
        // code and starts a read, which is waited for so the window is destroyed idle.
        if (format < 0) {
            QCOMPARE(p.raw_buffer()->format_code, 99);
            QVERIFY(!p.read_under_way());
        } else {
            QCOMPARE(p.raw_buffer()->format_code, format);
            QVERIFY(p.read_under_way());
            QVERIFY(waitUntilIdle(p));
        }
        // Refusal by name is silent; only a path that cannot be opened raises a message, as the
        // next test shows.
        QVERIFY(catcher.texts.isEmpty());
    }

    void pathThatCannotBeOpenedIsReported()
    {
        Bix_Viewer w;
        BixViewerProbe p(w);
        ModalCatcher catcher;
        const QString path = dir.filePath("missing/y.mpo");
        p.requestLoad(path);
        QCOMPARE(catcher.titles, QStringList { "Bix-Viewer" });
        // The message names the full path asked for, under the title "Bix-Viewer".
        QCOMPARE(catcher.texts, QStringList { "Can not load " + path + "." });
        QVERIFY(!p.read_under_way());
        QVERIFY(!p.picture_loaded());
    }

    void mpoEyeIndices_data()
    {
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<uint>("right");
        // The left eye is always index 0. The right eye is index 1 in a two-image file, and index
        // 2 when there are three or more: the fourth image of the last row is not taken as an eye.
        QTest::newRow("two images") << QList<QSize> { { 16, 8 }, { 16, 8 } } << 1u;
        QTest::newRow("three images") << QList<QSize> { { 16, 8 }, { 12, 8 }, { 8, 8 } } << 2u;
        QTest::newRow("four images") << QList<QSize> { { 16, 8 }, { 12, 8 }, { 8, 8 }, { 4, 4 } } << 2u;
    }

    void mpoEyeIndices()
    {
        QFETCH(QList<QSize>, sizes);
        QFETCH(uint, right);
        Bix_Viewer w;
        BixViewerProbe p(w);
        // "&All Images" starts enabled and checkable; a file of more than two
        // images makes it so, others leave it so. Taken away where the
        // hand-over sets it, so that the check shows the hand-over's work.
        if (sizes.size() > 2) {
            // These two calls change the starting state only for files of more than two images, so
            // the checks below show what the hand-over set.
            p.actionAllImages()->setEnabled(false);
            p.actionAllImages()->setCheckable(false);
        }
        const QByteArray bytes = mpo(sizes);
        w.openFileFromCommandLine(fixture::writeFile(dir, "eyes.mpo", bytes));
        QVERIFY(waitUntilIdle(p));
        QVERIFY(p.picture_loaded());
        QCOMPARE(p.meta().image_count, uint(sizes.size()));
        QCOMPARE(p.meta().left_index, 0u);
        QCOMPARE(p.meta().right_index, right);
        // Every image of the file is decoded and kept at its own size, in file order.
        QCOMPARE(p.source_images().size(), size_t(sizes.size()));
        for (int i = 0; i < sizes.size(); ++i)
            QCOMPARE(QSize(p.source_images()[i].cols, p.source_images()[i].rows), sizes[i]);
        QVERIFY(p.actionAllImages()->isEnabled());
        QVERIFY(p.actionAllImages()->isCheckable());
        QVERIFY(!p.parallax_known());
        // A new file sets the image shown in all-images mode back to the first.
        QCOMPARE(p.all_images_index(), 0);
        QVERIFY(!p.load_in_progress());
    }

    void parallaxKnownFollowsTheFileShown()
    {
        // The Fujifilm parallax is stored as the pair (-5, 2), and the fraction is the first
        // divided by the second: -5 / 2 = -2.5.
        const QByteArray left = fixture::jpegBytes(40, 20);
        const QByteArray right =
            fixture::withSegmentAfterSoi(fixture::jpegBytes(40, 20), fixture::exifWithFujiParallax(-5, 2));
        Bix_Viewer w;
        BixViewerProbe p(w);
        w.openFileFromCommandLine(fixture::writeFile(dir, "fuji.mpo", fixture::buildMpo({ left, right })));
        QVERIFY(waitUntilIdle(p));
        QVERIFY(p.parallax_known());
        QCOMPARE(p.meta().parallax_fraction, -2.5);
        QVERIFY(p.status_text().contains(", Parallax(Fujifilm): -2.5; FILE: fuji.mpo"));

        // A JPS carries no parallax, so the flag drops. The fraction keeps its old -2.5, and the
        // status text follows the flag, not the value.
        w.openFileFromCommandLine(fixture::writeFile(dir, "after.jps", fixture::jpegBytes(40, 20)));
        QVERIFY(waitUntilIdle(p));
        QVERIFY(!p.parallax_known());
        QCOMPARE(p.meta().parallax_fraction, -2.5);
        QVERIFY(!p.status_text().contains("Parallax"));
    }

    void parallaxOfAnotherFileIsNotShownDuringARead()
    {
        // The read under way fills its own record: a redraw meanwhile still
        // describes the images on screen.
        const QByteArray fuji = fixture::buildMpo({ fixture::jpegBytes(40, 20),
            fixture::withSegmentAfterSoi(fixture::jpegBytes(40, 20), fixture::exifWithFujiParallax(3, 4)) });
        Bix_Viewer w;
        BixViewerProbe p(w);
        w.openFileFromCommandLine(
            fixture::writeFile(dir, "plain3.mpo", mpo({ { 8, 4 }, { 8, 4 }, { 8, 4 } })));
        QVERIFY(waitUntilIdle(p));
        w.openFileFromCommandLine(fixture::writeFile(dir, "fuji2.mpo", fuji));
        // wait() returns once the thread's run has ended. The queued hand-over has not run yet,
        // because the event loop has not turned since.
        p.read_threads()[0]->wait(); // the read has written its results; its hand-over has not run
        // A redraw during the read must still describe the three 8 x 4 images on screen, not the
        // record being filled for fuji2.mpo.
        p.showCurrentView(1);
        QCOMPARE(p.meta().image_count, 3u);
        QVERIFY(p.status_text().startsWith("IMAGE: #: (3), 8x4; FILE: plain3.mpo"));
        QVERIFY(waitUntilIdle(p));
        QCOMPARE(p.meta().image_count, 2u);
        // After the hand-over the Fujifilm pair (3, 4) gives 3 / 4 = 0.75.
        QCOMPARE(p.meta().parallax_fraction, 0.75);
    }

    void jpsSplitsIntoSwappedHalves()
    {
        // Odd width: the left eye is the right half, the last column belongs to
        // neither. The colours are checked away from the block edges, where the
        // JPEG keeps them within a few levels.
        cv::Mat whole(32, 65, CV_8UC3, cv::Scalar(0, 0, 0));
        // OpenCV stores channels as BGR: the left 32 columns are red, the next 32 blue, and column
        // 64 green. Half of 65 is 32, so the green column is dropped.
        whole(cv::Rect(0, 0, 32, 32)).setTo(cv::Scalar(0, 0, 255));
        whole(cv::Rect(32, 0, 32, 32)).setTo(cv::Scalar(255, 0, 0));
        whole.col(64).setTo(cv::Scalar(0, 255, 0));
        Bix_Viewer w;
        BixViewerProbe p(w);
        // Set beforehand so that the check at the end shows that loading a JPS clears it.
        p.parallax_known() = true;
        w.openFileFromCommandLine(fixture::writeFile(dir, "odd.jps", fixture::jpegBytes(whole, 100)));
        QVERIFY(waitUntilIdle(p));
        QCOMPARE(p.source_images().size(), size_t(2));
        const cv::Mat &left = p.source_images()[0];
        const cv::Mat &right = p.source_images()[1];
        QCOMPARE(left.size(), cv::Size(32, 32));
        QCOMPARE(right.size(), cv::Size(32, 32));
        // NORM_INF bounds the largest channel difference: each channel must lie within 8 levels of
        // pure blue for the left eye and of pure red for the right.
        QVERIFY(cv::norm(left.at<cv::Vec3b>(16, 12), cv::Vec3b(255, 0, 0), cv::NORM_INF) <= 8);
        QVERIFY(cv::norm(right.at<cv::Vec3b>(16, 12), cv::Vec3b(0, 0, 255), cv::NORM_INF) <= 8);
        QCOMPARE(p.meta().image_count, 2u);
        QCOMPARE(p.meta().right_index, 1u);
        QVERIFY(!p.parallax_known());
    }

    void undecodableFilesAreRefusedAndTheScreenStays_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty mpo") << QByteArray() << "empty.mpo";
        QTest::newRow("no start marker") << QByteArray(500, 'x') << "none.mpo";
        // A single JPEG under an .mpo name has only one image and is refused.
        QTest::newRow("one image") << fixture::jpegBytes(8, 8, cv::Scalar(1, 2, 3)) << "single.mpo";
        QTest::newRow("broken second image")
            << fixture::jpegBytes(8, 8, cv::Scalar(1, 2, 3)) + QByteArray("\xff\xd8\xff\xe1junk", 8)
            << "broken.mpo";
        QTest::newRow("three images, third broken")
            << mpo({ { 8, 8 }, { 8, 8 } }) + fixture::jpegBytes(8, 8, cv::Scalar(9, 9, 9)).left(40)
            << "third.mpo";
        QTest::newRow("empty jps") << QByteArray() << "empty.jps";
        QTest::newRow("random jps") << QByteArray(300, '\x5a') << "random.jps";
        // One column splits into two halves of 1 / 2 = 0 columns each, so the file is refused.
        QTest::newRow("one column jps") << fixture::jpegBytes(1, 8, cv::Scalar(5, 5, 5)) << "narrow.jps";
    }

    void undecodableFilesAreRefusedAndTheScreenStays()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        Bix_Viewer w;
        BixViewerProbe p(w);
        // A good file is shown first, so the checks can prove that the refused file leaves it on
        // screen.
        w.openFileFromCommandLine(fixture::writeFile(dir, "good.mpo", mpo({ { 16, 8 }, { 16, 8 } })));
        QVERIFY(waitUntilIdle(p));
        QVERIFY(p.picture_loaded());
        const QString title = w.windowTitle();
        const QString status = p.status_text();
        const cv::Mat shownLeft = p.source_images()[0];

        ModalCatcher catcher;
        const QString path = fixture::writeFile(dir, name, bytes);
        w.openFileFromCommandLine(path);
        QVERIFY(waitUntilIdle(p));
        // QTRY_COMPARE retries while processing events, up to its default timeout, instead of
        // checking once.
        QTRY_COMPARE(catcher.texts, QStringList { "Can not load " + path + "." });
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(p.status_text(), status);
        // Comparing data pointers shows that the very same buffer is still shown, not an equal
        // image decoded again.
        QCOMPARE(p.source_images()[0].data, shownLeft.data);
        QCOMPARE(p.meta().image_count, 2u);
        QVERIFY(!p.load_in_progress());
    }

    // Each way a read can end without a new picture: the file refused when it is decoded, and a
    // stale read whose request for the wanted file is refused by its name or cannot be opened.
    void wiggleGoesOnAfterAReadWithoutPicture_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<bool>("removeWanted");
        // In the first row b.mpo is 64 bytes of 'x' and fails to decode. In the others b.mpo is
        // good, but a second step moves on before its read ends: c.Mpo is refused by its name, and
        // c.mpo is deleted so it cannot be opened.
        QTest::newRow("refused when decoded") << QString() << false;
        QTest::newRow("stale, request refused by its name") << QStringLiteral("c.Mpo") << false;
        QTest::newRow("stale, request cannot be opened") << QStringLiteral("c.mpo") << true;
    }

    void wiggleGoesOnAfterAReadWithoutPicture()
    {
        QFETCH(QString, wanted);
        QFETCH(bool, removeWanted);
        QTemporaryDir folder;
        // Left eye red, right eye blue: the wiggle frames tell them apart.
        const QByteArray redBlue = fixture::redBlueMpo(16, 8);
        fixture::writeFile(folder, "a.mpo", redBlue);
        fixture::writeFile(folder, "b.mpo", wanted.isEmpty() ? QByteArray(64, 'x') : redBlue);
        if (!wanted.isEmpty())
            fixture::writeFile(folder, wanted, redBlue);
        Bix_Viewer w;
        BixViewerProbe p(w);
        ModalCatcher catcher;
        w.openFileFromCommandLine(folder.filePath("a.mpo"));
        QVERIFY(waitUntilIdle(p));
        // Invoked by name like a menu action; the check after shows that it starts the wiggle.
        QMetaObject::invokeMethod(&w, "BixView_04");
        QVERIFY(p.wiggle_running());

        QMetaObject::invokeMethod(&w, "higher_FileNo");
        QVERIFY(!p.wiggle_running()); // a read stops it
        if (!wanted.isEmpty()) {
            // Still within the read of b.mpo: the wanted file moves on, b.mpo goes stale.
            QMetaObject::invokeMethod(&w, "higher_FileNo");
            QCOMPARE(p.file_name(), wanted);
            if (removeWanted)
                QVERIFY(QFile::remove(folder.filePath(wanted)));
        }
        QVERIFY(waitUntilIdle(p));
        // One message when the decode fails or the wanted file is gone, none when the name is
        // refused, as in nameTest.
        QCOMPARE(catcher.texts.size(), wanted.isEmpty() || removeWanted ? 1 : 0);
        QVERIFY(!p.load_in_progress());
        // The wiggle stopped by the read must run again once the read ends without a new picture.
        QVERIFY(p.wiggle_running());

        // The frames go on alternating the eyes of a.mpo.
        QList<QRgb> frames;
        for (int i = 0; i < 4; ++i) {
            // Calling the timer slot directly gives one frame per call, without waiting for the
            // timer's interval.
            QMetaObject::invokeMethod(&w, "newTimerValue");
            frames << p.imageLabel()->pixmap().toImage().pixel(0, 0);
        }
        const QRgb red = qRgb(255, 0, 0);
        const QRgb blue = qRgb(0, 0, 255);
        const auto near = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) < 8 && qAbs(qGreen(a) - qGreen(b)) < 8
                && qAbs(qBlue(a) - qBlue(b)) < 8;
        };
        // Frames 0 and 2 match, 1 and 3 match, and 0 and 1 differ, each channel within 8 levels
        // because the JPEG colours drift.
        QVERIFY2(near(frames[0], frames[2]) && near(frames[1], frames[3]) && !near(frames[0], frames[1]),
            "the wiggle does not alternate");
        QVERIFY(near(frames[0], red) || near(frames[0], blue));
        QVERIFY(near(frames[1], red) || near(frames[1], blue));
    }

    void strayEndSignalIsIgnored()
    {
        Bix_Viewer w;
        BixViewerProbe p(w);
        ModalCatcher catcher;
        // With no read under way, an end signal for any slot number must neither show a message
        // nor load a picture.
        for (unsigned int slot : { 0u, 1u, 7u })
            QMetaObject::invokeMethod(&w, "preProceedRawImage", Q_ARG(unsigned int, slot));
        QVERIFY(catcher.texts.isEmpty());
        QVERIFY(!p.picture_loaded());
    }

    void requestDuringAReadIsServedAfterIt()
    {
        const QString first = fixture::writeFile(dir, "first.mpo", mpo({ { 24, 8 }, { 24, 8 } }));
        const QString second = fixture::writeFile(dir, "second.mpo", mpo({ { 12, 6 }, { 12, 6 } }));
        EndSignalHold hold;
        Bix_Viewer w;
        BixViewerProbe p(w);
        QSignalSpy messages(w.statusBar(), &QStatusBar::messageChanged);
        // The hand-over of the first read requests the second file while the
        // thread is still finishing: the new start must wait for it.
        hold.holdEndsOf(p.read_threads()[0]);
        w.openFileFromCommandLine(first);
        QVERIFY(p.read_under_way());
        // Still within the first read: nothing is started now.
        w.openFileFromCommandLine(second);
        // The request is recorded at once, although the first read is still running.
        QCOMPARE(p.file_path(), second);
        QVERIFY(waitUntilIdle(p));
        // The same reader thread, slot 0, finally read the second file.
        QCOMPARE(p.read_threads()[0]->readPath(), second);
        // 12 columns means the second file is shown; 24 would be the first.
        QCOMPARE(p.source_images()[0].cols, 12);
        // No status message at any point named the first file's 24x8 size, so its stale result
        // never reached the screen.
        for (const QList<QVariant> &message : messages)
            QVERIFY2(!message.at(0).toString().contains("24x8"), "the stale file reached the screen");
    }

    void statusFileNamesTheFolderPosition_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("position");
        QTest::newRow("middle of three") << QStringList { "a.mpo", "b.mpo", "c.mpo" } << "b.mpo"
                                         << "2(3)";
        // Listed with upper case first: only the exact name finds the second.
        QTest::newRow("another file differs in letter case only")
            << QStringList { "x.mpo", "X.MPO" } << "x.mpo"
            << "2(2)";
    }

    void statusFileNamesTheFolderPosition()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, opened);
        QFETCH(QString, position);
        QTemporaryDir folder;
        for (const QString &name : names)
            fixture::writeFile(folder, name, mpo({ { 8, 4 }, { 8, 4 } }));
        Bix_Viewer w;
        BixViewerProbe p(w);
        w.openFileFromCommandLine(folder.filePath(opened));
        QVERIFY(waitUntilIdle(p));
        // The file part reads "; FILE: name, #: position(count), folder": b.mpo in a folder of
        // three gives "2(3)".
        const QString file = "; FILE: " + opened + ", #: " + position + ", " + folder.path();
        QCOMPARE(p.status_file(), file);
        // The image part for a two-image file of 8 x 4 eyes in the starting view: the count in
        // brackets with no number before it, then the size of the left eye.
        QCOMPARE(p.status_text(), "IMAGE: #: (2), 8x4" + file);
        QCOMPARE(w.windowTitle(), p.base_title() + "(" + opened + ")");
    }

    void statusText_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("parallax");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("allIndex");
        QTest::addColumn<QString>("expected");
        // The number before the bracket and the size follow the image shown. The anaglyph, and the
        // last two modes, show the left eye without a number. The right eye, index 2, shows "3(3),
        // 10x5". All images with index 1 shows "2(3), 20x10".
        QTest::newRow("anaglyph") << 0u << false << 0.0 << 0 << "IMAGE: #: (3), 30x20";
        QTest::newRow("right eye with parallax")
            << 3u << true << -2.5 << 0 << "IMAGE: #: 3(3), 10x5, Parallax(Fujifilm): -2.5";
        QTest::newRow("left eye") << 2u << false << 0.0 << 0 << "IMAGE: #: 1(3), 30x20";
        QTest::newRow("all images, second") << 8u << false << 0.0 << 1 << "IMAGE: #: 2(3), 20x10";
        // The fraction prints with six significant digits: one third becomes 0.333333, and 2.0
        // becomes "2".
        QTest::newRow("one third") << 9u << true << 1.0 / 3 << 0
                                   << "IMAGE: #: (3), 30x20, Parallax(Fujifilm): 0.333333";
        QTest::newRow("two") << 12u << true << 2.0 << 0 << "IMAGE: #: (3), 30x20, Parallax(Fujifilm): 2";
    }

    void statusText()
    {
        QFETCH(uint, mode);
        QFETCH(bool, parallax);
        QFETCH(double, fraction);
        QFETCH(int, allIndex);
        QFETCH(QString, expected);
        Bix_Viewer w;
        BixViewerProbe p(w);
        // No status bar exists before the first status update; statusBar() below returns the one
        // the update put in place.
        QVERIFY(w.findChild<QStatusBar *>() == nullptr);
        p.source_images() = { cv::Mat(20, 30, CV_8UC3), cv::Mat(10, 20, CV_8UC3), cv::Mat(5, 10, CV_8UC3) };
        p.meta().image_count = 3;
        p.meta().left_index = 0;
        p.meta().right_index = 2;
        p.meta().parallax_fraction = fraction;
        p.parallax_known() = parallax;
        p.view_mode() = mode;
        p.all_images_index() = allIndex;
        p.status_file() = "; FILE: k.jps, #: 11(12), /photos";
        p.file_name() = "k.jps";
        p.updateTitleAndStatus();
        QCOMPARE(p.status_info(), expected);
        QCOMPARE(p.status_text(), expected + "; FILE: k.jps, #: 11(12), /photos");
        QCOMPARE(w.statusBar()->currentMessage(), p.status_text());
        QCOMPARE(w.windowTitle(), p.base_title() + "(k.jps)");
    }

    void folderListing()
    {
        QTemporaryDir folder;
        // Only names ending in mpo or MPO, jps or JPS are listed, with h.Mpo among them. The
        // hidden .e.mpo is kept, while the folder f.mpo and the link to a.mpo are left out. The
        // sort is by byte value, so '.' comes before 'B', which comes before 'a'.
        for (const char *name : { "a.mpo", "B.MPO", "c.jps", "d.JPS", ".e.mpo", "g.jpg", "h.Mpo" })
            fixture::writeFile(folder, name, "x");
        QDir(folder.path()).mkdir("f.mpo");
        QFile::link(folder.filePath("a.mpo"), folder.filePath("link.mpo"));
        Bix_Viewer w;
        BixViewerProbe p(w);
        p.dir_path() = folder.path();
        QMetaObject::invokeMethod(&w, "Get_Dir_Info");
        QStringList names;
        for (const QFileInfo &info : p.dir_list())
            names << info.fileName();
        QCOMPARE(names, QStringList({ ".e.mpo", "B.MPO", "a.mpo", "c.jps", "d.JPS", "h.Mpo" }));
    }

    void folderStepsAtBothEnds()
    {
        QTemporaryDir folder;
        for (const char *name : { "a.mpo", "b.mpo" })
            fixture::writeFile(folder, name, mpo({ { 8, 4 }, { 8, 4 } }));
        Bix_Viewer w;
        BixViewerProbe p(w);
        w.openFileFromCommandLine(folder.filePath("a.mpo"));
        QVERIFY(waitUntilIdle(p));
        QVERIFY(!p.actionPrevFile()->isEnabled());
        QVERIFY(p.actionNextFile()->isEnabled());
        const QString title = w.windowTitle();
        // At the first file a backward step does nothing: the title is unchanged and no read
        // starts.
        QMetaObject::invokeMethod(&w, "lower_FileNo");
        QCOMPARE(w.windowTitle(), title);
        QVERIFY(!p.read_under_way());

        QMetaObject::invokeMethod(&w, "higher_FileNo");
        // While the read runs, the title shows the wanted name followed by "?".
        QCOMPARE(w.windowTitle(), p.base_title() + "(b.mpo?)");
        QVERIFY(p.load_in_progress());
        QVERIFY(waitUntilIdle(p));
        QCOMPARE(w.windowTitle(), p.base_title() + "(b.mpo)");
        QVERIFY(!p.load_in_progress());
        QVERIFY(p.actionPrevFile()->isEnabled());
        QVERIFY(!p.actionNextFile()->isEnabled());
        QMetaObject::invokeMethod(&w, "higher_FileNo");
        // At the last file a forward step leaves the index at 1 and starts no read.
        QCOMPARE(p.file_index(), 1);
        QVERIFY(!p.read_under_way());
    }

    void threeQuickStepsShowOnlyTheLast()
    {
        QTemporaryDir folder;
        // The eyes are 8, 12, 16 and 20 wide for a to d, so each file can be told apart by its
        // width.
        int width = 8;
        for (const char *name : { "a.mpo", "b.mpo", "c.mpo", "d.mpo" }) {
            fixture::writeFile(folder, name, mpo({ { width, 4 }, { width, 4 } }));
            width += 4;
        }
        Bix_Viewer w;
        BixViewerProbe p(w);
        w.openFileFromCommandLine(folder.filePath("a.mpo"));
        QVERIFY(waitUntilIdle(p));
        QSignalSpy messages(w.statusBar(), &QStatusBar::messageChanged);
        for (int i = 0; i < 3; ++i)
            QMetaObject::invokeMethod(&w, "higher_FileNo");
        QCOMPARE(w.windowTitle(), p.base_title() + "(d.mpo?)");
        QVERIFY(waitUntilIdle(p));
        QCOMPARE(w.windowTitle(), p.base_title() + "(d.mpo)");
        QCOMPARE(p.source_images()[0].cols, 20);
        QVERIFY(!p.load_in_progress());
        for (const QList<QVariant> &message : messages) {
            const QString text = message.at(0).toString();
            // Three quick steps from a land on d (20 wide), and neither b (12x4) nor c (16x4) may
            // ever appear in the status bar.
            QVERIFY2(!text.contains("12x4") && !text.contains("16x4"), qPrintable(text));
        }
    }

    // A folder step to c, which the open request refuses: asked for at once, or by the hand-over
    // of the read of b, which has gone stale meanwhile. The next step loads all the same.
    void refusedStepLeavesLaterStepsWorking_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<bool>("gone"); // removed after the listing: it cannot be opened
        QTest::newRow("refused by its name") << "c.Mpo" << false << false;
        QTest::newRow("stale, refused by its name") << "c.Mpo" << true << false;
        QTest::newRow("stale, cannot be opened") << "c.mpo" << true << true;
    }

    void refusedStepLeavesLaterStepsWorking()
    {
        QFETCH(QString, refused);
        QFETCH(bool, stale);
        QFETCH(bool, gone);
        QTemporaryDir folder;
        int width = 8; // a 8, b 12, c 16, d 20
        for (const QString &name :
            { QStringLiteral("a.mpo"), QStringLiteral("b.mpo"), refused, QStringLiteral("d.mpo") }) {
            QVERIFY(!fixture::writeFile(folder, name, mpo({ { width, 4 }, { width, 4 } })).isEmpty());
            width += 4;
        }
        Bix_Viewer w;
        BixViewerProbe p(w);
        ModalCatcher catcher;
        // The stale rows start at a, so the next step starts the read of b and the step to the
        // refused file comes while b is still read. The other row starts at b and steps straight
        // to the refused file.
        w.openFileFromCommandLine(folder.filePath(stale ? "a.mpo" : "b.mpo"));
        QVERIFY(waitUntilIdle(p));
        if (stale)
            QMetaObject::invokeMethod(&w, "higher_FileNo"); // starts the read of b
        if (gone)
            QVERIFY(QFile::remove(folder.filePath(refused)));
        QMetaObject::invokeMethod(&w, "higher_FileNo");
        QCOMPARE(p.file_name(), refused);
        QVERIFY(waitUntilIdle(p));
        // A message appears only when the file is gone; a name refused by its case is silent.
        QCOMPARE(catcher.texts,
            gone ? QStringList { "Can not load " + folder.filePath(refused) + "." } : QStringList());

        // From the refused file the next step still goes on to d and loads it.
        QMetaObject::invokeMethod(&w, "higher_FileNo");
        QCOMPARE(p.file_name(), "d.mpo");
        QVERIFY(waitUntilIdle(p));
        QCOMPARE(w.windowTitle(), p.base_title() + "(d.mpo)");
        QCOMPARE(p.source_images()[0].cols, 20);
    }

    void emptyListingDisablesNext()
    {
        Bix_Viewer w;
        BixViewerProbe p(w);
        // With an empty listing, index 0 has no neighbour on either side, so both steps are
        // disabled.
        p.dir_list().clear();
        p.file_index() = 0;
        p.updateFileActions();
        QVERIFY(!p.actionNextFile()->isEnabled());
        QVERIFY(!p.actionPrevFile()->isEnabled());
    }

    void cancelledDialogLeavesTheWindowAlone()
    {
        Bix_Viewer w;
        BixViewerProbe p(w);
        p.dir_path() = dir.path();
        p.file_path() = "/keep/x.mpo";
        p.file_name() = "x.mpo";
        ModalCatcher catcher;
        // fileOpen shows the open dialog, which ModalCatcher rejects once. The folder and file
        // fields must keep their values.
        QMetaObject::invokeMethod(&w, "fileOpen");
        QCOMPARE(catcher.dialogsRejected, 1);
        QCOMPARE(p.dir_path(), dir.path());
        QCOMPARE(p.file_path(), "/keep/x.mpo");
        QCOMPARE(p.file_name(), "x.mpo");
    }

    void nonLatin1FolderOpens()
    {
        QTemporaryDir parent;
        // The folder's name holds characters outside Latin-1, and the file inside it must open and
        // be listed.
        const QString path = fixture::writeFile(
            parent, QStringLiteral("M\u00fcnchen \u6771\u4eac/pair.mpo"), mpo({ { 8, 4 }, { 8, 4 } }));
        QVERIFY(!path.isEmpty());
        Bix_Viewer w;
        BixViewerProbe p(w);
        ModalCatcher catcher;
        w.openFileFromCommandLine(path);
        QVERIFY(waitUntilIdle(p));
        QVERIFY(catcher.texts.isEmpty());
        QVERIFY(p.picture_loaded());
        // The file is the only entry in its folder, at index 0.
        QCOMPARE(p.file_index(), 0);
        QCOMPARE(p.dir_list().size(), 1);
    }

    void firstPictureFitsTheAreaLeftByTheStatusBar()
    {
        Bix_Viewer w;
        BixViewerProbe p(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A tall 640 x 960 picture fits by height, so the pixmap's height shows which area was
        // used for the fit.
        w.openFileFromCommandLine(fixture::writeFile(dir, "tall.mpo", mpo({ { 640, 960 }, { 640, 960 } })));
        QVERIFY(waitUntilIdle(p));
        QVERIFY(w.findChild<QStatusBar *>() != nullptr);
        // Equal heights mean the first fit used the scroll area as it is after the status bar
        // appeared.
        QCOMPARE(p.imageLabel()->pixmap().height(), p.scrollArea()->height());
    }

    void realSamplesThroughTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("eye");
        QTest::newRow("mpo") << "sugarshack.mpo" << QSize(640, 480);
        QTest::newRow("jps") << "mario.jps" << QSize(522, 720);
    }

    void realSamplesThroughTheWindow()
    {
        QFETCH(QString, name);
        QFETCH(QSize, eye);
        Bix_Viewer w;
        BixViewerProbe p(w);
        const QString path = samples() + "/" + name;
        BIX_VERIFY_READABLE(path);
        w.openFileFromCommandLine(path);
        QVERIFY(waitUntilIdle(p));
        QVERIFY(p.picture_loaded());
        QCOMPARE(p.source_images().size(), size_t(2));
        for (const cv::Mat &image : p.source_images())
            QCOMPARE(QSize(image.cols, image.rows), eye);
        QVERIFY(!p.parallax_known());
        // The check ends at "#: ", because the position and count depend on the other files in the
        // samples folder.
        QVERIFY(p.status_text().startsWith(
            QString("IMAGE: #: (2), %1x%2; FILE: %3, #: ").arg(eye.width()).arg(eye.height()).arg(name)));
    }
};

QTEST_MAIN(TestLoading)
#include "tst_loading.moc"
