/*
 * Builds the window's toolbars, actions and the menu behind the "Main" toolbar's button, and shows
 * the about box. Each action comes from one helper that connects it to its slot and places it on a
 * toolbar and in the menu. The view actions also join one exclusive group, so at most one view
 * mode is checked at a time. createActionsAndToolBars reads view_mode and places zoomCombo and
 * wiggleSlider on toolbars, so the settings must be read and those two widgets made before it
 * runs, as the constructor does. The file and image steps start disabled.
 */
#include "viewer/bix_viewer.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

namespace {
// Icons come from the Qt resource system, so they are built into the program rather than read from
// disk.
const QString iconRoot = QStringLiteral(":/images");

// icon("menu.png") gives the path ":/images/menu.png".
QIcon icon(const char *fileName) { return QIcon(iconRoot + QLatin1Char('/') + QLatin1String(fileName)); }

QToolBar *addPlainToolBar(QMainWindow *window, const QString &title)
{
    auto *bar = new QToolBar(window);
    bar->setWindowTitle(title);
    window->addToolBar(bar);
    // Right-clicking these bars opens no menu, and the click is not passed on to the main window's
    // own toolbar menu.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    return bar;
}
} // namespace

void Bix_Viewer::about()
{
    QMessageBox::about(this, tr("About Bix-Viewer"),
        tr("<p>Bix-Viewer shows stereoscopic photographs from MPO and JPS files as anaglyphs, "
           "line interlace, side by side, single eyes or a wiggle animation.</p>"
           "<p>Download: https://bix-viewer.example.org/</p>"
           "<p>Support: support@bix-viewer.example.org</p>"));
}

void Bix_Viewer::filePrint() { }

