#pragma once

// The path that the bytes of a file take before anything is drawn, run over
// arbitrary bytes with a check of what must hold afterwards. Shared by the
// fuzz target and by the test that replays the inputs it once failed on.

#include "reading/mpo_splitter.h"
#include "reading/stereo_decode.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace openpath {

namespace detail {
    // What the window needs of the images it is handed: 8-bit BGR within the
    // size limits, or empty (the hand-over then refuses the file).
    inline bool usableOrEmpty(const cv::Mat &image)
    {
        return image.empty()
            || (image.type() == CV_8UC3 && image.cols > 0 && image.rows > 0
                && image.total() <= reading::MaxImagePixels);
    }

    // Stands in for OpenCV's allocator while the check runs and refuses every
    // picture over the image limit, so that a size the limits let through is
    // reported at once, and without the memory, instead of being allocated.
    class LimitedAllocator : public cv::MatAllocator
    {
    public:
        LimitedAllocator()
            : standard(cv::Mat::getDefaultAllocator())
        {
            cv::Mat::setDefaultAllocator(this);
        }
        ~LimitedAllocator() override { cv::Mat::setDefaultAllocator(standard); }
        LimitedAllocator(const LimitedAllocator &) = delete;
        LimitedAllocator &operator=(const LimitedAllocator &) = delete;

        bool refusedAny() const { return refused.load(); }

        cv::UMatData *allocate(int dims, const int *sizes, int type, void *data, size_t *step,
            cv::AccessFlag flags, cv::UMatUsageFlags usage) const override
        {
            uint64_t bytes = CV_ELEM_SIZE(type);
            for (int i = 0; i < dims; ++i)
                bytes *= uint64_t(sizes[i]);
            if (!data && bytes > 3 * reading::MaxImagePixels) {
                refused = true;
                CV_Error(cv::Error::StsNoMem, "a picture over the image limit");
            }
            return standard->allocate(dims, sizes, type, data, step, flags, usage);
        }
        bool allocate(cv::UMatData *u, cv::AccessFlag flags, cv::UMatUsageFlags usage) const override
        {
            return standard->allocate(u, flags, usage);
        }
        void deallocate(cv::UMatData *u) const override { standard->deallocate(u); }

    private:
        cv::MatAllocator *standard;
        mutable std::atomic<bool> refused { false };
    };
} // namespace detail

// Splits the bytes as the reader does for an MPO (every byte pushed, then the
// end of the file), decodes what it found as the hand-over does, and decodes
// the same bytes as a JPS. Returns nullptr when everything holds, otherwise
// what broke.
inline const char *checkOpenPath(const uint8_t *data, size_t size)
{
    RawFileBuffer buffer;
    buffer.format_code = FormatMpo;
    MpoMeta meta;
    bool parallaxFound = false;
    {
        MpoSplitter splitter(buffer, meta, parallaxFound);
        for (size_t i = 0; i < size; ++i) {
            if (!splitter.push(data[i]))
                return "a file within the byte limit was refused";
        }
        splitter.finish();
    }

    if (buffer.bytes.size() != size || !std::equal(buffer.bytes.begin(), buffer.bytes.end(), data))
        return "the bytes differ from the file";
    if (meta.image_sizes.size() != meta.image_count)
        return "image_sizes and image_count disagree";
    uint64_t total = 0;
    for (const int32_t length : meta.image_sizes) {
        if (length < 0)
            return "a negative image length";
        total += uint64_t(length);
    }
    if (meta.image_count > 0 && total != size)
        return "the image lengths do not add up to the file";
    if (parallaxFound) {
        if (!std::isfinite(meta.parallax_fraction))
            return "the parallax found is not finite";
        if (meta.parallax_fraction != double(meta.parallax_numerator) / double(meta.parallax_denominator))
            return "the parallax fraction is not numerator / denominator";
    } else if (meta.parallax_numerator != 1 || meta.parallax_denominator != 1) {
        return "no parallax found, yet numerator or denominator is not 1";
    }

    detail::LimitedAllocator allocator;
    const std::vector<cv::Mat> images = reading::decodeMpoImages(buffer.bytes, meta.image_sizes);
    if (meta.image_count > reading::MaxImagesPerFile) {
        if (!images.empty())
            return "a file of more images than the limit was decoded";
    } else if (images.size() != meta.image_count) {
        return "the decoding gave another number of images than the splitter found";
    }
    uint64_t pixels = 0;
    for (const cv::Mat &image : images) {
        if (!detail::usableOrEmpty(image))
            return "an MPO image is neither empty nor 8-bit BGR within the limit";
        pixels += image.total();
    }
    if (pixels > reading::MaxFilePixels)
        return "the MPO images are over the file's pixel limit";

    const std::vector<cv::Mat> eyes = reading::decodeJps(buffer.bytes);
    if (allocator.refusedAny())
        return "the codec was asked for a picture over the image limit";
    if (!eyes.empty()) {
        if (eyes.size() != 2)
            return "a JPS gave another number of eyes than two";
        if (!detail::usableOrEmpty(eyes[0]) || eyes[0].empty() || eyes[0].size() != eyes[1].size()
            || eyes[0].type() != eyes[1].type())
            return "the JPS eyes are not two 8-bit BGR images of one size";
    }
    return nullptr;
}

} // namespace openpath
