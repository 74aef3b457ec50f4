#include "compose/anaglyph.h"
#include "compose/display.h"
#include "compose/interlace.h"
#include "compose/parallax.h"
#include "compose/side_by_side.h"
#include "viewer/bix_viewer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QStyle>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstddef>

namespace {
// One diagnostic line: the label, then the value between two double-quote characters.
void debugLine(const char *label, const QString &value)
{
    qDebug().noquote().nospace() << label << '"' << value << '"';
}
void debugLine(const char *label, long long value) { debugLine(label, QString::number(value)); }
void debugLine(const char *label, double value) { debugLine(label, QString::number(value, 'g', 6)); }
void debugLine(const char *label) { qDebug().noquote().nospace() << label; }

// The rectangle in which `label` draws a pixmap of `size`: its contents less its margin, with the
// pixmap placed by the label's alignment, as the label's own painting places it.
QRect pixmapRect(const QLabel &label, QSize size)
{
    const int margin = label.margin();
    const QRect contents = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    return QStyle::alignedRect(label.layoutDirection(), label.alignment(), size, contents);
}

// The display image `index`, or an empty image when the file has none of that index.
cv::Mat displayImage(const std::vector<cv::Mat> &images, int64_t index)
{
    if (index < 0 || index >= static_cast<int64_t>(images.size()))
        return {};
    return images[static_cast<std::size_t>(index)];
}

// The two eye display images of the current file, both 8-bit 3-channel. False when an eye is
// missing or unusable: then nothing is drawn.
bool eyeImages(const std::vector<cv::Mat> &images, const MpoMeta &meta, cv::Mat &left, cv::Mat &right)
{
    left = displayImage(images, meta.left_index);
    right = displayImage(images, meta.right_index);
    return !left.empty() && !right.empty() && left.type() == CV_8UC3 && right.type() == CV_8UC3;
}

// The image of `images` that the next picture is converted into, width x height, 32-bit RGB;
// `turn` is the one taken last. The two images take turns: the label's pixmap shares the pixels
// of the last picture shown, and the other one is reused as soon as nothing holds it any more,
// so that a redraw writes into memory that is already mapped instead of a new block of the size
// of the picture. An image still held (or of another size) is replaced by a new one.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
QImage &outputImage(QImage (&images)[2], std::size_t &turn, int width, int height)
{
    turn ^= 1;
    QImage &image = images[turn];
    if (image.width() != width || image.height() != height || !image.isDetached())
        image = QImage(width, height, QImage::Format_RGB32);
    return image;
}
#endif

using AnaglyphRule = cv::Mat (*)(const cv::Mat &, const cv::Mat &);

// The anaglyph of the current eyes by `rule`, already cropped: the parallax shift is applied as
// a column offset into each eye, which gives the picture that padding both eyes, composing and
// cropping back would give, since no padding column reaches the crop.
cv::Mat anaglyph(const std::vector<cv::Mat> &images, const MpoMeta &meta, bool shift, AnaglyphRule rule)
{
    cv::Mat left;
    cv::Mat right;
    if (!eyeImages(images, meta, left, right))
        return {};
    // Zoom factor 1.0 shows the decoded images at their own sizes, which may differ; the right
    // eye is brought to the left eye's size so that every pixel has its partner.
    right = compose::sizedTo(right, left.size());
    const compose::ColumnPairing pairing = compose::pairColumns(meta.parallax_fraction, left.cols, shift);
    return rule(compose::columns(left, pairing.leftStart, pairing.width),
        compose::columns(right, pairing.rightStart, pairing.width));
}
} // namespace

void Bix_Viewer::ShowSideBySideJPG(unsigned int mode)
{
    const MpoMeta &meta = mpo_meta[current_slot];
    cv::Mat first = displayImage(display_images, mode == 0 ? meta.left_index : meta.right_index);
    cv::Mat second = displayImage(display_images, mode == 0 ? meta.right_index : meta.left_index);
    if (first.empty() || second.empty())
        return;

    debugLine("ShowSideBySideJPG:image_width:", static_cast<long long>(first.cols));
    debugLine("ShowSideBySideJPG:image_height:", static_cast<long long>(first.rows));
    debugLine("ShowSideBySideJPG:zoom_mode:", static_cast<long long>(zoom_mode ? 1 : 0));
    const compose::SideBySideSize size =
        compose::sideBySideSize(first.size(), !zoom_mode, scrollArea->width());
    if (size.scaled)
        debugLine("ShowSideBySideJPG:resize_factor:", size.resizeFactor);
    showPicture(compose::sideBySide(first, second, size));
}

