/*
 * Runs the viewer program end to end under a private Xvfb server and drives it with X tools:
 * xwininfo finds windows and their geometry, import takes screenshots and xdotool sends mouse and
 * key input. Session checks the viewer binary and starts the XServer, whose display every Viewer
 * of it uses; a Viewer copies the binary into its own folder beside a settings file, starts it
 * with an xcb environment and waits for its window. Later calls use the window id and geometry
 * found at start, which only findWindowAgain refreshes. Each helper process is tied to the test
 * process, and pixel searches in screenshots find icons and toolbar handles by colour within small
 * tolerances.
 */
#include "x_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/types.h>

namespace xsession {
namespace {
    constexpr int pollIntervalMs = 50;
    // The limit for Xvfb to name and accept its display, and for the viewer's first window to
    // appear.
    constexpr int startDeadlineMs = 30000;
    constexpr int settleDeadlineMs = 10000;
    // settle stops once the viewer has written nothing to standard error for this long.
    constexpr int quietMs = 300;

    // Empty when the tool is not on PATH; Tools::missing reports exactly those empty paths.
    QString executable(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

    // A helper process ends with the test process, also when the test dies without unwinding.
    void tieToParent(QProcess &process)
    {
        // The modifier runs in the forked child before exec, so the SIGKILL on parent death
        // applies to the helper itself.
        process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }

    // Stops a process that may still run: a polite request first, then a kill.
    void stopProcess(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        // Three seconds for SIGTERM, then SIGKILL and another wait, so the process has ended
        // before its QProcess goes away.
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

    // Runs a tool to its end; its standard output, or nothing when it failed.
    std::optional<QByteArray> runTool(
        const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
    {
        QProcess tool;
        tieToParent(tool);
        tool.setProcessEnvironment(env);
        tool.start(program, arguments);
        // A tool that runs past 15 s, crashes or exits nonzero gives nullopt, which callers tell
        // apart from a run that succeeded with empty output.
        if (!tool.waitForFinished(15000) || tool.exitStatus() != QProcess::NormalExit
            || tool.exitCode() != 0) {
            stopProcess(tool);
            return std::nullopt;
        }
        return tool.readAllStandardOutput();
    }

    // The environment of a program that talks to the X server on `display`: the real xcb
    // platform, whatever the test itself runs on, with `style` as the widget style when given.
    QProcessEnvironment xEnvironment(
        const QString &display, const QString &runtimeDir, const QString &style = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        // The child then talks only to the X server named in DISPLAY, and no desktop theme plugin
        // changes its look.
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        // Set for the test program itself by Qt Test; a program started from it that inherits it
        // keeps its debug output to itself.
        env.remove(QStringLiteral("QT_QTESTLIB_RUNNING"));
        // Without a style, any override inherited from the test's own environment is dropped, so
        // the default style applies.
        if (style.isEmpty())
            env.remove(QStringLiteral("QT_STYLE_OVERRIDE"));
        else
            env.insert(QStringLiteral("QT_STYLE_OVERRIDE"), style);
        return env;
    }

    // The first top-level window whose title `matches`, from xwininfo's tree.
    std::optional<WindowInfo> findWindow(const Tools &tools, const QProcessEnvironment &env,
        const std::function<bool(const QString &)> &matches)
    {
        const std::optional<QByteArray> tree =
            runTool(tools.xwininfo, { QStringLiteral("-root"), QStringLiteral("-tree") }, env);
        if (!tree)
            return std::nullopt;
        // A child of the root: its id, its title, its size and its absolute position.
        static const QRegularExpression line(QStringLiteral(
            "^\\s*(0x[0-9a-f]+) \"(.*)\": .*\\s(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)"));
        // Lines without a quoted title, such as unnamed windows, do not match. A line such as
        // 0x1a00003 "Bix": ("bix" "Bix")  800x600+0+0  +100+50 gives the id, the title and
        // QRect(100, 50, 800, 600): the size, then the absolute position, skipping the offset
        // relative to the parent.
        for (const QString &text : QString::fromUtf8(*tree).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = line.match(text);
            // The first match in tree order wins, so two windows with matching titles give the one
            // listed first.
            if (m.hasMatch() && matches(m.captured(2)))
                return WindowInfo { m.captured(1), m.captured(2),
                    QRect(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(3).toInt(),
                        m.captured(4).toInt()) };
        }
        return std::nullopt;
    }

    // Polls findWindow until the window is there, `deadlineMs` passes or `owner` ends.
    std::optional<WindowInfo> pollForWindow(const Tools &tools, const QProcessEnvironment &env,
        const std::function<bool(const QString &)> &matches, const QProcess &owner, int deadlineMs)
    {
        const QDeadlineTimer deadline(deadlineMs);
        std::optional<WindowInfo> window;
        // The assignment in the condition searches before any deadline check, so even an expired
        // deadline gets one search; the loop also ends with nullopt once the owner is no longer
        // running.
        while (!(window = findWindow(tools, env, matches)) && !deadline.hasExpired()
            && owner.state() == QProcess::Running)
            QTest::qWait(pollIntervalMs);
        return window;
    }

    // True when the window `id` and all that hold it are mapped: it shows on the screen.
    bool isViewable(const Tools &tools, const QProcessEnvironment &env, const QString &id)
    {
        const std::optional<QByteArray> info = runTool(tools.xwininfo, { QStringLiteral("-id"), id }, env);
        // A window that exists but is unmapped, and a failed xwininfo run, both give false.
        return info && info->contains("Map State: IsViewable");
    }

    // A screenshot of the window `id` ("root" for the whole screen) as an 8-bit BGR image, made
    // through the file `path`; empty when it could not be taken.
    cv::Mat screenshot(
        const Tools &tools, const QProcessEnvironment &env, const QString &id, const QString &path)
    {
        // The old file goes first, so an earlier shot is never loaded in place of one that import
        // did not write.
        QFile::remove(path);
        if (!runTool(tools.import, { QStringLiteral("-window"), id, path }, env))
            return {};
        const QImage shot = QImage(path).convertToFormat(QImage::Format_RGB888);
        if (shot.isNull())
            return {};
        // The Mat wraps the QImage's buffer without copying and is valid only while shot lives;
        // cvtColor copies the pixels into bgr in BGR order.
        const cv::Mat view(shot.height(), shot.width(), CV_8UC3, const_cast<uchar *>(shot.constBits()),
            static_cast<size_t>(shot.bytesPerLine()));
        cv::Mat bgr;
        cv::cvtColor(view, bgr, cv::COLOR_RGB2BGR);
        return bgr;
    }

    // Runs xdotool with `arguments`; false when it fails.
    bool xdotool(const Tools &tools, const QProcessEnvironment &env, const QStringList &arguments)
    {
        return runTool(tools.xdotool, arguments, env).has_value();
    }
} // namespace

Tools Tools::find()
{
    // Each path stays empty when its tool is not found; missing() names those.
    return { executable("Xvfb"), executable("xwininfo"), executable("import"), executable("xdotool") };
}

QString Tools::missing() const
{
    // An empty result means all four tools were found; each name carries its package in
    // parentheses.
    QStringList names;
    if (xvfb.isEmpty())
        names << QStringLiteral("Xvfb (xvfb)");
    if (xwininfo.isEmpty())
        names << QStringLiteral("xwininfo (x11-utils)");
    if (import.isEmpty())
        names << QStringLiteral("import (imagemagick)");
    if (xdotool.isEmpty())
        names << QStringLiteral("xdotool");
    return names.join(QStringLiteral(", "));
}

XServer::~XServer() { stopProcess(process); }

bool XServer::start(const Tools &tools, QString &error)
{
    tieToParent(process);
    // Separate channels keep the server's messages out of standard output, which must hold only
    // the display number; standard error then explains a failure.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd 1: the server takes the first free display and writes its number to stdout.
    // -noreset: an X server resets when its last client leaves and refuses connections
    // meanwhile; every viewer of a test is such a last client.
    process.start(tools.xvfb,
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("1280x1024x24") });
    if (!process.waitForStarted(5000)) {
        error = QStringLiteral("Xvfb did not start: ") + process.errorString();
        return false;
    }
    QByteArray out;
    const QDeadlineTimer deadline(startDeadlineMs);
    // Reads until the newline that ends the number, the deadline, or the server's exit, whichever
    // comes first.
    while (!out.contains('\n') && !deadline.hasExpired() && process.state() == QProcess::Running) {
        process.waitForReadyRead(pollIntervalMs);
        out += process.readAllStandardOutput();
    }
    bool ok = false;
    // trimmed drops the newline: an output of "99\n" gives 99 and the display ":99".
    const int number = out.trimmed().toInt(&ok);
    if (!ok) {
        error = QStringLiteral("Xvfb named no display: ")
            + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    display = QStringLiteral(":") + QString::number(number);

    // The server names its display before it may take connections: wait until a client gets in.
    const QProcessEnvironment env = xEnvironment(display, QDir::tempPath());
    // The same deadline as the wait for the number, so both waits together end within the start
    // limit; the temporary folder serves as runtime folder only for this check.
    while (!runTool(tools.xwininfo, { QStringLiteral("-root") }, env)) {
        if (deadline.hasExpired()) {
            error = QStringLiteral("the X server on ") + display + QStringLiteral(" takes no connection");
            return false;
        }
        QTest::qWait(pollIntervalMs);
    }
    return true;
}

void XServer::pause()
{
    // SIGSTOP freezes the server so that every client's requests stall until resume sends SIGCONT;
    // nothing is sent when the server is not running.
    if (process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(process.processId()), SIGSTOP);
}

void XServer::resume()
{
    if (process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
}

std::optional<QPoint> findIcon(const cv::Mat &shot, const QString &icon, const QRect &within)
{
    // ARGB32 makes the alpha of each icon pixel readable.
    const QImage image = QImage(icon).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || shot.empty())
        return std::nullopt;
    // The search area is clipped to the screenshot so that no read leaves it.
    const QRect area = within.intersected(QRect(0, 0, shot.cols, shot.rows));
    const auto matchesAt = [&](int x0, int y0) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Only fully opaque icon pixels are compared; any others match whatever lies under
                // them.
                if (qAlpha(p) != 255)
                    continue;
                const cv::Vec3b s = shot.at<cv::Vec3b>(y0 + y, x0 + x);
                // The screenshot is BGR, so s[2] is red; each channel may differ by at most 2.
                if (std::abs(s[2] - qRed(p)) > 2 || std::abs(s[1] - qGreen(p)) > 2
                    || std::abs(s[0] - qBlue(p)) > 2)
                    return false;
            }
        return true;
    };
    // Scans top to bottom, then left to right; QRect's bottom and right are inclusive, hence the
    // +1. A 24x24 icon found with its top left at (100, 5) returns its centre (112, 17).
    for (int y = area.top(); y + image.height() <= area.bottom() + 1; ++y)
        for (int x = area.left(); x + image.width() <= area.right() + 1; ++x)
            if (matchesAt(x, y))
                return QPoint(x + image.width() / 2, y + image.height() / 2);
    return std::nullopt;
}

QRect iconRect(const QString &icon, QPoint centre)
{
    // Inverts findIcon's centre: (112, 17) with a 24x24 icon gives QRect(100, 5, 24, 24); an odd
    // size loses half a pixel to integer division.
    const QSize size = QImage(icon).size();
    return QRect(centre - QPoint(size.width() / 2, size.height() / 2), size);
}

bool sameColour(const cv::Vec3b &a, const cv::Vec3b &b, int tolerance)
{
    // Per-channel absolute difference, with the tolerance itself still counting as the same.
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance
        && std::abs(a[2] - b[2]) <= tolerance;
}

std::optional<QPoint> toolBarHandle(
    const cv::Mat &shot, const QRect &window, const QRect &icon, int rowsDown, int fromX)
{
    // Marks are sought only in the first 40 columns of the window.
    constexpr int widest = 40;
    const int left = window.left();
    // A column is a mark when any pixel in the icon's rows differs by more than 24 from the
    // window's leftmost column in that row, which serves as the background.
    const auto isMark = [&](int x) {
        for (int y = icon.top(); y <= icon.bottom(); ++y)
            if (!sameColour(shot.at<cv::Vec3b>(y, x), shot.at<cv::Vec3b>(y, left), 24))
                return true;
        return false;
    };
    // The marks end where three plain columns follow them.
    int first = -1;
    int last = -1;
    // Marks at columns 13 to 16 give first 13 and last 16; plain columns 17, 18 and 19 then end
    // the loop at 20.
    for (int x = left + 1; x < left + widest && (last < 0 || x <= last + 3); ++x) {
        if (!isMark(x))
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    if (first < 0)
        return std::nullopt;
    // The cut-out spans one column before the first mark to two after the last: for first 13 and
    // last 16 it starts at 12 and is 7 wide, and grab below lies at column 14 minus 12, that is 2,
    // halfway down.
    const cv::Mat handle = shot(cv::Rect(first - 1, icon.top(), last + 3 - (first - 1), icon.height()));
    const QPoint grab((first + last) / 2 - (first - 1), icon.height() / 2);

    // The same cut-out is then sought rowsDown rows below the icon, from fromX to the window's
    // right edge; a row outside the screenshot gives nullopt.
    const int top = icon.top() + rowsDown;
    if (top < 0 || top + handle.rows > shot.rows)
        return std::nullopt;
    for (int x = std::max(fromX, 0); x + handle.cols <= std::min(window.right() + 1, shot.cols); ++x) {
        cv::Mat difference;
        cv::absdiff(shot(cv::Rect(x, top, handle.cols, handle.rows)), handle, difference);
        double largest = 0;
        // reshape(1) flattens the channels, so largest is the greatest difference in any channel
        // of any pixel; the first place within 2 returns its grab point.
        cv::minMaxLoc(difference.reshape(1), nullptr, &largest);
        if (largest <= 2)
            return QPoint(x, top) + grab;
    }
    return std::nullopt;
}

std::function<bool(const QString &)> titleShows(const QString &fileName)
{
    // For "a.mpo" the title must end with "(a.mpo)".
    const QString tail = QLatin1Char('(') + fileName + QLatin1Char(')');
    return [tail](const QString &title) { return title.endsWith(tail); };
}

std::function<bool(const QString &)> titleIs(const QString &title)
{
    return [title](const QString &shown) { return shown == title; };
}

QList<Style> stylesUnderTest()
{
    // The default style carries no override; "windows" sets it.
    const QList<Style> styles { { QStringLiteral("default style"), QString() },
        { QStringLiteral("windows"), QStringLiteral("windows") } };
    // BIX_E2E_STYLE unset runs both styles, "default" only the first, and any other value only
    // that style, named by itself.
    const QString chosen = qEnvironmentVariable("BIX_E2E_STYLE");
    if (chosen.isEmpty())
        return styles;
    if (chosen == QLatin1String("default"))
        return { styles.first() };
    return { { chosen, chosen } };
}

bool Session::start(const QString &binary, QString &error)
{
    viewer = binary;
    // Checked before the server starts, so a missing binary costs no X server.
    if (!QFileInfo(binary).isExecutable()) {
        error = QStringLiteral("no viewer program at ") + binary;
        return false;
    }
    return server.start(tools, error);
}

Viewer::~Viewer() { stopProcess(process); }

bool Viewer::start(const QString &viewMode, const QStringList &arguments,
    const std::function<bool(const QString &)> &matches, QString &error, const QString &style)
{
    // The copy and its Bix-Viewer.ini share dir, which is also the working directory, so one run
    // never reads another's settings.
    const QString program = dir.filePath(QStringLiteral("bix-viewer"));
    settings = dir.filePath(QStringLiteral("Bix-Viewer.ini"));
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    // QFile::copy does not overwrite an existing file, so a second start on the same Viewer fails
    // here.
    if (!dir.isValid() || !QFile::copy(session.viewer, program)
        || !QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner)) {
        error = QStringLiteral("cannot copy the viewer ") + session.viewer;
        return false;
    }
    // Owner-only permissions, as Qt expects of XDG_RUNTIME_DIR; with others it warns.
    if (!QDir().mkpath(runtime)
        || !QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        error = QStringLiteral("cannot make the runtime folder ") + runtime;
        return false;
    }
    {
        QSettings ini(settings, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Dir-Path"), dir.path());
        ini.setValue(QStringLiteral("Viewing-Mode"), viewMode);
    }
    env = xEnvironment(session.server.display, runtime, style);
    titleMatches = matches;
    tieToParent(process);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    // output and settle read this channel, the viewer's standard error.
    process.setReadChannel(QProcess::StandardError);
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        error = QStringLiteral("the viewer did not start: ") + process.errorString();
        return false;
    }
    // The poll ends early when the viewer exits; the error then carries what it wrote to standard
    // error.
    const std::optional<WindowInfo> shown =
        pollForWindow(session.tools, env, titleMatches, process, startDeadlineMs);
    if (!shown) {
        error = QStringLiteral("no viewer window with the title expected; program output:\n") + output();
        return false;
    }
    window = *shown;
    return true;
}

QString Viewer::output() { return QString::fromLocal8Bit(process.readAllStandardError()); }

QString Viewer::settle()
{
    QString lines;
    const QDeadlineTimer deadline(settleDeadlineMs);
    // Gathers standard error until the viewer is quiet for 300 ms or 10 s pass, and also serves as
    // a pause for the viewer to react; the last read catches what arrived as the loop ended.
    while (process.waitForReadyRead(quietMs) && !deadline.hasExpired())
        lines += output();
    return lines + output();
}

bool Viewer::findWindowAgain()
{
    // A failed search keeps the old id and geometry.
    const std::optional<WindowInfo> found = findWindow(session.tools, env, titleMatches);
    if (found)
        window = *found;
    return found.has_value();
}

cv::Mat Viewer::screenshot(bool ofScreen)
{
    // Every shot goes to the same shot.png, which keepShot copies.
    return xsession::screenshot(session.tools, env, ofScreen ? QStringLiteral("root") : window.id,
        dir.filePath(QStringLiteral("shot.png")));
}

bool Viewer::xdotool(QStringList arguments)
{
    // "%w" in any argument becomes the current window id, so a command after findWindowAgain
    // reaches the window found last.
    arguments.replaceInStrings(QStringLiteral("%w"), window.id);
    return xsession::xdotool(session.tools, env, arguments);
}

bool Viewer::click(QPoint point)
{
    // With --window the point counts from the window's top left.
    return xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), QStringLiteral("%w"),
        QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
        QStringLiteral("1") });
}

