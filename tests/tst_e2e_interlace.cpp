// The line interlace as a 3D monitor shows it: the built viewer under a real X server opens an MPO
// whose left eye is pure red and whose right eye is pure blue, in the stored interlace mode; the
// test moves the window to an odd and to an even screen row, switches to zoom mode through the
// toolbar and scrolls, and reads from screenshots of the whole screen which eye every screen row
// shows. Left-eye rows belong on odd screen rows, right-eye rows on even ones, whatever the
// style, the frame, the scroll bars and the window position.

#include "interlace_screen.h"
#include "mpo_fixture.h"
#include "x_session.h"

#include <QTemporaryDir>
#include <QTest>

#ifndef BIX_VIEWER_BINARY
#error "BIX_VIEWER_BINARY must name the built viewer"
#endif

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
    for (const xsession::Style &style : xsession::stylesUnderTest()) {
        const QByteArray name = style.name.toUtf8();
        QTest::addRow("%s, fit", name.constData()) << style.styleOverride << "small.mpo" << false << false;
        QTest::addRow("%s, zoom with a horizontal scroll bar", name.constData())
            << style.styleOverride << "wide.mpo" << true << false;
        QTest::addRow("%s, zoom scrolled down", name.constData())
            << style.styleOverride << "large.mpo" << true << true;
    }
}

void TestE2eInterlace::leftEyeOnOddScreenRows()
{
    QFETCH(QString, style);
    QFETCH(QString, file);
    QFETCH(bool, zoom);
    QFETCH(bool, scroll);

    xsession::Viewer viewer(session);
    QString error;
    // Zoom mode, where asked for, as the user switches to it with the toolbar button.
    QVERIFY2(interlacescreen::startViewer(viewer, files, file, style, zoom, error), qPrintable(error));
    if (scroll) {
        // A click into the trough of the vertical scroll bar scrolls down by a page, whose height
        // need not be even.
        QVERIFY2(viewer.clickVerticalTrough(), "the picture did not scroll");
    }

    // Where the window stands, then at an odd and at an even screen row: the picture is chosen
    // at the draw and again at each move.
    for (int row : { viewer.window.geometry.top(), 101, 200 }) {
        if (row != viewer.window.geometry.top()) {
            QString output;
            QVERIFY(viewer.moveToRow(row, output));
            QVERIFY2(output.contains(QStringLiteral("moveEvent")), qPrintable(output));
        }

        const cv::Mat screen = viewer.screenshot(true);
        QVERIFY2(!screen.empty(), "no screenshot");
        viewer.keepShot(QStringLiteral("row%1").arg(row));
        const QString problem = interlacescreen::eyeRowProblem(
            screen, 0, viewer.window.geometry, QStringLiteral("window at row %1").arg(row));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

QTEST_MAIN(TestE2eInterlace)
#include "tst_e2e_interlace.moc"
