#include "reading/stereo_decode.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

namespace reading {

namespace {
    bool isFrameMarker(uint8_t marker)
    {
        // C4 (DHT), C8 (JPG) and CC (DAC) lie in the range but start no frame.
        return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    }

    bool isStandaloneMarker(uint8_t marker)
    {
        return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); // TEM, RST0 to RST7
    }

    uint32_t bigEndian16(const uint8_t *at) { return uint32_t(at[0]) << 8 | at[1]; }

    // The pixels of the JPEG in data when it may be decoded, else 0: bytes
    // that are no JPEG, or in which no frame header was found, are not handed
    // to the codec, nor a JPEG over the image or the scan limit.
    uint64_t decodablePixels(const uint8_t *data, size_t length)
    {
        const uint64_t declared = declaredJpegPixels(data, length);
        if (declared == 0 || declared > MaxImagePixels || jpegScanMarkers(data, length) > MaxScansPerImage)
            return 0;
        return declared;
    }

    // Decodes a JPEG that decodablePixels let through.
    cv::Mat decodeChecked(const uint8_t *data, size_t length)
    {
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

uint64_t declaredJpegPixels(const uint8_t *data, size_t length)
{
    // The codec's own signature. Only JPEG bytes may reach it: imdecode picks
    // its decoder by the first bytes, and a PNG, PPM or TIFF header would have
    // it allocate whatever size that header names.
    if (length < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return 0;
    size_t at = 2;
    while (at < length) {
        // Like the codec: bytes up to the next FF are skipped, then fill bytes
        // FF; FF 00 is not a marker.
        while (at < length && data[at] != 0xFF)
            ++at;
        while (at < length && data[at] == 0xFF)
            ++at;
        if (at >= length)
            return 0;
        const uint8_t marker = data[at++];
        if (marker == 0x00 || isStandaloneMarker(marker))
            continue;
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return 0; // a second start, the end or the scan before any frame
        if (length - at < 2)
            return 0;
        if (isFrameMarker(marker)) {
            // length (2), precision (1), height (2), width (2); the codec reads
            // the size before it looks at the length.
            if (length - at < 7)
                return 0;
            return uint64_t(bigEndian16(data + at + 3)) * bigEndian16(data + at + 5);
        }
        // A length below 2 covers not even itself; the codec then reads on
        // right after it, and so does this walk.
        at += std::max<uint32_t>(bigEndian16(data + at), 2);
    }
    return 0;
}

size_t jpegScanMarkers(const uint8_t *data, size_t length)
{
    size_t count = 0;
    const uint8_t *const end = data + length;
    for (const uint8_t *at = data; at < end;) {
        const auto *ff = static_cast<const uint8_t *>(std::memchr(at, 0xFF, size_t(end - at)));
        if (!ff || ff + 1 == end)
            break;
        count += ff[1] == 0xDA;
        at = ff + 1;
    }
    return count;
}

std::vector<cv::Mat> decodeMpoImages(const std::vector<uint8_t> &bytes, const std::vector<int32_t> &sizes)
{
    if (sizes.size() > MaxImagesPerFile)
        return {};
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

    // Images past the file's pixel budget are left undecoded (empty).
    std::vector<bool> withinBudget(count, false);
    uint64_t pixels = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint64_t declared = decodablePixels(spans[i].start, spans[i].length);
        if (declared > 0 && pixels + declared <= MaxFilePixels) {
            withinBudget[i] = true;
            pixels += declared;
        }
    }

    // A few workers take the images in turn; this thread is one of them.
    std::vector<cv::Mat> images(count);
    std::atomic<size_t> next { 0 };
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            if (withinBudget[i])
                images[i] = decodeChecked(spans[i].start, spans[i].length);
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
    if (decodablePixels(bytes.data(), bytes.size()) == 0)
        return {};
    const cv::Mat whole = decodeChecked(bytes.data(), bytes.size());
    const int half = whole.cols / 2;
    if (half == 0)
        return {};
    return { whole(cv::Rect(half, 0, half, whole.rows)), whole(cv::Rect(0, 0, half, whole.rows)) };
}

} // namespace reading
