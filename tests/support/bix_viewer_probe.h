/*
 * Exposes Bix_Viewer's private fields as references and its private methods as forwarding calls,
 * so a test can put the window into a chosen state (a file_index, a view_mode, prepared images)
 * and then run one step of it directly. Every accessor returns a reference, so a write through it
 * changes the window itself, including widget and action pointers. The probe holds only a
 * reference to the window and owns nothing.
 */
#pragma once

#include "reading/kel_read_thread.h"
#include "viewer/bix_viewer.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>

// Gives the tests the window's private state and its non-slot members.
// Slots are reached through the meta-object system (QMetaObject::invokeMethod).
struct BixViewerProbe
{
    // Stores only a reference: the window must outlive the probe.
    explicit BixViewerProbe(Bix_Viewer &window)
        : w(window)
    {
    }
    Bix_Viewer &w;

    QString &ini_path() { return w.ini_path; }
    QString &dir_path() { return w.dir_path; }
    QString &file_name() { return w.file_name; }
    QString &file_path() { return w.file_path; }
    QString &base_title() { return w.base_title; }
    QString &status_text() { return w.status_text; }
    QString &status_info() { return w.status_info; }
    QString &status_file() { return w.status_file; }
    // Writing an index here bypasses the bounds checks that the stepping slots make against
    // dir_list.
    int32_t &file_index() { return w.file_index; }
    std::vector<cv::Mat> &source_images() { return w.source_images; }
    std::vector<cv::Mat> &display_images() { return w.display_images; }
    // decltype keeps the accessor's type the same as the window's declaration of read_threads,
    // whatever container that is.
    decltype(Bix_Viewer::read_threads) &read_threads() { return w.read_threads; }
    // A reference to the pointer itself, so a test can replace the buffer pointer the window uses.
    RawFileBuffer *&raw_buffer() { return w.raw_buffer; }
    int32_t &current_slot() { return w.current_slot; }
    // stepToFile sets this before requestLoad and clears it again only when read_under_way stays
    // false.
    bool &load_in_progress() { return w.load_in_progress; }
    bool &fit_by_height() { return w.fit_by_height; }
    cv::Mat &interlace_a() { return w.interlace_a; }
    cv::Mat &interlace_b() { return w.interlace_b; }
    int32_t &all_images_index() { return w.all_images_index; }
    // Widget and action pointers are returned by reference too, so a test can swap in its own
    // object.
    QComboBox *&zoomCombo() { return w.zoomCombo; }
    QSlider *&wiggleSlider() { return w.wiggleSlider; }
    QFileInfoList &dir_list() { return w.dir_list; }
    decltype(Bix_Viewer::mpo_meta) &mpo_meta() { return w.mpo_meta; }
    // Looked up on every call, so it follows a later change of current_slot.
    MpoMeta &meta() { return w.mpo_meta[w.current_slot]; }
    bool &picture_loaded() { return w.picture_loaded; }
    bool &wiggle_running() { return w.wiggle_running; }
    // Used by newTimerValue as the image shown on the next tick, reset to an eye of the current
    // file when out of range.
    uint8_t &wiggle_index() { return w.wiggle_index; }
    bool &parallax_known() { return w.parallax_known; }
    // Stored in settings as a hexadecimal string and read back from its first two characters.
    uint32_t &view_mode() { return w.view_mode; }
    // Set by setZoomFactor from the zoom box, 1.0 when the box has no current item.
    float &zoom_factor() { return w.zoom_factor; }
    bool &zoom_mode() { return w.zoom_mode; }
    QLabel *&imageLabel() { return w.imageLabel; }
    QScrollArea *&scrollArea() { return w.scrollArea; }
    QAction *&actionNextFile() { return w.actionNextFile; }
    QAction *&actionPrevFile() { return w.actionPrevFile; }
    QAction *&actionPrint() { return w.actionPrint; }
    QAction *&actionZoomFit() { return w.actionZoomFit; }
    QActionGroup *&viewGroup() { return w.viewGroup; }
    QAction *&actionAnaglyphHalfColor() { return w.actionAnaglyphHalfColor; }
    QAction *&actionAnaglyphFullColor() { return w.actionAnaglyphFullColor; }
    QAction *&actionLeftImage() { return w.actionLeftImage; }
    QAction *&actionRightImage() { return w.actionRightImage; }
    QAction *&actionAnaglyphGray() { return w.actionAnaglyphGray; }
    QAction *&actionInterlace() { return w.actionInterlace; }
    QAction *&actionWiggle() { return w.actionWiggle; }
    QAction *&actionSideBySide() { return w.actionSideBySide; }
    QAction *&actionNextImage() { return w.actionNextImage; }
    QAction *&actionAllImages() { return w.actionAllImages; }
    QAction *&actionPrevImage() { return w.actionPrevImage; }
    bool &read_under_way() { return w.read_under_way; }
    decltype(Bix_Viewer::output_images) &output_images() { return w.output_images; }

    // Slot 0 unless given; the window's own callers pass current_slot.
    bool requestLoad(const QString &path, int32_t slot = 0) { return w.requestLoad(path, slot); }
    // The window passes 0 after a change of view mode and 1 after a resize, a zoom change or a
    // switch of zoom mode.
    void showCurrentView(int32_t rebuild) { w.showCurrentView(rebuild); }
    void buildDisplayImages(bool zoom, float factor) { w.buildDisplayImages(zoom, factor); }
    void showPicture(const cv::Mat &picture) { w.showPicture(picture); }
    bool parallaxActive() const { return w.parallaxActive(); }
    void showAnaglyphHalfColor() { w.showAnaglyphHalfColor(); }
    void showAnaglyphFullColor() { w.showAnaglyphFullColor(); }
    void showAnaglyphGray() { w.showAnaglyphGray(); }
    void composeInterlace() { w.composeInterlace(); }
    void showInterlace() { w.showInterlace(); }
    // moveEvent calls this to choose the matching interlace picture without composing them again.
    void showInterlacePicture() { w.showInterlacePicture(); }
    // The window's callers pass crop false when stepping through all images and true for each
    // wiggle frame.
    void showSingleImage(int32_t index, bool crop) { w.showSingleImage(index, crop); }
    void readSettings() { w.readSettings(); }
    void writeSettings() { w.writeSettings(); }
    void updateFileActions() { w.updateFileActions(); }
    // Also shows the status bar and lays the window out on the first message, when the window is
    // visible.
    void updateTitleAndStatus() { w.updateTitleAndStatus(); }
};
