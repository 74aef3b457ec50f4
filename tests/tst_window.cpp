/*
 * Checks the viewer window as it stands right after construction, before any file is read: its
 * title, size, zoom list, toolbars, the tool-button menu, the state of every action, and how a
 * view mode stored in the settings file comes back checked. Each test builds its own Bix_Viewer,
 * and most read its private state through a BixViewerProbe. storeViewMode writes the settings file
 * before a window is built, and cleanup deletes it after every test, so a stored mode never
 * reaches the next test's window. itemTexts and actionByText turn the window's QAction lists into
 * plain strings and lookups that the expected lists can be compared with.
 */
#include "test_window.h"

#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>

namespace {
// Overwrites the settings file with an empty Dir-Path and the given Viewing-Mode; it must run
// before the window is constructed for the stored mode to be read. A failing QVERIFY here returns
// from this helper only, not from the calling test.
void storeViewMode(const QString &value)
{
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The value is written as passed; the data rows give the mode in hex, so mode 10 is stored as
    // "a".
    file.write("Dir-Path=\nViewing-Mode=" + value.toLatin1() + "\n");
}

// The texts of a toolbar's or menu's items; widgets by their class, separators as "-".
QStringList itemTexts(const QList<QAction *> &actions)
{
    // Widget actions appear under the class name of their default widget, so the zoom combo shows
    // as "QComboBox" and the wiggle slider as "QSlider".
    QStringList texts;
    for (QAction *action : actions) {
        if (action->isSeparator())
            texts << QStringLiteral("-");
        else if (auto *widgetAction = qobject_cast<QWidgetAction *>(action))
            texts << QString::fromLatin1(widgetAction->defaultWidget()->metaObject()->className());
        else
            texts << action->text();
    }
    return texts;
}

// Matches the full text, mnemonic '&' included; on duplicates the first child found wins, and
// nullptr comes back when nothing matches.
QAction *actionByText(Bix_Viewer &w, const QString &text)
{
    for (QAction *action : w.findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}
} // namespace

class TestViewerWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test so that a mode stored by one row cannot decide the checked action of
    // the next window.
    void cleanup() { QFile::remove(settingsPath()); }

