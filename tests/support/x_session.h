#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <opencv2/core.hpp>

#include <functional>
#include <optional>

// The real program under a real X server, for the end-to-end tests: a virtual X server, the X
// tools that find, move, shoot and type into windows, and the built viewer copied into a folder
// of its own beside a settings file.
namespace xsession {

// The X tools on the path; each empty where it is not installed.
struct Tools
{
    QString xvfb;
    QString xwininfo;
    QString import; // ImageMagick
    QString xdotool;

    static Tools find();
    // The names of the tools that are missing, empty when all are there.
    QString missing() const;
};

// A virtual X server of 1280 x 1024 pixels at 24 bits on a display number it picks itself; it
// goes with this object.
class XServer
{
public:
    ~XServer();

    // Starts Xvfb and waits until it takes connections. False, with the reason, when it fails.
    bool start(const Tools &tools, QString &error);

    // Stops and resumes the server's process: while it stands still, a program that waits for
    // it (to show what it has drawn, for example) waits in its user-interface thread.
    void pause();
    void resume();

    QString display;

private:
    QProcess process;
};

struct WindowInfo
{
    QString id;
    QString title;
    QRect geometry; // on the screen
};

// The rows of a window, from its top, in which the icons of the first toolbar row stand.
constexpr int firstToolBarRowDepth = 60;

// Where `icon` (an image of the resource tree, drawn unscaled, as on a toolbar) stands in
// `shot`, searched within `within`: the centre of the first place where every opaque pixel of
// the icon matches; nothing when it is not found.
std::optional<QPoint> findIcon(const cv::Mat &shot, const QString &icon, const QRect &within);

// The rectangle of `icon` (an image of the resource tree) drawn unscaled with its centre at
// `centre`, as findIcon gives it.
QRect iconRect(const QString &icon, QPoint centre);

// True when the channels of `a` and `b` differ by at most `tolerance` each.
bool sameColour(const cv::Vec3b &a, const cv::Vec3b &b, int tolerance);

// Where the handle of a toolbar is grabbed in `shot`, in which the window is `window`. The
// toolbars of a style all draw the same handle, and the first one's marks stand alone between the
// window's left edge and the menu button: they, with a plain column before them and two after, in
// the rows of the icon `icon` of the first toolbar row, are looked for in the same rows of the
// toolbar row `rowsDown` rows lower, from the column `fromX` on (a toolbar that follows another
// may start with the other's edge, which the first one's plain columns at the window's edge
// would not match). The point is the middle of the handle's marks; nothing when the style draws
// none or nothing there matches.
std::optional<QPoint> toolBarHandle(
    const cv::Mat &shot, const QRect &window, const QRect &icon, int rowsDown, int fromX);

// A test of a window title for Viewer::start: true for the title of a window that shows the file
// `fileName`, which the title names at its end, in parentheses.
std::function<bool(const QString &)> titleShows(const QString &fileName);

// The same for a title that is `title` and nothing else, as that of a dialog.
std::function<bool(const QString &)> titleIs(const QString &title);

// A widget style that an end-to-end test runs the viewer under: the name of its data rows and the
// value of QT_STYLE_OVERRIDE (empty: the platform's default style).
struct Style
{
    QString name;
    QString styleOverride;
};

// The styles to test under: the default style and "windows"; only one of them when the
// environment variable BIX_E2E_STYLE names it ("default" or a style's name), as the test suite
// runs a program once for each style so that neither run comes near the time limit.
QList<Style> stylesUnderTest();

// In the initTestCase of an end-to-end test program: skips its tests when an X tool is missing
// (the test command installs them), and fails them when the viewer `binary` is not there or the
// server does not start.
#define BIX_START_X_SESSION(session, binary)                                                                 \
    do {                                                                                                     \
        if (!(session).tools.missing().isEmpty())                                                            \
            QSKIP(qPrintable((session).tools.missing()                                                       \
                + QStringLiteral(" not installed; the test command "                                         \
                                 "installs them")));                                                         \
        QString sessionError;                                                                                \
        QVERIFY2((session).start(QStringLiteral(binary), sessionError), qPrintable(sessionError));           \
    } while (false)

// The X tools and a virtual X server for the end-to-end tests of one test program, and the built
// viewer that they run.
struct Session
{
    // Checks the viewer `binary` and starts the server. False, with the reason, when it fails.
    bool start(const QString &binary, QString &error);