bool Viewer::clickToolButton(const QString &icon)
{
    const cv::Mat shot = screenshot();
    // Only the rows above firstToolBarRowDepth are searched, and false follows when no icon is
    // found or the click fails.
    const std::optional<QPoint> button = findIcon(shot, icon, QRect(0, 0, shot.cols, firstToolBarRowDepth));
    return button && click(*button);
}

bool Viewer::clickVerticalTrough(bool down)
{
    const QSize size = window.geometry.size();
    const cv::Mat before = screenshot();
    // The point comes from the window's size: for an 800x600 window, scrolling down clicks (793,
    // 520).
    if (!click(QPoint(size.width() - 7, down ? size.height() - 80 : firstToolBarRowDepth + 20)))
        return false;
    settle();
    const cv::Mat after = screenshot();
    // Any changed pixel counts as a scroll; an empty screenshot gives false.
    return !before.empty() && !after.empty() && cv::norm(before, after, cv::NORM_INF) > 0;
}

bool Viewer::moveToRow(int row, QString &output)
{
    output.clear();
    // Already at the row: no move, and output stays empty.
    if (window.geometry.top() == row)
        return true;
    if (!xdotool({ QStringLiteral("windowmove"), QStringLiteral("%w"), QStringLiteral("0"),
            QString::number(row) }))
        return false;
    output = settle();
    // The geometry changes only through findWindowAgain, so the new search confirms that the move
    // took.
    return findWindowAgain() && window.geometry.top() == row;
}

