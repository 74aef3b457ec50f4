#include "viewer/bix_viewer.h"

#include <QLayout>
#include <QStatusBar>

void Bix_Viewer::updateTitleAndStatus()
{
    setWindowTitle(base_title + tr("(") + file_name + tr(")"));

    const MpoMeta &meta = mpo_meta[current_slot];
    bool numbered = true;
    int64_t shown = 0;
    switch (view_mode) {
    case View_LeftImage:
        shown = meta.left_index;
        break;
    case View_RightImage:
        shown = meta.right_index;
        break;
    case View_AllImages:
        shown = all_images_index;
        break;
    default:
        numbered = false;
        break;
    }

    // The size is that of the decoded image; an index the file does not have
    // reports an empty size rather than reading past the list.
    cv::Size size;
    if (shown >= 0 && shown < static_cast<int64_t>(source_images.size()))
        size = source_images[static_cast<size_t>(shown)].size();

    status_info = tr("IMAGE: #: ");
    if (numbered)
        status_info += QString::number(shown + 1);
    status_info += tr("(") + QString::number(meta.image_count) + tr("), ") + QString::number(size.width)
        + tr("x") + QString::number(size.height);
    if (parallax_known)
        status_info += tr(", Parallax(Fujifilm): ") + QString::number(meta.parallax_fraction, 'g', 6);

    status_text = status_info + status_file;
    const bool firstMessage = findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly) == nullptr;
    statusBar()->showMessage(status_text, 0);
    // The bar that has just come into being takes its rows from the picture
    // area: lay the window out now, so that the first picture is fitted to
    // the area that is left, not to the one before.
    if (firstMessage && isVisible()) {
        statusBar()->show();
        layout()->activate();
    }
}
