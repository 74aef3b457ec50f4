#include "reading/stereo_decode.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace reading {

namespace {
cv::Mat decodeJpeg(const uint8_t *data, size_t length)
{
    if (length == 0)
        return {};
    try {
        // The wrapper shares the bytes; imdecode reads them only.
        const cv::Mat encoded(1, static_cast<int>(length), CV_8UC1, const_cast<uint8_t *>(data));
        cv::Mat image = cv::imdecode(encoded, cv::IMREAD_COLOR);
        if (image.type() != CV_8UC3)
            return {};
        return image;
    } catch (const cv::Exception &) {
        return {}; // the codec refuses what it cannot read
    }
}
} // namespace

std::vector<cv::Mat> decodeMpoImages(const std::vector<uint8_t> &bytes, const std::vector<int32_t> &sizes)
{
    const size_t count = sizes.size();
    struct Span
    {
        const uint8_t *start;
        size_t length;
    };
    std::vector<Span> spans;
    spans.reserve(count);
    size_t offset = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t left = bytes.size() - offset;
        const size_t wanted = i + 1 == count ? left : static_cast<size_t>(std::max<int32_t>(sizes[i], 0));
        const size_t length = std::min(wanted, left);
        spans.push_back({ bytes.data() + offset, length });
        offset += length;
    }

    // A few workers take the images in turn; this thread is one of them.
    std::vector<cv::Mat> images(count);
    std::atomic<size_t> next { 0 };
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            images[i] = decodeJpeg(spans[i].start, spans[i].length);
    };
    const size_t workers = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    try {
        for (size_t i = 1; i < workers; ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error &) {
        // fewer workers: the ones that started, and this thread, do it all
    }
    work();
    for (auto &helper : helpers)
        helper.join();
    return images;
}

std::vector<cv::Mat> decodeJps(const std::vector<uint8_t> &bytes)
{
    const cv::Mat whole = decodeJpeg(bytes.data(), bytes.size());
    const int half = whole.cols / 2;
    if (half == 0)
        return {};
    return { whole(cv::Rect(half, 0, half, whole.rows)), whole(cv::Rect(0, 0, half, whole.rows)) };
}

} // namespace reading