std::optional<WindowInfo> Viewer::waitForWindow(
    const std::function<bool(const QString &)> &matches, int deadlineMs)
{
    // A window is made before it is mapped; keys and clicks reach it only once it shows.
    const QDeadlineTimer deadline(deadlineMs);
    for (;;) {
        const std::optional<WindowInfo> found =
            pollForWindow(session.tools, env, matches, process, int(deadline.remainingTime()));
        if (!found || isViewable(session.tools, env, found->id))
            return found;
        if (deadline.hasExpired())
            return std::nullopt;
        QTest::qWait(pollIntervalMs);
    }
}

bool Viewer::waitUntilGone(const std::function<bool(const QString &)> &matches, int deadlineMs)
{
    const QDeadlineTimer deadline(deadlineMs);
    while (findWindow(session.tools, env, matches)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(pollIntervalMs);
    }
    return true;
}

void Viewer::keepShot(const QString &step) const
{
    // Without BIX_E2E_SHOTS nothing is kept. Test "clicks", tag "default style" and step "after"
    // give e2e-clicks-default-style-after.png, and an existing file of that name is not
    // overwritten.
    const QString shotsDir = qEnvironmentVariable("BIX_E2E_SHOTS");
    if (shotsDir.isEmpty())
        return;
    const QString name = QStringLiteral("e2e-%1-%2-%3.png")
                             .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                 QString::fromLatin1(QTest::currentDataTag()), step)
                             .replace(QLatin1Char(' '), QLatin1Char('-'));
    QFile::copy(path(QStringLiteral("shot.png")), QDir(shotsDir).filePath(name));
}

