/*
 * These tests drive MyClock by calling timerHit directly, with no thread or timer running, and
 * count its TimeHit emissions with a QSignalSpy; only runningClockEmitsFromItsThread starts the
 * thread. The remaining tests go through the viewer: its slider's value reaches the clock by a
 * queued signal, and its newTimerValue slot steps the wiggle between images on a picture set by
 * fakeLoadedPicture.
 */
#include "test_window.h"
#include "viewer/my_clock.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {
// Ticks the clock until it has emitted once more; returns the number of
// ticks that took, or -1 when no emission came within a generous bound.
int ticksToNextEmission(MyClock &clock, QSignalSpy &spy)
{
    // Counting from the spy's current size lets calls follow one another, each one measuring a
    // single period.
    const qsizetype before = spy.count();
    for (int ticks = 1; ticks <= 100; ++ticks) {
        clock.timerHit();
        if (spy.count() > before)
            return ticks;
    }
    return -1;
}

// Given in OpenCV's blue-green-red order: red, green and blue, one per image, so the pixel read
// back tells which image is on screen.
const cv::Scalar eyeColours[] = { cv::Scalar(0, 0, 255), cv::Scalar(0, 255, 0), cv::Scalar(255, 0, 0) };
} // namespace

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void ticksBetweenEmissionsFollowSlider_data();
    void ticksBetweenEmissionsFollowSlider();
    void startPaceIsFourthTickThenEveryThird();
    void loweredThresholdEmitsOnNextTick();
    void runningClockEmitsFromItsThread();
    void sliderValueGoesToClock();
    void wiggleFrameOrder_data();
    void wiggleFrameOrder();
    void wiggleStepDoesNothingWhenNotRunning();
};

void TestClock::ticksBetweenEmissionsFollowSlider_data()
{
    QTest::addColumn<uint>("slider");
    QTest::addColumn<int>("ticks");
    // The ticks per emission are (value + 1) / 2 + 1 in integer division: slider 7 gives 8 / 2 + 1
    // = 5.
    const int ticks[] = { 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6 };
    for (uint value = 0; value <= 10; ++value)
        QTest::addRow("slider %u", value) << value << ticks[value];
}

void TestClock::ticksBetweenEmissionsFollowSlider()
{
    QFETCH(uint, slider);
    QFETCH(int, ticks);
    MyClock clock;
    QSignalSpy spy(&clock, &MyClock::TimeHit);
    clock.setTimerPeriod(slider);

    // The first period is dropped because it may differ from the rest: at the default pace, the
    // first emission takes four ticks and the next ones three.
    QVERIFY(ticksToNextEmission(clock, spy) > 0);
    QCOMPARE(ticksToNextEmission(clock, spy), ticks);
    QCOMPARE(ticksToNextEmission(clock, spy), ticks);
}

void TestClock::startPaceIsFourthTickThenEveryThird()
{
    MyClock clock;
    QSignalSpy spy(&clock, &MyClock::TimeHit);
    QCOMPARE(ticksToNextEmission(clock, spy), 4);
    QCOMPARE(ticksToNextEmission(clock, spy), 3);
    QCOMPARE(ticksToNextEmission(clock, spy), 3);
}

void TestClock::loweredThresholdEmitsOnNextTick()
{
    MyClock clock;
    QSignalSpy spy(&clock, &MyClock::TimeHit);
    clock.setTimerPeriod(10);
    for (int i = 0; i < 4; ++i)
        clock.timerHit(); // the count is now 8
    QCOMPARE(spy.count(), 0);

    // Slider 10 needs six ticks and four have passed; at 2 the very next tick emits, so the clock
    // weighs its running count against the new threshold instead of starting over.
    clock.setTimerPeriod(2);
    clock.timerHit();
    QCOMPARE(spy.count(), 1);
}

void TestClock::runningClockEmitsFromItsThread()
{
    MyClock clock;
    QSignalSpy spy(&clock, &MyClock::TimeHit);
    clock.start(QThread::InheritPriority);
    QVERIFY(spy.wait(5000));
    // quit ends the thread's event loop and wait joins it, because destroying a QThread that still
    // runs ends the program.
    clock.quit();
    QVERIFY(clock.wait(5000));
}