void Bix_Viewer::showCurrentView(int32_t rebuild)
{
    wiggle_running = false;
    actionPrint->setEnabled(false);
    if (view_mode != View_AllImages) {
        all_images_index = 0;
        actionPrevImage->setEnabled(false);
        actionNextImage->setEnabled(false);
    }
    // Without a decoded picture there is nothing to scale or draw, and the title and the status
    // bar still describe what they described.
    if (!picture_loaded)
        return;
    if (rebuild == 1)
        buildDisplayImages(zoom_mode, zoom_factor);

    const MpoMeta &meta = mpo_meta[current_slot];
    bool printable = true;
    switch (view_mode) {
    case View_AnaglyphFullColor:
        showAnaglyphFullColor();
        break;
    case View_LeftImage:
        showSingleImage(static_cast<int32_t>(meta.left_index), false);
        break;
    case View_RightImage:
        showSingleImage(static_cast<int32_t>(meta.right_index), false);
        break;
    case View_AnaglyphGray:
        showAnaglyphGray();
        break;
    case View_Interlace:
        showInterlace();
        printable = false;
        break;
    case View_Wiggle:
        wiggle_running = true;
        printable = false;
        break;
    case View_None:
        printable = false;
        break;
    case View_AllImages:
        if (all_images_index == 0) {
            actionPrevImage->setEnabled(false);
            actionNextImage->setEnabled(true);
        }
        showSingleImage(all_images_index, false);
        break;
    case View_SideBySide:
        ShowSideBySideJPG(0);
        break;
    default: // View_AnaglyphHalfColor, and every value above the last mode
        showAnaglyphHalfColor();
        break;
    }
    if (printable && !zoom_mode)
        actionPrint->setEnabled(true);
    updateTitleAndStatus();
}

void Bix_Viewer::buildDisplayImages(bool zoom_mode, float zoom_factor)
{
    display_images.clear();
    const MpoMeta &meta = mpo_meta[current_slot];
    const std::size_t count = meta.image_count;

    const Qt::ScrollBarPolicy policy = zoom_mode ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    scrollArea->setHorizontalScrollBarPolicy(policy);
    scrollArea->setVerticalScrollBarPolicy(policy);
    if (!zoom_mode)
        fit_area = scrollArea->size();

    if (zoom_mode && zoom_factor == 1.0f) {
        // The decoded images themselves: the same pixels, each at its own size.
        display_images.assign(source_images.begin(),
            source_images.begin() + static_cast<std::ptrdiff_t>(std::min(count, source_images.size())));
        return;
    }
    const cv::Mat left = displayImage(source_images, meta.left_index);
    if (left.empty())
        return;
    cv::Size size;
    if (zoom_mode) {
        size = compose::zoomSize(left.size(), zoom_factor);
    } else {
        const compose::FitSize fit =
            compose::fitSize(left.size(), { scrollArea->width(), scrollArea->height() });
        if (fit.shrunk)
            fit_by_height = fit.byHeight;
        size = fit.size;
    }
    display_images = compose::scaledImages(source_images, count, size);
}

void Bix_Viewer::showPicture(const cv::Mat &picture)
{
    if (picture.empty() || picture.type() != CV_8UC3)
        return;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // One conversion straight into the pixmap's own format: blue, green, red and an opaque
    // fourth byte are the bytes of a 32-bit RGB pixel in little-endian order, so the pixmap takes
    // the image as it is, without converting or copying it again.
    QImage &image = outputImage(output_images, output_turn, picture.cols, picture.rows);
    cv::Mat target(
        picture.rows, picture.cols, CV_8UC4, image.bits(), static_cast<size_t>(image.bytesPerLine()));
    cv::cvtColor(picture, target, cv::COLOR_BGR2BGRA);
    imageLabel->setPixmap(QPixmap::fromImage(image));
#else
    cv::Mat rgb;
    cv::cvtColor(picture, rgb, cv::COLOR_BGR2RGB);
    // The row length is that of the converted pixels, so that widths that are no multiple of 4
    // are read as they are stored.
    const QImage image(rgb.data, rgb.cols, rgb.rows, static_cast<qsizetype>(rgb.step), QImage::Format_RGB888);
    imageLabel->setPixmap(QPixmap::fromImage(image));
#endif
}

bool Bix_Viewer::parallaxActive() const
{
    return parallax_known && mpo_meta[current_slot].parallax_fraction != 0.0;
}

void Bix_Viewer::showAnaglyphHalfColor()
{
    showPicture(
        anaglyph(display_images, mpo_meta[current_slot], parallaxActive(), compose::halfColorAnaglyph));
}

void Bix_Viewer::showAnaglyphFullColor()
{
    showPicture(
        anaglyph(display_images, mpo_meta[current_slot], parallaxActive(), compose::fullColorAnaglyph));
}

void Bix_Viewer::showAnaglyphGray()
{
    showPicture(anaglyph(display_images, mpo_meta[current_slot], parallaxActive(), compose::grayAnaglyph));
}

