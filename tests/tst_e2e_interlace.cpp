// The line interlace as a 3D monitor shows it: the built viewer under a real X server opens an MPO
// whose left eye is pure red and whose right eye is pure blue, in the stored interlace mode; the
// test moves the window to an odd and to an even screen row, switches to zoom mode through the
// toolbar and scrolls, and reads from screenshots of the whole screen which eye every screen row
// shows. Left-eye rows belong on odd screen rows, right-eye rows on even ones, whatever the
// style, the frame, the scroll bars and the window position.

#include "mpo_fixture.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#ifndef BIX_VIEWER_BINARY
#error "BIX_VIEWER_BINARY must name the built viewer"
#endif

namespace {

bool isRed(const cv::Vec3b &p) { return p[2] > 200 && p[1] < 60 && p[0] < 60; }
bool isBlue(const cv::Vec3b &p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }

// Rows of the screen that show the left eye (red) and the right eye (blue) through one column,
// and the first row that shows an eye on the wrong parity.
struct RowCount
{
    int left = 0;
    int right = 0;
    int wrongRow = -1;
};

RowCount countEyeRows(const cv::Mat &screen, int column, int top, int bottom)
{
    RowCount count;
    for (int y = std::max(top, 0); y < std::min(bottom, screen.rows); ++y) {
        const cv::Vec3b p = screen.at<cv::Vec3b>(y, column);
        const bool left = isRed(p);
        const bool right = isBlue(p);
        count.left += left;
        count.right += right;
        if ((left && y % 2 == 0) || (right && y % 2 != 0)) {
            if (count.wrongRow < 0)
                count.wrongRow = y;
        }
    }
    return count;
}
} // namespace

class TestE2eInterlace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void leftEyeOnOddScreenRows_data();
    void leftEyeOnOddScreenRows();

private:
    xsession::Session session;
    QTemporaryDir files;
};

void TestE2eInterlace::initTestCase()
{
    BIX_START_X_SESSION(session, BIX_VIEWER_BINARY);

    // Left eye red, right eye blue, in the sizes the cases need.
    QVERIFY(!fixture::writeFile(files, QStringLiteral("small.mpo"), fixture::redBlueMpo(600, 301)).isEmpty());
    QVERIFY(!fixture::writeFile(files, QStringLiteral("wide.mpo"), fixture::redBlueMpo(1601, 301)).isEmpty());
    QVERIFY(
        !fixture::writeFile(files, QStringLiteral("large.mpo"), fixture::redBlueMpo(1601, 1201)).isEmpty());
}

void TestE2eInterlace::leftEyeOnOddScreenRows_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<bool>("scroll");
    for (const char *style : { "", "windows" }) {
        const char *name = *style ? style : "default style";
        QTest::addRow("%s, fit", name) << style << "small.mpo" << false << false;
        QTest::addRow("%s, zoom with a horizontal scroll bar", name) << style << "wide.mpo" << true << false;
        QTest::addRow("%s, zoom scrolled down", name) << style << "large.mpo" << true << true;
    }
}

void TestE2eInterlace::leftEyeOnOddScreenRows()
{
    QFETCH(QString, style);
    QFETCH(QString, file);
    QFETCH(bool, zoom);
    QFETCH(bool, scroll);

    xsession::Viewer viewer(session);
    const auto isViewer = [&file](
                              const QString &title) { return title.endsWith(QLatin1Char('(') + file + ')'); };
    QString error;
    QVERIFY2(viewer.start(QStringLiteral("5"), { files.filePath(file) }, isViewer, error, style),
        qPrintable(error));
    QVERIFY2(viewer.settle().contains(QStringLiteral("Interlaced Bild")), "no interlace picture drawn");

    if (zoom) {
        // The user switches to zoom mode with the toolbar button.
        const cv::Mat shot = viewer.screenshot();
        const std::optional<QPoint> button =
            xsession::findIcon(shot, QStringLiteral(":/images/fit.png"), QRect(0, 0, shot.cols, 60));
        QVERIFY2(button, "no zoom button on the toolbar");
        QVERIFY(viewer.click(*button));
        QVERIFY2(viewer.settle().contains(QStringLiteral("Interlaced Bild")), "no redraw in zoom mode");
    }
    if (scroll) {
        // A click into the trough of the vertical scroll bar scrolls down by a page, whose height
        // need not be even.
        const QSize size = viewer.window.geometry.size();
        const cv::Mat before = viewer.screenshot();
        QVERIFY(viewer.click(QPoint(size.width() - 7, size.height() - 80)));
        viewer.settle();
        const cv::Mat after = viewer.screenshot();
        QVERIFY2(!before.empty() && !after.empty() && cv::norm(before, after, cv::NORM_INF) > 0,
            "the picture did not scroll");
    }

    // Where the window stands, then at an odd and at an even screen row: the picture is chosen
    // at the draw and again at each move.
    for (int row : { viewer.window.geometry.top(), 101, 200 }) {
        if (row != viewer.window.geometry.top()) {
            QVERIFY(viewer.xdotool({ QStringLiteral("windowmove"), QStringLiteral("%w"), QStringLiteral("0"),
                QString::number(row) }));
            const QString output = viewer.settle();
            QVERIFY(viewer.findWindowAgain());
            QCOMPARE(viewer.window.geometry.top(), row);
            QVERIFY2(output.contains(QStringLiteral("moveEvent")), qPrintable(output));
        }

        const cv::Mat screen = viewer.screenshot(true);
        QVERIFY2(!screen.empty(), "no screenshot");
        const QString shotsDir = qEnvironmentVariable("BIX_E2E_SHOTS");
        if (!shotsDir.isEmpty())
            QFile::copy(viewer.path(QStringLiteral("shot.png")),
                QDir(shotsDir).filePath(
                    QStringLiteral("e2e-interlace-%1-row%2.png")
                        .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'))
                        .arg(row)));
        const QRect g = viewer.window.geometry;
        // Through the middle of the window, below the toolbars and above the status bar.
        const RowCount count = countEyeRows(screen, g.center().x(), g.top() + 45, g.bottom() - 25);
        const QString where =
            QStringLiteral("window at row %1: %2 left-eye rows, %3 right-eye rows; row %4 wrong")
                .arg(row)
                .arg(count.left)
                .arg(count.right)
                .arg(count.wrongRow);
        QVERIFY2(count.left > 100 && count.right > 100, qPrintable(where));
        QVERIFY2(count.wrongRow < 0, qPrintable(where));
    }
}

QTEST_MAIN(TestE2eInterlace)
#include "tst_e2e_interlace.moc"
