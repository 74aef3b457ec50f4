#include "reading/kel_read_thread.h"
#include "reading/stereo_decode.h"
#include "viewer/bix_viewer.h"

#include <QAction>
#include <QMessageBox>

#include <iterator>

namespace {
// The read under way fills a record of its own (that of load slot 1), so that
// redraws meanwhile still see the picture information of the images on screen.
constexpr int readSlot = 1;

// The format code of a name by its last three characters; FormatUnknown for
// every name that is no stereo file.
int32_t formatOfName(const QString &path)
{
    const QString ending = path.right(3);
    if (ending == QLatin1String("mpo") || ending == QLatin1String("MPO"))
        return FormatMpo;
    if (ending == QLatin1String("jps") || ending == QLatin1String("JPS"))
        return FormatJps;
    return FormatUnknown;
}

// Both eyes must be there; the images of a file either all decode or the
// file is refused, so that no view ever shows an empty or a wrong picture.
bool allDecoded(const std::vector<cv::Mat> &images)
{
    if (images.size() < 2)
        return false;
    for (const cv::Mat &image : images) {
        if (image.empty())
            return false;
    }
    return true;
}
} // namespace

bool Bix_Viewer::requestLoad(const QString &path, int32_t slot)
{
    const int32_t format = formatOfName(path);
    if (format == FormatUnknown)
        return false;
    if (read_under_way)
        return false; // the hand-over of that read asks for file_path then

    // The thread may still be finishing its previous run, after its end
    // signal: the buffer is its until then, and a start would be dropped.
    Kel_Read_Thread *reader = read_threads[slot];
    reader->wait();

    raw_buffer->reset();
    raw_buffer->format_code = format;

    const int32_t result = reader->prepare(path, raw_buffer, &mpo_meta[readSlot], 0);
    if (result == PrepareOk) {
        wiggle_running = false;
        read_under_way = true;
        reader->start(QThread::InheritPriority);
    } else if (result == PrepareBadFormat) {
        QMessageBox::information(this, tr("Bix-Viewer"), tr("unsupported file format"), QMessageBox::Ok);
    } else {
        showCannotLoad(path);
    }
    return false;
}

void Bix_Viewer::showCannotLoad(const QString &path)
{
    QString text = tr("Can not load %s.");
    const int at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, path);
    QMessageBox::information(this, tr("Bix-Viewer"), text, QMessageBox::Ok);
}

void Bix_Viewer::readEndedWithoutPicture()
{
    // Everything on screen stays as it was, and later folder steps may load
    // again. The read had stopped the wiggle; nothing is redrawn, so it goes
    // on here with the pictures it showed.
    load_in_progress = false;
    if (picture_loaded && view_mode == View_Wiggle)
        wiggle_running = true;
}

void Bix_Viewer::preProceedRawImage(unsigned int threadNumber)
{
    // Only the end of a read that this window started is handed over.
    if (threadNumber >= std::size(read_threads) || !read_threads[threadNumber] || !read_under_way)
        return;
    read_under_way = false;
    Kel_Read_Thread *reader = read_threads[threadNumber];
    const QString readPath = reader->readPath();

    if (readPath != file_path) {
        // The user has asked for another file meanwhile: read that one now.
        requestLoad(file_path, current_slot);
        if (!read_under_way)
            readEndedWithoutPicture();
        return;
    }

    MpoMeta &read = mpo_meta[readSlot];
    MpoMeta &shown = mpo_meta[threadNumber];
    const bool isMpo = raw_buffer->format_code == FormatMpo;
    std::vector<cv::Mat> images = isMpo ? reading::decodeMpoImages(raw_buffer->bytes, read.image_sizes)
                                        : reading::decodeJps(raw_buffer->bytes);
    if (!allDecoded(images)) {
        readEndedWithoutPicture();
        showCannotLoad(readPath);
        return;
    }

    if (isMpo) {
        source_images.clear();
        parallax_known = reader->parallaxFound();
        shown = read;
        source_images = std::move(images);
        shown.left_index = 0;
        shown.right_index = shown.image_count < 3 ? 1 : 2;
        all_images_index = 0;
        if (shown.image_count > 2) {
            actionAllImages->setEnabled(true);
            actionAllImages->setCheckable(true);
        }
    } else {
        parallax_known = false;
        shown = read;
        shown.left_index = 0;
        shown.right_index = 1;
        shown.image_count = 2;
        source_images = std::move(images);
        all_images_index = 0;
    }

    status_file = tr("; FILE: ") + file_name + tr(", #: ")
        + QString::number(static_cast<uint32_t>(file_index) + 1) + tr("(") + QString::number(dir_list.size())
        + tr("), ") + dir_path;
    updateTitleAndStatus();
    picture_loaded = true;
    if (!isMpo)
        updateFileActions();
    showCurrentView(1);
    load_in_progress = false;
}
