#include "viewer/bix_viewer.h"
#include "viewer/zoom_steps.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

void Bix_Viewer::myScrollBarEvent()
{
    if (!picture_loaded || view_mode != View_Interlace)
        return;
    // The interlace picture lines up with the screen rows only when it moves
    // by whole pairs of rows. Setting the position raises valueChanged once
    // more; the even position then changes nothing.
    QScrollBar *bar = scrollArea->verticalScrollBar();
    const int position = bar->sliderPosition();
    bar->setSliderPosition(position - position % 2);
}

void Bix_Viewer::BixView_00()
{
    view_mode = View_AnaglyphHalfColor;
    showCurrentView(0);
}

void Bix_Viewer::BixView_01()
{
    view_mode = View_AnaglyphFullColor;
    showCurrentView(0);
}

void Bix_Viewer::JPG_L_View()
{
    view_mode = View_LeftImage;
    showCurrentView(0);
}

void Bix_Viewer::JPG_R_View()
{
    view_mode = View_RightImage;
    showCurrentView(0);
}

void Bix_Viewer::BixView_02()
{
    view_mode = View_AnaglyphGray;
    showCurrentView(0);
}

void Bix_Viewer::BixView_03()
{
    view_mode = View_Interlace;
    showCurrentView(0);
}

void Bix_Viewer::BixView_04()
{
    view_mode = View_Wiggle;
    showCurrentView(0);
}

void Bix_Viewer::BixView_05()
{
    view_mode = View_None;
    showCurrentView(0);
}

void Bix_Viewer::BixView_06()
{
    view_mode = View_SideBySide;
    showCurrentView(0);
}

void Bix_Viewer::JPG_All_View()
{
    view_mode = View_AllImages;
    showCurrentView(0);
}

void Bix_Viewer::higher_ImgageNo()
{
    // A file without images has no last image: the index stays at 0.
    const uint32_t count = mpo_meta[current_slot].image_count;
    const uint32_t last = count > 0 ? count - 1 : 0;
    if (static_cast<uint32_t>(all_images_index) < last)
        ++all_images_index;
    if (static_cast<uint32_t>(all_images_index) == last)
        actionNextImage->setEnabled(false);
    actionPrevImage->setEnabled(true);
    if (all_images_index >= 0 && static_cast<size_t>(all_images_index) < display_images.size())
        showSingleImage(all_images_index, false);
    updateTitleAndStatus();
}

void Bix_Viewer::lower_ImgageNo()
{
    if (all_images_index > 0)
        --all_images_index;
    if (all_images_index == 0)
        actionPrevImage->setEnabled(false);
    actionNextImage->setEnabled(true);
    if (all_images_index >= 0 && static_cast<size_t>(all_images_index) < display_images.size())
        showSingleImage(all_images_index, false);
    updateTitleAndStatus();
}

void Bix_Viewer::ZoomMode()
{
    if (!zoom_mode) {
        zoom_mode = true;
        zoomCombo->setEnabled(true);
        actionZoomFit->setChecked(true);
        // The wiggle is offered in fit mode only: fall back to the left eye,
        // drawn first from the display images as they are.
        if (view_mode == View_Wiggle) {
            view_mode = View_LeftImage;
            showCurrentView(0);
            actionLeftImage->setChecked(true);
        }
        actionWiggle->setEnabled(false);
        wiggleSlider->setEnabled(true);
    } else {
        zoom_mode = false;
        zoomCombo->setEnabled(false);
        actionZoomFit->setChecked(false);
        actionWiggle->setEnabled(true);
    }
    if (picture_loaded)
        showCurrentView(1);
}

void Bix_Viewer::setZoomFactor()
{
    zoom_factor = zoomFactorAt(zoomCombo->currentIndex());
    if (picture_loaded)
        showCurrentView(1);
}

void Bix_Viewer::moveEvent(QMoveEvent *)
{
    if (!picture_loaded || view_mode != View_Interlace)
        return;
    // The screen-row parity of the picture may have changed: choose the
    // matching interlace picture again, without composing them anew.
    qDebug().noquote().nospace() << "moveEvent";
    showInterlacePicture();
}

void Bix_Viewer::resizeEvent(QResizeEvent *)
{
    if (picture_loaded)
        showCurrentView(1);
}

void Bix_Viewer::closeEvent(QCloseEvent *event) { event->accept(); }

bool Bix_Viewer::eventFilter(QObject *watched, QEvent *event)
{
    // A toolbar moved, floated or docked, scroll bars that come or go, a scroll: the picture may
    // stand elsewhere on the screen, or the fit area may have changed. One check after the
    // events of the change, however many moves and resizes it brings (a scroll that snaps to an
    // even position moves the label twice).
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize) && picture_loaded && !follow_pending) {
        follow_pending = true;
        QMetaObject::invokeMethod(this, &Bix_Viewer::followPictureArea, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}
