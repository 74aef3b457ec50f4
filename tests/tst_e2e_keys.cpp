// The window's keys wherever its first toolbar stands: the built viewer under a real X server with
// a camera file, its first toolbar (the menu button, Open, the file steps and the zoom box)
// dragged by its handle off the window, where it floats in a window of its own. With the main
// window active, Ctrl+O brings up the open dialog, Ctrl+N the about box and Ctrl+Q ends the
// program; with the floating toolbar active, Ctrl+O and Ctrl+N do as well. Under two styles.

#include "mpo_fixture.h"
#include "x_session.h"

#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTest>

#include <opencv2/core.hpp>

#include <optional>
#include <tuple>

#ifndef BIX_VIEWER_BINARY
#error "BIX_VIEWER_BINARY must name the built viewer"
#endif

namespace {
constexpr int exitDeadlineMs = 10000;
const QString sampleName = QStringLiteral("sugarshack.mpo");
const QString openIcon = QStringLiteral(":/images/fileopen.png");
} // namespace

class TestE2eKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysWorkWithTheFirstToolBarFloated_data();
    void keysWorkWithTheFirstToolBarFloated();

private:
    xsession::Session session;
};

void TestE2eKeys::initTestCase()
{
    BIX_START_X_SESSION(session, BIX_VIEWER_BINARY);
    BIX_VERIFY_READABLE(fixture::samplePath(sampleName));
}

void TestE2eKeys::keysWorkWithTheFirstToolBarFloated_data()
{
    QTest::addColumn<QString>("style");
    for (const xsession::Style &style : xsession::stylesUnderTest())
        QTest::newRow(qPrintable(style.name)) << style.styleOverride;
}

void TestE2eKeys::keysWorkWithTheFirstToolBarFloated()
{
    QFETCH(QString, style);

    xsession::Viewer viewer(session);
    QString error;
    QVERIFY2(viewer.start(QStringLiteral("0"), { fixture::samplePath(sampleName) },
                 xsession::titleShows(sampleName), error, style),
        qPrintable(error));
    viewer.settle();

    // The user drags the first toolbar by its handle to well below the window.
    const QRect window(QPoint(0, 0), viewer.window.geometry.size());
    const QRect firstRow(0, 0, window.width(), xsession::firstToolBarRowDepth);
    cv::Mat shot = viewer.screenshot();
    QVERIFY2(!shot.empty(), "no screenshot");
    const std::optional<QPoint> open = xsession::findIcon(shot, openIcon, firstRow);
    QVERIFY2(open, "no open button on the first toolbar row");
    const std::optional<QPoint> handle =
        xsession::toolBarHandle(shot, window, xsession::iconRect(openIcon, *open), 0, 0);
    QVERIFY2(handle, "no handle of the first toolbar");
    QVERIFY(viewer.drag(*handle, QPoint(handle->x() + 200, window.height() + 200)));
    viewer.settle();

    // It floats: a window of its own, titled as the toolbar, away from the main window, whose
    // first row no longer shows the open button.
    const std::optional<xsession::WindowInfo> floating = viewer.waitForWindow(xsession::titleIs("Main"));
    QVERIFY2(floating, "the first toolbar did not float off the window");
    QVERIFY2(viewer.findWindowAgain(), "the main window is gone");
    QVERIFY2(!floating->geometry.intersects(viewer.window.geometry),
        "the floating toolbar stands on the main window");
    shot = viewer.screenshot();
    viewer.keepShot(QStringLiteral("floated"));
    QVERIFY2(!shot.empty(), "no screenshot");
    QVERIFY2(!xsession::findIcon(shot, openIcon, firstRow), "the open button is still on the main window");

    // Empty when `key` with the window `id` active brings up the window titled `title`, which
    // then closes on Escape; else what went wrong.
    const auto bringsUp = [&](const QString &id, const QString &key, const QString &title) -> QString {
        const QString where = id == viewer.window.id ? QStringLiteral("in the main window")
                                                     : QStringLiteral("in the floating toolbar");
        if (!viewer.press(key, id))
            return QStringLiteral("%1 could not be pressed %2").arg(key, where);
        const std::optional<xsession::WindowInfo> shown = viewer.waitForWindow(xsession::titleIs(title));
        if (!shown)
            return QStringLiteral("%1 %2 brought up no \"%3\"").arg(key, where, title);
        if (!viewer.press(QStringLiteral("Escape"), shown->id)
            || !viewer.waitUntilGone(xsession::titleIs(title)))
            return QStringLiteral("\"%1\" did not close on Escape").arg(title);
        return {};
    };

    // A click into the picture first, as a user gets back to the window. The faults of every key
    // are told together.
    QVERIFY(viewer.click(window.center()));
    const QString inMain = viewer.window.id;
    const QString inToolBar = floating->id;
    const QString openDialog = QStringLiteral("Open Picture File");
    const QString aboutBox = QStringLiteral("About Bix-Viewer");
    QStringList problems;
    for (const auto &[id, key, title] :
        { std::tuple { inMain, "ctrl+o", openDialog }, std::tuple { inMain, "ctrl+n", aboutBox },
            std::tuple { inToolBar, "ctrl+o", openDialog }, std::tuple { inToolBar, "ctrl+n", aboutBox } }) {
        const QString problem = bringsUp(id, QString::fromLatin1(key), title);
        if (!problem.isEmpty())
            problems << problem;
    }

    QVERIFY(viewer.press(QStringLiteral("ctrl+q")));
    if (!viewer.process.waitForFinished(exitDeadlineMs))
        problems << QStringLiteral("ctrl+q in the main window did not end the program");
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    QCOMPARE(viewer.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.process.exitCode(), 0);
}

QTEST_MAIN(TestE2eKeys)
#include "tst_e2e_keys.moc"
