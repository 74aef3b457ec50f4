// The wiggle as a user meets it: the built viewer under a real X server opens an MPO whose left
// eye is pure red and whose right eye is pure blue, with a Fujifilm parallax, in the stored
// wiggle mode. The frames must alternate on screen, paced by the program's clock, and the speed
// must follow the wiggle slider when the user moves it, and they must be drawn in the
// user-interface thread, which stands still while the X server does. Each frame of a file with a
// parallax writes one debug line ("border(esle): " and the border), which the test counts.

#include "mpo_fixture.h"
#include "x_session.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#ifndef BIX_VIEWER_BINARY
#error "BIX_VIEWER_BINARY must name the built viewer"
#endif

namespace {
constexpr int framesDeadlineMs = 10000;
constexpr int countingMs = 2000;
const QString frameLine = QStringLiteral("border(esle): ");

// The colour that fills the middle of the image area of a window screenshot.
enum class Frame { Left, Right, Other };
Frame frameIn(const cv::Mat &shot)
{
    if (shot.empty())
        return Frame::Other;
    const cv::Vec3b p = shot.at<cv::Vec3b>(shot.rows / 2, shot.cols / 2);
    if (p[2] > 200 && p[1] < 60 && p[0] < 60)
        return Frame::Left;
    if (p[0] > 200 && p[1] < 60 && p[2] < 60)
        return Frame::Right;
    return Frame::Other;
}
} // namespace

class TestE2eWiggle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wiggleAlternatesAndFollowsTheSlider();

private:
    // Frames per second that the viewer draws, counted over a while from its debug output.
    double frameRate(xsession::Viewer &viewer);

    xsession::Session session;
    QTemporaryDir files;
};

void TestE2eWiggle::initTestCase()
{
    BIX_START_X_SESSION(session, BIX_VIEWER_BINARY);
    const QByteArray mpo = fixture::redBlueMpo(600, 300, fixture::exifWithFujiParallax(1, 1));
    QVERIFY(!fixture::writeFile(files, QStringLiteral("wiggle.mpo"), mpo).isEmpty());
}

double TestE2eWiggle::frameRate(xsession::Viewer &viewer)
{
    // Frames held up meanwhile (a screenshot holds the X server, and the viewer with it) are
    // drawn first; then what was drawn before is dropped.
    QTest::qWait(500);
    viewer.output();
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(countingMs);
    return viewer.output().count(frameLine) * 1000.0 / double(clock.elapsed());
}

void TestE2eWiggle::wiggleAlternatesAndFollowsTheSlider()
{
    xsession::Viewer viewer(session);
    QString error;
    QVERIFY2(viewer.start(QStringLiteral("6"), { files.filePath(QStringLiteral("wiggle.mpo")) },
                 xsession::titleShows(QStringLiteral("wiggle.mpo")), error),
        qPrintable(error));

    // Both eyes come up in turn.
    bool left = false;
    bool right = false;
    QElapsedTimer waited;
    waited.start();
    while (!(left && right) && waited.elapsed() < framesDeadlineMs
        && viewer.process.state() == QProcess::Running) {
        const Frame frame = frameIn(viewer.screenshot());
        left = left || frame == Frame::Left;
        right = right || frame == Frame::Right;
    }
    QVERIFY2(left && right,
        qPrintable(QStringLiteral("frames seen: left eye %1, right eye %2").arg(left).arg(right)));

    // The slider starts in the middle: a frame every 240 ms. Dragged to its left end, the
    // fastest: a frame every 80 ms.
    const double startRate = frameRate(viewer);
    const cv::Mat shot = viewer.screenshot();
    const QRect toolbars(0, 0, shot.cols, 60);
    const std::optional<QPoint> wiggleButton =
        xsession::findIcon(shot, QStringLiteral(":/images/ana04.png"), toolbars);
    const std::optional<QPoint> sideBySideButton =
        xsession::findIcon(shot, QStringLiteral(":/images/jpg_sbs.png"), toolbars);
    QVERIFY2(wiggleButton && sideBySideButton, "no wiggle or side-by-side button on the toolbar");
    // The slider stands between the two buttons, its handle a little left of its middle: a click
    // near its left end moves the handle there, and the Home key takes it to the end.
    const QPoint nearLeftEnd(wiggleButton->x() + 22, wiggleButton->y());
    QVERIFY(nearLeftEnd.x() < sideBySideButton->x() - 20);
    QVERIFY(viewer.click(nearLeftEnd));
    QVERIFY(viewer.xdotool({ QStringLiteral("key"), QStringLiteral("Home") }));
    const double fastRate = frameRate(viewer);
    const QString rates =
        QStringLiteral("%1 frames a second at the start, %2 with the slider at its left end")
            .arg(startRate)
            .arg(fastRate);
    qInfo().noquote() << rates;
    QVERIFY2(startRate > 2.0 && startRate < 7.0, qPrintable(rates));
    QVERIFY2(fastRate > 2.0 * startRate, qPrintable(rates));

    // The frames are drawn in the user-interface thread, which waits while the X server stands
    // still: no frame comes then, and the wiggle goes on when the server does.
    session.server.pause();
    const auto resumeServer = qScopeGuard([this] { session.server.resume(); });
    const double heldRate = frameRate(viewer);
    session.server.resume();
    const double resumedRate = frameRate(viewer);
    const QString held = QStringLiteral("%1 frames a second while the X server stands still, %2 after")
                             .arg(heldRate)
                             .arg(resumedRate);
    qInfo().noquote() << held;
    QVERIFY2(heldRate < 1.0, qPrintable(held));
    QVERIFY2(resumedRate > 2.0 * startRate, qPrintable(held));
}

QTEST_MAIN(TestE2eWiggle)
#include "tst_e2e_wiggle.moc"
