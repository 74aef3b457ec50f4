#include "viewer/bix_viewer.h"

#include <QSlider>

void Bix_Viewer::newTimerValue()
{
    if (!wiggle_running)
        return;
    const MpoMeta &meta = mpo_meta[current_slot];
    const size_t count = display_images.size();
    if (count == 0)
        return;

    // The index may come from an earlier file with more images (2 after a
    // three-image file) or name a right eye the file lacks: show an eye of
    // the current file instead, then alternate from there.
    if (wiggle_index >= count) {
        if (meta.right_index < count)
            wiggle_index = static_cast<uint8_t>(meta.right_index);
        else if (meta.left_index < count)
            wiggle_index = static_cast<uint8_t>(meta.left_index);
        else
            wiggle_index = 0;
    }
    showSingleImage(wiggle_index, true);

    wiggle_index = static_cast<uint8_t>(wiggle_index != meta.left_index ? meta.left_index : meta.right_index);
}

void Bix_Viewer::on_Slider_WiggleMode_valueChanged()
{
    emit signal_to_clock(static_cast<unsigned int>(wiggleSlider->value()));
}
