#include "viewer/bix_viewer.h"

#include "reading/kel_read_thread.h"
#include "viewer/zoom_steps.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

namespace {
// Fixed beginning of every window title: the product's site, name and version.
const char *const fixedTitle = "bix-viewer.example.org:  Bix-Viewer 0.96  ";
} // namespace

Bix_Viewer::Bix_Viewer(QWidget *parent)
    : QMainWindow(parent)
{
    base_title = QString::fromLatin1(fixedTitle);
    setWindowTitle(base_title);

    ini_path = QCoreApplication::applicationDirPath() + QStringLiteral("/Bix-Viewer.ini");
    readSettings();

    imageLabel = new QLabel;
    imageLabel->setAlignment(Qt::AlignCenter);

    scrollArea = new QScrollArea;
    scrollArea->setBackgroundRole(QPalette::Dark);
    scrollArea->setWidget(imageLabel);
    scrollArea->verticalScrollBar()->setTracking(true);
    setCentralWidget(scrollArea);
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignCenter);
    connect(scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &Bix_Viewer::myScrollBarEvent);
    // Where the picture stands and how large its area is: the label inside the viewport, the
    // viewport inside the scroll area, the scroll area inside the window.
    imageLabel->installEventFilter(this);
    scrollArea->viewport()->installEventFilter(this);
    scrollArea->installEventFilter(this);

    wiggleSlider = new QSlider(Qt::Horizontal);
    wiggleSlider->setMaximumWidth(50);
    wiggleSlider->setRange(0, 10);
    wiggleSlider->setSliderPosition(4);
    connect(wiggleSlider, &QSlider::valueChanged, this, &Bix_Viewer::on_Slider_WiggleMode_valueChanged);

    zoomCombo = new QComboBox;
    for (const ZoomStep &step : zoomSteps)
        zoomCombo->addItem(QCoreApplication::translate("Bix_Viewer", step.text));
    zoomCombo->setCurrentIndex(zoomStartIndex);
    connect(zoomCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &Bix_Viewer::setZoomFactor);
    zoomCombo->setEnabled(false);

    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    createActionsAndToolBars();

    picture_loaded = false;
    wiggle_running = false;
    wiggle_index = 1;
    zoom_factor = 1.0f;
    zoom_mode = false;

    resize(800, 500);

    current_slot = 0;
    load_in_progress = false;

    raw_buffer = new RawFileBuffer;

    read_threads[0] = new Kel_Read_Thread(this);
    connect(read_threads[0], &Kel_Read_Thread::preloadFinished, this, &Bix_Viewer::preProceedRawImage);
}

Bix_Viewer::~Bix_Viewer()
{
    writeSettings();
    // A read may still be running when the window goes: it writes into the
    // buffer and the picture information, so it has to end first. Nothing of
    // it will be shown, so it is asked to stop, and ends within a moment
    // however long the file; the program need not wait for the whole file.
    if (read_threads[0]) {
        read_threads[0]->requestInterruption();
        read_threads[0]->wait();
    }
    delete raw_buffer;
    raw_buffer = nullptr;
}