    void constructionLeavesAnEmptyFitWindow()
    {
        // Without a settings file the window must come up with its defaults.
        QFile::remove(settingsPath());
        Bix_Viewer w;
        BixViewerProbe p(w);

        QVERIFY(w.windowTitle().endsWith(QStringLiteral(":  Bix-Viewer 0.96  ")));
        QCOMPARE(w.windowTitle(), p.base_title());
        QCOMPARE(w.size(), QSize(800, 500));
        // Twelve steps from 300% down to 5%; below 100% they carry one decimal, and the last one
        // has a leading space.
        QCOMPARE(p.zoomCombo()->count(), 12);
        const QStringList zoomTexts { "300%", "250%", "200%", "150%", "100%", "75.0%", "66.7%", "50.0%",
            "33.3%", "25.0%", "10.0%", " 5.0%" };
        for (int i = 0; i < zoomTexts.size(); ++i)
            QCOMPARE(p.zoomCombo()->itemText(i), zoomTexts.at(i));
        QCOMPARE(p.zoomCombo()->currentText(), QStringLiteral("100%"));
        QVERIFY(!p.zoomCombo()->isEnabled());
        QVERIFY(w.findChild<QStatusBar *>() == nullptr);
        QCOMPARE(p.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(p.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(p.wiggleSlider()->minimum(), 0);
        QCOMPARE(p.wiggleSlider()->maximum(), 10);
        QCOMPARE(p.wiggleSlider()->value(), 4);
        QCOMPARE(p.wiggleSlider()->orientation(), Qt::Horizontal);
        QCOMPARE(p.wiggleSlider()->maximumWidth(), 50);
        QVERIFY(p.imageLabel()->pixmap().isNull());
        QCOMPARE(p.scrollArea()->widget(), p.imageLabel());
        QCOMPARE(w.centralWidget(), p.scrollArea());

        QVERIFY(!p.picture_loaded());
        QVERIFY(!p.wiggle_running());
        // The wiggle index starts at 1, not 0, while no wiggle is running.
        QCOMPARE(p.wiggle_index(), uint8_t(1));
        QCOMPARE(p.zoom_factor(), 1.0f);
        QVERIFY(!p.zoom_mode());
        QCOMPARE(p.current_slot(), 0);
        QVERIFY(!p.load_in_progress());
        // The raw buffer exists from the start but holds no bytes and no known format.
        QVERIFY(p.raw_buffer() != nullptr);
        QVERIFY(p.raw_buffer()->bytes.empty());
        QCOMPARE(p.raw_buffer()->format_code, FormatUnknown);
        // Only the first reader slot is filled at construction; it is a child of the window and is
        // idle, and the second slot stays null.
        QVERIFY(p.read_threads()[0] != nullptr);
        QCOMPARE(p.read_threads()[0]->parent(), &w);
        QVERIFY(!p.read_threads()[0]->isRunning());
        QVERIFY(p.read_threads()[1] == nullptr);
        QVERIFY(p.interlace_a().empty() && p.interlace_b().empty());
        QVERIFY(p.source_images().empty() && p.display_images().empty());
        QCOMPARE(p.ini_path(), settingsPath());
    }

    void toolbarsHoldTheirItemsInOrder()
    {
        Bix_Viewer w;
        const QList<QToolBar *> bars = w.findChildren<QToolBar *>();
        // Exactly three toolbars, all at the top and all refusing a context menu.
        QCOMPARE(bars.size(), 3);
        for (QToolBar *bar : bars) {
            QCOMPARE(w.toolBarArea(bar), Qt::TopToolBarArea);
            QCOMPARE(bar->contextMenuPolicy(), Qt::PreventContextMenu);
        }
        QCOMPARE(itemTexts(toolBar(w, "Main")->actions()),
            QStringList({ "QToolButton", "-", "&Open...", "&Previous Image File", "&Next Image File",
                "&Zoom/Fit To Window - Mode", "QComboBox" }));
        QCOMPARE(itemTexts(toolBar(w, "Bix View")->actions()),
            QStringList({ "&Anaglyph Half Color(Red/Cyan)", "&Anaglyph Full Color(Red/Cyan)", "&Left Image",
                "&Right Image", "&Anaglyph Gray(Red/Cyan)", "&Interlace",
                "&Wiggle Mode(in Fit To Window - Mode only)", "QSlider", "&Side by Side" }));
        QCOMPARE(itemTexts(toolBar(w, "All Images")->actions()),
            QStringList({ "&Previous Image", "&All Images", "&Next Image" }));
    }

    void menuHangsOnTheToolButton()
    {
        Bix_Viewer w;
        QToolButton *button = nullptr;
        // Takes the tool button that carries a menu; should there be several, the last one found
        // is kept.
        for (auto *candidate : toolBar(w, "Main")->findChildren<QToolButton *>()) {
            if (candidate->menu())
                button = candidate;
        }
        QVERIFY(button);
        QCOMPARE(itemTexts(toolBar(w, "Main")->actions()).first(), QStringLiteral("QToolButton"));
        // InstantPopup opens the menu on any click instead of running a default action.
        QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->text().isEmpty());
        QCOMPARE(button->menu()->title(), QStringLiteral("&Menu"));
        // The menu repeats the toolbar actions in the same order, split by separators; two
        // separators in a row are expected before About.
        QCOMPARE(itemTexts(button->menu()->actions()),
            QStringList({ "&Open...", "&Previous Image File", "&Next Image File",
                "&Zoom/Fit To Window - Mode", "-", "&Anaglyph Half Color(Red/Cyan)",
                "&Anaglyph Full Color(Red/Cyan)", "&Left Image", "&Right Image", "&Anaglyph Gray(Red/Cyan)",
                "&Interlace", "&Wiggle Mode(in Fit To Window - Mode only)", "&Side by Side", "-",
                "&Previous Image", "&All Images", "&Next Image", "-", "-", "&About", "&Quit" }));
        QVERIFY(w.menuWidget() == nullptr); // no menu bar
    }

    // One row per action: its text, whether it is enabled, checkable and in the view group, its
    // shortcut, and whether it has an icon.
    void actionStates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("hasIcon");
        const QKeySequence none;
        QTest::newRow("open") << "&Open..." << true << false << false << QKeySequence(QKeySequence::Open)
                              << true;
        QTest::newRow("prev file") << "&Previous Image File" << false << false << false << none << true;
        QTest::newRow("next file") << "&Next Image File" << false << false << false << none << true;
        QTest::newRow("zoom fit") << "&Zoom/Fit To Window - Mode" << true << true << false << none << true;
        QTest::newRow("print") << "&Print..." << false << false << false << QKeySequence(QKeySequence::Print)
                               << true;
        // All nine view actions share the same row: enabled, checkable and members of the view
        // group.
        for (const char *text : { "&Anaglyph Half Color(Red/Cyan)", "&Anaglyph Full Color(Red/Cyan)",
                 "&Left Image", "&Right Image", "&Anaglyph Gray(Red/Cyan)", "&Interlace",
                 "&Wiggle Mode(in Fit To Window - Mode only)", "&Side by Side", "&All Images" })
            QTest::newRow(text) << text << true << true << true << none << true;
        QTest::newRow("prev image") << "&Previous Image" << false << false << false << none << true;
        QTest::newRow("next image") << "&Next Image" << false << false << false << none << true;
        QTest::newRow("about") << "&About" << true << false << false << QKeySequence(QKeySequence::New)
                               << true;
        // Quit is the only action here without an icon; it uses Ctrl+Q.
        QTest::newRow("quit") << "&Quit" << true << false << false << QKeySequence(Qt::CTRL | Qt::Key_Q)
                              << false;
    }