bool Viewer::drag(QPoint from, QPoint to)
{
    // Eight moves, 20 ms apart, between the press and the release.
    constexpr int steps = 8;
    const QString pause = QStringLiteral("0.02");
    const auto moveTo = [](QPoint p) {
        return QStringList { QStringLiteral("mousemove"), QStringLiteral("--window"), QStringLiteral("%w"),
            QString::number(p.x()), QString::number(p.y()) };
    };
    // One run of xdotool for the whole gesture, with a pause after each step so that the program
    // sees every move as an event of its own.
    QStringList arguments = moveTo(from);
    arguments << QStringLiteral("mousedown") << QStringLiteral("1");
    for (int i = 1; i <= steps; ++i)
        arguments << QStringLiteral("sleep") << pause << moveTo(from + (to - from) * i / steps);
    arguments << QStringLiteral("sleep") << pause << QStringLiteral("mouseup") << QStringLiteral("1");
    return xdotool(arguments);
}

bool Viewer::press(const QString &key, const QString &id)
{
    // --sync waits until the window named by id, which may be a dialog, has the focus; when
    // focusing fails, no key is sent.
    return xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), id })
        && xdotool({ QStringLiteral("key"), key });
}

// A negative count sends button 4 and any other sends 5, repeated as many times as the count's
// absolute value.
bool Viewer::wheel(QPoint point, int notches)
{
    // X reports the wheel as buttons 4 (up) and 5 (down), one click a notch.
    return xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), QStringLiteral("%w"),
        QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
        QStringLiteral("--repeat"), QString::number(std::abs(notches)),
        notches < 0 ? QStringLiteral("4") : QStringLiteral("5") });
}

} // namespace xsession