    Tools tools = Tools::find();
    XServer server;
    QString viewer;
};

// One run of the built viewer on the session's server, as a user installs it: the program copied
// into a temporary folder beside its settings file. It is stopped, if it still runs, when this
// object goes.
class Viewer
{
public:
    explicit Viewer(const Session &session)
        : session(session)
    {
    }
    ~Viewer();

    // Writes the settings (the viewer's own folder as the last one, so that a folder written back
    // comes from the file opened, and `viewMode` as the stored view mode), starts the program with
    // `arguments` under the widget style `style` (empty: the default) and waits until a window
    // whose title `matches` shows. False, with the reason and the program's output, when it fails.
    bool start(const QString &viewMode, const QStringList &arguments,
        const std::function<bool(const QString &)> &matches, QString &error, const QString &style = {});

    // What the program has written to its debug output (its standard error) since the last read.
    QString output();
    // Reads the debug output until the program has been quiet for a while: by then the redraw or
    // the re-choice that an input caused is done. The lines read.
    QString settle();
    // Reads the window's place and size again, after a move. False when the window is gone.
    bool findWindowAgain();
    // A screenshot of the window, or of the whole screen when `ofScreen`; empty when it failed.
    cv::Mat screenshot(bool ofScreen = false);
    // Runs xdotool with `arguments`; "%w" among them stands for the window. False when it fails.
    bool xdotool(QStringList arguments);
    // A mouse click at `point` of the window.
    bool click(QPoint point);
    // Presses the left button at `from` of the window, moves to `to` in small steps, as a hand
    // does (a toolbar follows the pointer only once it has gone the drag distance, and finds its
    // place from the moves), and lets go there.
    bool drag(QPoint from, QPoint to);
    // Gives the window `id` (by default the viewer's) the input focus and presses `key`, named as
    // xdotool names keys ("ctrl+q"). False when either fails.
    bool press(const QString &key, const QString &id = QStringLiteral("%w"));
    // Turns the mouse wheel by `notches` with the pointer at `point` of the window: towards the
    // end of the picture when positive, towards its start when negative.
    bool wheel(QPoint point, int notches);

    // Clicks the toolbar button that shows the image `icon` (of the resource tree) on the first
    // toolbar row. False when it is not there.
    bool clickToolButton(const QString &icon);
    // Clicks into the trough of the vertical scroll bar near its lower end, which scrolls down by
    // a page while the slider stands above, or near its upper end (`down` false), which scrolls up
    // by a page while the slider stands below. False when nothing on the window changed.
    bool clickVerticalTrough(bool down = true);
    // Moves the window to the screen row `row`, if it stands elsewhere, and reads its place again;
    // `output` gets what the program wrote meanwhile. False when it is not there then.
    bool moveToRow(int row, QString &output);
    // Another window of the program, whose title `matches`, once it shows on the screen (a
    // dialog, a floating toolbar); nothing when it does not within `deadlineMs`.
    std::optional<WindowInfo> waitForWindow(
        const std::function<bool(const QString &)> &matches, int deadlineMs = 5000);
    // True once no window whose title `matches` is left, within `deadlineMs`.
    bool waitUntilGone(const std::function<bool(const QString &)> &matches, int deadlineMs = 5000);
    // Keeps the last screenshot in the folder that BIX_E2E_SHOTS names, if it names one, under the
    // names of the running test function, its data row and `step`.
    void keepShot(const QString &step) const;

    QString path(const QString &name) const { return dir.filePath(name); }

    QProcess process;
    QProcessEnvironment env;
    WindowInfo window;
    QString settings;

private:
    const Session &session;
    QTemporaryDir dir;
    std::function<bool(const QString &)> titleMatches;
};

} // namespace xsession