    void actionStates()
    {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(bool, checkable);
        QFETCH(bool, grouped);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, hasIcon);
        Bix_Viewer w;
        BixViewerProbe p(w);
        QAction *action = actionByText(w, text);
        QVERIFY(action);
        QCOMPARE(action->isEnabled(), enabled);
        QCOMPARE(action->isCheckable(), checkable);
        // A row counts as grouped only when the action's group is the probe's view group itself.
        QCOMPARE(action->actionGroup() == p.viewGroup(), grouped);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(!action->icon().isNull(), hasIcon);
        if (text == QLatin1String("&Zoom/Fit To Window - Mode"))
            QVERIFY(!action->isChecked());
        QVERIFY(p.viewGroup()->isExclusive());
        QCOMPARE(w.findChildren<QAction *>().size() >= 18, true);
    }

    void storedViewModeIsChecked_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<QString>("checked");
        // Indexed by mode; mode 7 has no action, so the empty string is what a missing checked
        // action compares as.
        const char *const checked[] = { "&Anaglyph Half Color(Red/Cyan)", "&Anaglyph Full Color(Red/Cyan)",
            "&Left Image", "&Right Image", "&Anaglyph Gray(Red/Cyan)", "&Interlace",
            "&Wiggle Mode(in Fit To Window - Mode only)", "", "&All Images", "&Side by Side" };
        // Mode 7 has no action; a mode above 9 checks that of mode 0 and keeps its number.
        for (uint mode = 0; mode <= 12; ++mode)
            QTest::addRow("%u", mode) << QString::number(mode, 16) << mode << checked[mode <= 9 ? mode : 0];
    }

    void storedViewModeIsChecked()
    {
        QFETCH(QString, stored);
        QFETCH(uint, mode);
        QFETCH(QString, checked);
        storeViewMode(stored);
        Bix_Viewer w;
        BixViewerProbe p(w);
        QCOMPARE(p.view_mode(), mode);
        QAction *current = p.viewGroup()->checkedAction();
        // With no checked action the empty QString is compared, which matches the mode 7 row.
        QCOMPARE(current ? current->text() : QString(), checked);
        // Only the check mark: nothing is drawn and no image step is offered.
        QVERIFY(p.imageLabel()->pixmap().isNull());
        QVERIFY(!p.actionPrevImage()->isEnabled());
        QVERIFY(!p.actionNextImage()->isEnabled());
    }

    void quitClosesTheWindow()
    {
        // The window is shown and exposed first, so that Quit turns a visible window invisible.
        auto w = std::make_unique<Bix_Viewer>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QAction *quit = actionByText(*w, "&Quit");
        QVERIFY(quit);
        quit->trigger();
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TestViewerWindow)
#include "tst_window.moc"