void Bix_Viewer::composeInterlace()
{
    const MpoMeta &meta = mpo_meta[current_slot];
    // Both pictures are replaced as a whole; until then their pixel memory may be reused.
    auto dropPictures = [this] {
        interlace_a.release();
        interlace_b.release();
    };
    cv::Mat left;
    cv::Mat right;
    if (!eyeImages(display_images, meta, left, right)) {
        dropPictures();
        return;
    }
    // A right eye of another size is squeezed to the left eye's width and half its own height.
    const compose::HalvedEyes halved = compose::halveForInterlace(left, right);
    if (halved.left.empty() || halved.right.rows < halved.left.rows) {
        dropPictures();
        return;
    }
    const int width = halved.left.cols;
    const compose::ColumnPairing pairing =
        compose::pairColumns(meta.parallax_fraction, width, parallaxActive());
    if (pairing.shifted)
        debugLine("border(smaller):",
            static_cast<long long>(meta.parallax_fraction < 0.0 ? -pairing.border : pairing.border));
    const cv::Mat rightRows = halved.right.rowRange(0, halved.left.rows);
    if (!compose::interleaveRowsInto(compose::columns(halved.left, pairing.leftStart, pairing.width),
            compose::columns(rightRows, pairing.rightStart, pairing.width), interlace_a, interlace_b))
        dropPictures();
}

void Bix_Viewer::showInterlace()
{
    composeInterlace();
    showInterlacePicture();
}

void Bix_Viewer::showInterlacePicture()
{
    if (interlace_a.empty() || interlace_a.type() != CV_8UC3)
        return;
    // Where the picture's first row lands depends on the label's geometry, which the scroll area
    // sets from the size of the pixmap shown (scroll bars appear or go, the label grows past the
    // viewport). For a picture of a new size a blank pixmap of that size is put up first and the
    // layout that follows from it is done at once, so that the row is read from the geometry that
    // the chosen picture will have; only the chosen picture is converted. The blank one is
    // replaced below, before anything is painted.
    const QSize pictureSize(interlace_a.cols, interlace_a.rows);
    if (imageLabel->pixmap().size() != pictureSize)
        imageLabel->setPixmap(QPixmap(pictureSize));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    debugLine("temp_y_value:", static_cast<long long>(imageLabel->mapToGlobal(QPoint(0, 0)).y()));
    const int temp_y_value = interlaceScreenRow();
    debugLine(fit_by_height ? " ++++++ maybe OK? imageLabel->mapToGlobal(QPoint(0,0)): y: "
                            : " ****** maybe NOT OK? imageLabel->mapToGlobal(QPoint(0,0)): y: ",
        static_cast<long long>(temp_y_value));
    interlace_row = temp_y_value;
    if (temp_y_value & 1) {
        debugLine("Interlaced Bild A");
        showPicture(interlace_a);
    } else {
        debugLine("Interlaced Bild B");
        showPicture(interlace_b);
    }
}

int Bix_Viewer::interlaceScreenRow() const
{
    // The label places its pixmap inside its contents by its alignment, the way the style draws
    // it, whatever the frame, scroll bars and scroll position around it.
    const QSize pictureSize(interlace_a.cols, interlace_a.rows);
    return imageLabel->mapToGlobal(pixmapRect(*imageLabel, pictureSize).topLeft()).y();
}

void Bix_Viewer::followPictureArea()
{
    follow_pending = false;
    if (!picture_loaded)
        return;
    // The fit area changed without a resize of the window (a toolbar moved, floated or docked):
    // fit again, as a resize does. A resize of the window has fitted into this area already.
    if (!zoom_mode && scrollArea->size() != fit_area) {
        showCurrentView(1);
        return;
    }
    // The interlace picture moved on the screen (scrolled, or moved inside the area): the other
    // row order, when the parity of its first row changed.
    if (view_mode == View_Interlace && !interlace_a.empty() && ((interlaceScreenRow() ^ interlace_row) & 1))
        showInterlacePicture();
}

void Bix_Viewer::showSingleImage(int32_t index, bool crop)
{
    const cv::Mat picture = displayImage(display_images, index);
    if (picture.empty())
        return;
    const MpoMeta &meta = mpo_meta[current_slot];
    int start = 0;
    int width = compose::mod4Width(picture.cols);
    const int border =
        crop && parallax_known ? compose::parallaxBorder(meta.parallax_fraction, picture.cols) : 0;
    // A border that leaves no column to pair is not applied: the frame is shown as without it.
    if (crop && parallax_known && border < picture.cols) {
        width = compose::mod4Width(picture.cols - border);
        const bool isLeft = static_cast<int64_t>(index) == static_cast<int64_t>(meta.left_index);
        if (meta.parallax_fraction < 0.0) {
            debugLine("border(mpo_meta.parallax_fraction < 0): ", static_cast<long long>(border));
            start = isLeft ? 0 : border;
        } else {
            debugLine("border(esle): ", static_cast<long long>(border));
            start = isLeft ? border : 0;
        }
    }
    showPicture(compose::columns(picture, start, width));
}
