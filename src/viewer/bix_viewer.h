#pragma once

#include "reading/raw_file_buffer.h"

#include <QFileInfoList>
#include <QImage>
#include <QMainWindow>
#include <QSize>
#include <QString>

#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

class Kel_Read_Thread;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QScrollArea;
class QSlider;

// View modes as stored in the settings; values above 9 draw as 0.
constexpr uint32_t View_AnaglyphHalfColor = 0;
constexpr uint32_t View_AnaglyphFullColor = 1;
constexpr uint32_t View_LeftImage = 2;
constexpr uint32_t View_RightImage = 3;
constexpr uint32_t View_AnaglyphGray = 4;
constexpr uint32_t View_Interlace = 5;
constexpr uint32_t View_Wiggle = 6;
constexpr uint32_t View_None = 7;
constexpr uint32_t View_AllImages = 8;
constexpr uint32_t View_SideBySide = 9;

// The viewer's one main window. It holds the state of the current file and
// view, owns the widgets, the actions, the raw file buffer and the reader
// thread. The header is the map: each group names the file that defines it.
class Bix_Viewer : public QMainWindow
{
    Q_OBJECT

    friend struct BixViewerProbe; // tests reach the window's state through it

public:
    // construction and destruction (src/viewer/bix_viewer.cpp)
    explicit Bix_Viewer(QWidget *parent = nullptr);
    ~Bix_Viewer() override;

    // opening files (src/viewer/bix_viewer_files.cpp)
    void openFileFromCommandLine(const QString &path);

signals:
    void signal_to_clock(unsigned int value);

private slots:
    // reading (src/reading/bix_viewer_loading.cpp)
    void preProceedRawImage(unsigned int threadNumber);
    // scrolling (src/viewer/bix_viewer_controls.cpp)
    void myScrollBarEvent();
    // wiggle step (src/viewer/bix_viewer_wiggle.cpp)
    void newTimerValue();
    // about box and print (src/viewer/bix_viewer_actions.cpp)
    void about();
    // opening files and folder navigation (src/viewer/bix_viewer_files.cpp)
    void fileOpen();
    void fileOpen(QString fileName);
    // about box and print (src/viewer/bix_viewer_actions.cpp)
    void filePrint();
    // opening files and folder navigation (src/viewer/bix_viewer_files.cpp)
    void Get_Dir_Info();
    void Get_Dir_Img_No();
    void higher_FileNo();
    void lower_FileNo();
    // view modes, zoom and image steps (src/viewer/bix_viewer_controls.cpp)
    void BixView_00();
    void BixView_01();
    void JPG_L_View();
    void JPG_R_View();
    void BixView_02();
    void BixView_03();
    void BixView_04();
    void BixView_05();
    void BixView_06();
    void JPG_All_View();
    void higher_ImgageNo();
    void lower_ImgageNo();
    // side by side (src/compose/bix_viewer_drawing.cpp)
    void ShowSideBySideJPG(unsigned int mode);
    // view modes, zoom and image steps (src/viewer/bix_viewer_controls.cpp)
    void ZoomMode();
    void setZoomFactor();
    // wiggle step (src/viewer/bix_viewer_wiggle.cpp)
    void on_Slider_WiggleMode_valueChanged();

protected:
    // window events (src/viewer/bix_viewer_controls.cpp)
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Moves and resizes of the picture area and of the label inside it (the same file).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // reading (src/reading/bix_viewer_loading.cpp)
    bool requestLoad(const QString &path, int32_t slot);
    void showCannotLoad(const QString &path); // the information box naming the file
    void readEndedWithoutPicture(); // a read that ends without a new picture: the screen stays

    // drawing (src/compose/bix_viewer_drawing.cpp)
    void showCurrentView(int32_t rebuild);
    void buildDisplayImages(bool zoom_mode, float zoom_factor);
    void showPicture(const cv::Mat &picture);
    bool parallaxActive() const;
    void showAnaglyphHalfColor();
    void showAnaglyphFullColor();
    void showAnaglyphGray();
    void composeInterlace();
    void showInterlace();
    void showInterlacePicture();
    int interlaceScreenRow() const; // the screen row of the first row of the interlace pictures
    void followPictureArea(); // after the picture area or the label moved or changed its size
    void showSingleImage(int32_t index, bool crop);

    // actions, toolbars and menu (src/viewer/bix_viewer_actions.cpp)
    void createActionsAndToolBars();

    // settings (src/viewer/bix_viewer_settings.cpp)
    void readSettings();
    void writeSettings();

    // opening files and folder navigation (src/viewer/bix_viewer_files.cpp)
    void updateFileActions();
    void stepToFile(int32_t index); // shared by the previous and next file steps

    // title and status bar (src/viewer/bix_viewer_status.cpp)
    void updateTitleAndStatus();

    QString ini_path;
    QString dir_path;
    QString file_name;
    QString file_path;
    QString base_title;
    QString status_text;
    QString status_info;
    QString status_file;
    int32_t file_index = 0;
    std::vector<cv::Mat> source_images;
    std::vector<cv::Mat> display_images;
    Kel_Read_Thread *read_threads[2] = { nullptr, nullptr };
    RawFileBuffer *raw_buffer = nullptr;
    int32_t current_slot = 0;
    bool load_in_progress = false;
    bool fit_by_height = false;
    cv::Mat interlace_a;
    cv::Mat interlace_b;
    int32_t all_images_index = 0;
    QComboBox *zoomCombo = nullptr;
    QSlider *wiggleSlider = nullptr;
    QFileInfoList dir_list;
    MpoMeta mpo_meta[2];
    bool picture_loaded = false;
    bool wiggle_running = false;
    uint8_t wiggle_index = 1;
    bool parallax_known = false;
    uint32_t view_mode = 0;
    float zoom_factor = 1.0f;
    bool zoom_mode = false;
    QLabel *imageLabel = nullptr;
    QScrollArea *scrollArea = nullptr;
    QAction *actionNextFile = nullptr;
    QAction *actionPrevFile = nullptr;
    QAction *actionPrint = nullptr;
    QAction *actionZoomFit = nullptr;
    QActionGroup *viewGroup = nullptr;
    QAction *actionAnaglyphHalfColor = nullptr;
    QAction *actionAnaglyphFullColor = nullptr;
    QAction *actionLeftImage = nullptr;
    QAction *actionRightImage = nullptr;
    QAction *actionAnaglyphGray = nullptr;
    QAction *actionInterlace = nullptr;
    QAction *actionWiggle = nullptr;
    QAction *actionSideBySide = nullptr;
    QAction *actionNextImage = nullptr;
    QAction *actionAllImages = nullptr;
    QAction *actionPrevImage = nullptr;

    // A read is under way from the start of the reader thread until the
    // hand-over of its end signal begins.
    bool read_under_way = false;

    // What the picture on screen was made for (src/compose/bix_viewer_drawing.cpp): the size of the
    // scroll area of the last fit, and the screen row that the interlace picture shown was chosen
    // for. A geometry change of the picture area (src/viewer/bix_viewer_controls.cpp) asks once
    // for followPictureArea, which draws again only where these no longer hold.
    QSize fit_area;
    int interlace_row = 0;
    bool follow_pending = false;

    // The two images that the picture output converts into by turns, and the one it took last
    // (src/compose/bix_viewer_drawing.cpp): each window reuses its own.
    QImage output_images[2];
    std::size_t output_turn = 0;
};