void Bix_Viewer::createActionsAndToolBars()
{
    QToolBar *mainBar = addPlainToolBar(this, QStringLiteral("Main"));
    auto *menu = new QMenu(tr("&Menu"), this);

    auto *menuButton = new QToolButton;
    menuButton->setMenu(menu);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setIcon(icon("menu.png"));
    mainBar->addWidget(menuButton);
    mainBar->addSeparator();

    // An action with its icon, text, optional shortcut and slot, placed on a
    // toolbar (if any) and then in the menu (if any).
    auto makeAction = [this](const char *iconFile, const QString &text, const QKeySequence &shortcut,
                          auto slot, QToolBar *bar, QMenu *inMenu) {
        // A null iconFile gives an action without an icon; only Quit uses this.
        auto *action = iconFile ? new QAction(icon(iconFile), text, this) : new QAction(text, this);
        // An empty key sequence, such as none below, leaves the action without a shortcut.
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        // The slot may be a Bix_Viewer member or a QWidget one, such as close for Quit; either way
        // this window receives the signal.
        connect(action, &QAction::triggered, this, slot);
        if (bar)
            bar->addAction(action);
        if (inMenu)
            inMenu->addAction(action);
        return action;
    };
    const QKeySequence none;

    QAction *open = makeAction("fileopen.png", tr("&Open..."), QKeySequence::Open,
        qOverload<>(&Bix_Viewer::fileOpen), mainBar, menu);
    actionPrevFile = makeAction(
        "previous.png", tr("&Previous Image File"), none, &Bix_Viewer::lower_FileNo, mainBar, menu);
    actionPrevFile->setEnabled(false);
    actionNextFile =
        makeAction("next.png", tr("&Next Image File"), none, &Bix_Viewer::higher_FileNo, mainBar, menu);
    actionNextFile->setEnabled(false);
    actionZoomFit =
        makeAction("fit.png", tr("&Zoom/Fit To Window - Mode"), none, &Bix_Viewer::ZoomMode, mainBar, menu);
    actionZoomFit->setCheckable(true);
    actionZoomFit->setChecked(false);
    mainBar->addWidget(zoomCombo);

    actionPrint = makeAction(
        "fileprint.png", tr("&Print..."), QKeySequence::Print, &Bix_Viewer::filePrint, nullptr, nullptr);
    actionPrint->setEnabled(false);

    menu->addSeparator();

    QToolBar *viewBar = addPlainToolBar(this, QStringLiteral("Bix View"));
    // In an exclusive group, checking one action unchecks the one checked before, which keeps a
    // single view mode marked.
    viewGroup = new QActionGroup(this);
    viewGroup->setExclusive(true);

    auto makeViewAction = [&](const char *iconFile, const QString &text, auto slot, QToolBar *bar) {
        // A view action always goes into the menu as well as onto the bar it is given.
        QAction *action = makeAction(iconFile, text, none, slot, bar, menu);
        viewGroup->addAction(action);
        action->setCheckable(true);
        return action;
    };
    actionAnaglyphHalfColor =
        makeViewAction("ana00.png", tr("&Anaglyph Half Color(Red/Cyan)"), &Bix_Viewer::BixView_00, viewBar);
    actionAnaglyphFullColor =
        makeViewAction("ana01.png", tr("&Anaglyph Full Color(Red/Cyan)"), &Bix_Viewer::BixView_01, viewBar);
    actionLeftImage = makeViewAction("jpg_l.png", tr("&Left Image"), &Bix_Viewer::JPG_L_View, viewBar);
    actionRightImage = makeViewAction("jpg_r.png", tr("&Right Image"), &Bix_Viewer::JPG_R_View, viewBar);
    actionAnaglyphGray =
        makeViewAction("ana02.png", tr("&Anaglyph Gray(Red/Cyan)"), &Bix_Viewer::BixView_02, viewBar);
    actionInterlace = makeViewAction("ana03.png", tr("&Interlace"), &Bix_Viewer::BixView_03, viewBar);
    actionWiggle = makeViewAction(
        "ana04.png", tr("&Wiggle Mode(in Fit To Window - Mode only)"), &Bix_Viewer::BixView_04, viewBar);
    // The slider stands right after the wiggle action, so its control sits beside the mode it
    // adjusts.
    viewBar->addWidget(wiggleSlider);
    actionSideBySide = makeViewAction("jpg_sbs.png", tr("&Side by Side"), &Bix_Viewer::BixView_06, viewBar);

    menu->addSeparator();

    QToolBar *imagesBar = addPlainToolBar(this, QStringLiteral("All Images"));
    actionPrevImage = makeAction(
        "previousPix.png", tr("&Previous Image"), none, &Bix_Viewer::lower_ImgageNo, imagesBar, menu);
    actionPrevImage->setEnabled(false);
    // All Images belongs to the same exclusive group as the view bar's actions, though it sits
    // between the image steps on its own bar.
    actionAllImages = makeViewAction("jpg_all.png", tr("&All Images"), &Bix_Viewer::JPG_All_View, imagesBar);
    actionNextImage =
        makeAction("nextPix.png", tr("&Next Image"), none, &Bix_Viewer::higher_ImgageNo, imagesBar, menu);
    actionNextImage->setEnabled(false);

    // Check the stored view mode's action; mode 7 has none, so nothing is checked.
    QAction *const storedModeActions[] = { actionAnaglyphHalfColor, actionAnaglyphFullColor, actionLeftImage,
        actionRightImage, actionAnaglyphGray, actionInterlace, actionWiggle, nullptr, actionAllImages,
        actionSideBySide };
    // A stored mode above 9 checks the half-color anaglyph, matching how such values are drawn.
    // For example, 3 checks Right Image and 12 checks the half-color anaglyph.
    QAction *stored = view_mode <= View_SideBySide ? storedModeActions[view_mode] : actionAnaglyphHalfColor;
    if (stored)
        stored->setChecked(true);

    menu->addSeparator();
    menu->addSeparator();
    QAction *about =
        makeAction("info.png", tr("&About"), QKeySequence::New, &Bix_Viewer::about, nullptr, menu);
    // QWidget::close sends the window a close event, so closeEvent runs before the window goes.
    QAction *quit =
        makeAction(nullptr, tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), &QWidget::close, nullptr, menu);

    // A shortcut is live only in a window that holds one of its action's widgets. These three stand
    // on the "Main" toolbar or in the menu behind its button, and a toolbar floated off the window
    // is a window of its own; held by the window as well, their keys work wherever the toolbar is.
    addActions({ open, about, quit });
}
