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

    // The FF DA pairs whose FF lies in [from, to); the byte after may lie past to.
    size_t scanMarkersIn(const uint8_t *from, const uint8_t *to, const uint8_t *end)
    {
        size_t count = 0;
        for (const uint8_t *at = from; at < to;) {
            const auto *ff = static_cast<const uint8_t *>(std::memchr(at, 0xFF, size_t(to - at)));
            if (!ff || ff + 1 == end)
                break;
            count += ff[1] == 0xDA;
            at = ff + 1;
        }
        return count;
    }

    // The pixels of the JPEG in data when it may be decoded, else 0: bytes
    // that are no JPEG, or in which no frame header was found, are not handed
    // to the codec, nor a JPEG that is cut off or over the image or the scan
    // limit.
    uint64_t decodablePixels(const uint8_t *data, size_t length)
    {
        const JpegLayout layout = inspectJpeg(data, length);
        if (!layout.complete || layout.pixels == 0 || layout.pixels > MaxImagePixels
            || layout.scans > MaxScansPerImage)
            return 0;
        return layout.pixels;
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

JpegLayout inspectJpeg(const uint8_t *data, size_t length)
{
    JpegLayout layout;
    // The codec's own signature. Only JPEG bytes may reach it: imdecode picks
    // its decoder by the first bytes, and a PNG, PPM or TIFF header would have
    // it allocate whatever size that header names.
    if (length < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return layout;
    const uint8_t *const end = data + length;
    // The walk stops at the end of the image, or where the bytes end or break;
    // the bytes after that are searched for FF DA only.
    const uint8_t *at = data + 2;
    const auto stop = [&](bool complete) {
        layout.complete = complete;
        layout.scans += scanMarkersIn(at, end, end);
        return layout;
    };
    bool frameSeen = false;
    bool scanSeen = false; // a start-of-scan marker walked, not one in a segment
    for (;;) {
        // Like the codec: bytes up to the next FF are skipped, then fill bytes
        // FF; FF 00 is not a marker, nor is a restart marker a segment. This
        // also passes over the coded data of a scan to the marker after it.
        at = static_cast<const uint8_t *>(std::memchr(at, 0xFF, size_t(end - at)));
        if (!at) {
            at = end;
            return stop(false);
        }
        while (at < end && *at == 0xFF)
            ++at;
        if (at == end)
            return stop(false);
        const uint8_t marker = *at++;
        if (marker == 0xDA) {
            ++layout.scans;
            scanSeen = true;
        }
        if (marker == 0x00 || isStandaloneMarker(marker))
            continue;
        if (marker == 0xD8 || (!frameSeen && (marker == 0xD9 || marker == 0xDA)))
            return JpegLayout {}; // a second start, or the end or a scan before any frame
        if (marker == 0xD9)
            return stop(scanSeen);
        if (end - at < 2)
            return stop(false);
        if (isFrameMarker(marker) && !frameSeen) {
            // length (2), precision (1), height (2), width (2); the codec reads
            // the size before it looks at the length.
            if (end - at < 7)
                return stop(false);
            layout.pixels = uint64_t(bigEndian16(at + 3)) * bigEndian16(at + 5);
            frameSeen = true;
        }
        // A length below 2 covers not even itself; the codec then reads on
        // right after it, and so does this walk.
        const size_t segment = std::max<uint32_t>(bigEndian16(at), 2);
        if (segment > size_t(end - at))
            return stop(false);
        layout.scans += scanMarkersIn(at, at + segment, end);
        at += segment;
    }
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
