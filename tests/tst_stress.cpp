#include "mpo_fixture.h"
#include "test_window.h"
#include "viewer/my_clock.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <opencv2/imgcodecs.hpp>

#include <random>

// The window under bursts of work while reads are under way: many folder
// steps, the window going away during a read, and resizes and view changes
// while the wiggle runs at its fastest. Bounded by counts, not by time.
namespace {
constexpr int FileCount = 20;
constexpr int StepCount = 200;

// Each file is known by the width of its left eye.
int leftWidth(int index) { return 2000 + 8 * index; }

QString fileName(int index) { return QStringLiteral("f%1.mpo").arg(index, 2, 10, QLatin1Char('0')); }

// The colour at the middle of the picture on the label.
QColor middleColour(BixViewerProbe &p)
{
    const QImage image = p.imageLabel()->pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}
} // namespace

class TestStress : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A right eye of 2000 x 1500 noise makes every file over a megabyte
        // long, so that reads take a while; it is encoded once and shared.
        cv::Mat noise(1500, 2000, CV_8UC3);
        cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(255));
        std::vector<uint8_t> encoded;
        QVERIFY(cv::imencode(".jpg", noise, encoded, { cv::IMWRITE_JPEG_QUALITY, 75 }));
        const QByteArray right(reinterpret_cast<const char *>(encoded.data()), qsizetype(encoded.size()));
        for (int i = 0; i < FileCount; ++i) {
            const QByteArray left =
                fixture::jpegBytes(leftWidth(i), 1500, cv::Scalar(10 * i, 80, 200 - 5 * i));
            QVERIFY(!fixture::writeFile(dir, fileName(i), fixture::buildMpo({ left, right })).isEmpty());
        }
    }

    void init()
    {
        // A window that goes with a running thread is a fault, not a warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Destroyed while thread")));
    }

    void burstOfFolderStepsShowsTheLastFileAskedFor()
    {
        TestWindow tw;
        Bix_Viewer &w = tw.window();
        BixViewerProbe &p = tw.probe();
        w.resize(640, 480);
        w.show();
        w.openFileFromCommandLine(dir.filePath(fileName(0)));
        QVERIFY(waitUntilIdle(p));
        QCOMPARE(p.dir_list().size(), FileCount);

        QSignalSpy messages(w.statusBar(), &QStatusBar::messageChanged);
        std::mt19937 random(2024);
        int stepsWhileReading = 0;
        for (int step = 0; step < StepCount; ++step) {
            // Mostly forward, so that the walk reaches far into the folder
            // and also knocks at its end.
            const bool forward = random() % 5 < 3;
            QMetaObject::invokeMethod(&w, forward ? "higher_FileNo" : "lower_FileNo");
            if (p.read_under_way())
                ++stepsWhileReading;
            if (random() % 3 == 0)
                QCoreApplication::processEvents();
        }
        const QString wanted = p.file_name();
        QCOMPARE(p.file_path(), dir.filePath(wanted));
        QVERIFY(waitUntilIdle(p));
        QVERIFY(!p.load_in_progress());

        QVERIFY2(stepsWhileReading > StepCount / 4, "the burst did not overlap the reads");
        const int index = p.file_index();
        QCOMPARE(p.file_name(), wanted);
        QCOMPARE(wanted, fileName(index));
        QCOMPARE(p.read_threads()[0]->readPath(), p.file_path());
        QCOMPARE(p.source_images()[0].cols, leftWidth(index));
        QCOMPARE(w.windowTitle(), p.base_title() + "(" + wanted + ")");
        QVERIFY(p.status_file().startsWith("; FILE: " + wanted + ","));
        QVERIFY(!messages.isEmpty());
        QVERIFY2(messages.last().at(0).toString().contains("; FILE: " + wanted + ","),
            qPrintable(messages.last().at(0).toString()));
    }

    void windowGoesDuringARead_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("destroyed at once") << "destroy";
        QTest::newRow("closed, then destroyed") << "close";
        QTest::newRow("destroyed after an event pass") << "events";
        QTest::newRow("destroyed after a folder step") << "step";
        QTest::newRow("deleteLater") << "later";
    }

    void windowGoesDuringARead()
    {
        QFETCH(QString, how);
        auto tw = std::make_unique<TestWindow>();
        Bix_Viewer &w = tw->window();
        w.show();
        w.openFileFromCommandLine(dir.filePath(fileName(7)));
        QVERIFY(tw->probe().read_under_way());
        if (how == "close") {
            QVERIFY(w.close());
        } else if (how == "events") {
            QCoreApplication::processEvents();
        } else if (how == "step") {
            QMetaObject::invokeMethod(&w, "higher_FileNo");
        }
        if (how == "later") {
            // The window is handed to the event loop; the test keeps no hold.
            auto *window = new Bix_Viewer;
            QPointer<Bix_Viewer> alive(window);
            window->openFileFromCommandLine(dir.filePath(fileName(3)));
            window->deleteLater();
            QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 30000);
        }
        // The destructor waits for the read; the end signal of the gone
        // window's reader is dropped with it.
        tw.reset();
        QCoreApplication::processEvents();
    }

    void resizeAndViewStormDuringTheFastestWiggle()
    {
        // Left eye red, right eye blue: the wiggle frames tell them apart.
        const QString path = fixture::writeFile(dir, "wiggle.mpo",
            fixture::redBlueMpo(1200, 900));
        QVERIFY(!path.isEmpty());
        TestWindow tw;
        Bix_Viewer &w = tw.window();
        BixViewerProbe &p = tw.probe();
        // The clock as the program's entry point connects it.
        MyClock clock;
        QObject::connect(&clock, SIGNAL(TimeHit()), &w, SLOT(newTimerValue()), Qt::QueuedConnection);
        QObject::connect(
            &w, &Bix_Viewer::signal_to_clock, &clock, &MyClock::setTimerPeriod, Qt::QueuedConnection);
        clock.start(QThread::InheritPriority);
        w.resize(640, 480);
        w.show();
        w.openFileFromCommandLine(path);
        QVERIFY(waitUntilIdle(p));
        QVERIFY(p.picture_loaded());
        QVERIFY(!p.zoom_mode());
        QMetaObject::invokeMethod(&w, "BixView_04");
        p.wiggleSlider()->setValue(p.wiggleSlider()->minimum());
        QMetaObject::invokeMethod(&w, "on_Slider_WiggleMode_valueChanged");

        const char *views[] = { "BixView_00", "BixView_01", "JPG_L_View", "JPG_R_View", "BixView_02",
            "BixView_03", "JPG_All_View", "BixView_06", "BixView_05" };
        for (int i = 0; i < 300; ++i) {
            // Now and then smaller than the toolbars leave room for.
            if (i % 25 == 0)
                w.resize(1, 1);
            else
                w.resize(120 + (i * 37) % 900, 90 + (i * 53) % 700);
            if (i % 7 == 0)
                QMetaObject::invokeMethod(&w, views[(i / 7) % std::size(views)]);
            else if (i % 7 == 1)
                QMetaObject::invokeMethod(&w, "BixView_04");
            if (i % 3 == 0)
                QMetaObject::invokeMethod(&w, "newTimerValue");
            QCoreApplication::processEvents();
        }
        clock.quit();
        QVERIFY(clock.wait(10000));
        QCoreApplication::processEvents(); // ticks still queued

        // The wiggle goes on alternating the eyes in the last window size.
        w.resize(400, 300);
        QMetaObject::invokeMethod(&w, "BixView_04");
        QCOMPARE(p.view_mode(), View_Wiggle);
        QMetaObject::invokeMethod(&w, "newTimerValue");
        const QColor first = middleColour(p);
        QMetaObject::invokeMethod(&w, "newTimerValue");
        const QColor second = middleColour(p);
        QVERIFY(first.isValid() && second.isValid());
        QVERIFY2(first != second, qPrintable(first.name() + " " + second.name()));
        for (const QColor &colour : { first, second })
            QVERIFY2(colour.red() > 200 || colour.blue() > 200, qPrintable(colour.name()));
        QVERIFY(p.imageLabel()->pixmap().width() <= 400);
    }
};

QTEST_MAIN(TestStress)
#include "tst_stress.moc"