void TestClock::sliderValueGoesToClock()
{
    TestWindow t;
    MyClock clock;
    QObject::connect(
        &t.window(), &Bix_Viewer::signal_to_clock, &clock, &MyClock::setTimerPeriod, Qt::QueuedConnection);
    QSignalSpy sent(&t.window(), &Bix_Viewer::signal_to_clock);
    QSignalSpy hits(&clock, &MyClock::TimeHit);

    t.probe().wiggleSlider()->setValue(0);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.first().first().toUInt(), 0u);
    // The connection is queued, so setTimerPeriod(0) runs only once the posted call is delivered
    // here; after that the spy sees one emission per tick, as the table gives for slider 0.
    QCoreApplication::sendPostedEvents(&clock);

    QVERIFY(ticksToNextEmission(clock, hits) > 0);
    QCOMPARE(ticksToNextEmission(clock, hits), 1);
    QCOMPARE(ticksToNextEmission(clock, hits), 1);
}

void TestClock::wiggleFrameOrder_data()
{
    QTest::addColumn<int>("images");
    QTest::addColumn<uint>("rightIndex");
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QList<int>>("next");
    // shown lists the image drawn at each step and next the wiggle index left after it: two images
    // starting at index 1 draw 1, 0, 1, 0 while the index alternates 0, 1.
    QTest::newRow("two images") << 2 << 1u << 1 << QList<int> { 1, 0, 1, 0 } << QList<int> { 0, 1, 0, 1 };
    QTest::newRow("three images") << 3 << 2u << 1 << QList<int> { 1, 0, 2, 0, 2 }
                                  << QList<int> { 0, 2, 0, 2, 0 };
    // Index 2, left over from a three-image picture, draws the right image, 1, and then moves to
    // 0.
    QTest::newRow("carried over from three images")
        << 2 << 1u << 2 << QList<int> { 1, 0, 1 } << QList<int> { 0, 1, 0 };
    QTest::newRow("continues from the left eye")
        << 2 << 1u << 0 << QList<int> { 0, 1, 0 } << QList<int> { 1, 0, 1 };
    // With one image, index 1 points past the end; image 0 is drawn each time and the index stays
    // at 1.
    QTest::newRow("one image") << 1 << 1u << 1 << QList<int> { 0, 0, 0 } << QList<int> { 1, 1, 1 };
}

void TestClock::wiggleFrameOrder()
{
    QFETCH(int, images);
    QFETCH(uint, rightIndex);
    QFETCH(int, startIndex);
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, next);
    TestWindow t;
    BixViewerProbe &p = t.probe();
    std::vector<cv::Mat> pictures;
    for (int i = 0; i < images; ++i)
        pictures.push_back(solidImage(64, 32, eyeColours[i]));
    fakeLoadedPicture(p, pictures, 0, rightIndex);
    p.wiggle_index() = static_cast<uint8_t>(startIndex);

    for (int step = 0; step < shown.size(); ++step) {
        // This is set before every step so that each call of the slot takes its running path.
        p.wiggle_running() = true;
        QVERIFY(QMetaObject::invokeMethod(&t.window(), "newTimerValue"));
        QCOMPARE(int(p.wiggle_index()), next[step]);
        const QColor c = p.imageLabel()->pixmap().toImage().pixelColor(0, 0);
        QCOMPARE(cv::Scalar(c.blue(), c.green(), c.red()), eyeColours[shown[step]]);
    }
}

void TestClock::wiggleStepDoesNothingWhenNotRunning()
{
    TestWindow t;
    BixViewerProbe &p = t.probe();
    fakeLoadedPicture(p, { solidImage(64, 32, eyeColours[0]), solidImage(64, 32, eyeColours[1]) }, 0, 1);
    p.wiggle_index() = 0;
    p.wiggle_running() = false;

    QVERIFY(QMetaObject::invokeMethod(&t.window(), "newTimerValue"));

    QCOMPARE(int(p.wiggle_index()), 0);
    // Nothing was drawn: the label still has no pixmap.
    QVERIFY(p.imageLabel()->pixmap().isNull());
}

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
