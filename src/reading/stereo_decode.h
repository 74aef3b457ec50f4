#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

namespace reading {

// Size limits against files that declare huge pictures in a few bytes: the
// codec would allocate and fill the whole declared picture (three bytes a
// pixel) however little data follows. A JPEG whose frame header declares more
// than MaxImagePixels is not decoded (it counts as undecodable), and of the
// images of one MPO only those are decoded whose declared sizes, added up in
// file order, stay within MaxFilePixels; the others count as undecodable too.
// 100 million pixels is beyond every stereo camera's picture. The fuzz build
// sets a lower limit, so that no input it makes costs more than a moment.
#ifndef BIX_MAX_IMAGE_PIXELS
#define BIX_MAX_IMAGE_PIXELS 100'000'000
#endif
constexpr uint64_t MaxImagePixels = BIX_MAX_IMAGE_PIXELS;
constexpr uint64_t MaxFilePixels = 2 * MaxImagePixels;
// A JPEG of more scans than this is not decoded: a progressive JPEG passes over
// its whole picture once a scan, and a scan can take as little as 14 bytes, so
// a small file of thousands of them would keep the codec busy for minutes.
// Encoders write about 10; with the limit a file costs at most ten times what
// a sound picture of its size costs.
constexpr size_t MaxScansPerImage = 100;
// A file whose markers give more images than this is not decoded at all: no
// camera writes that many, and a few bytes an image would otherwise cost a
// decoder call and an image record each.
constexpr size_t MaxImagesPerFile = 1000;

// What a walk over the markers of a JPEG finds, made as the codec walks them:
// marker segments are skipped by their lengths (a length below 2 as 2), bytes
// up to the next FF and fill bytes FF are skipped, and the coded data of a scan
// runs to the next marker that is neither a restart marker nor a stuffed FF 00.
// So an FF D9 inside an EXIF thumbnail, which lies in its segment, is no end.
struct JpegLayout
{
    // Width x height of the first frame header (SOF0 to SOF15, except DHT, JPG
    // and DAC, which share the marker range). 0 when the bytes do not start as
    // a JPEG (FF D8 FF), walk into a second start of image, or end or break (a scan
    // or the end) before a frame header: such bytes are not decoded at all.
    uint64_t pixels = 0;
    // FF DA byte pairs anywhere in the bytes: at least the number of scans that
    // the codec will decode, however it resynchronises on damaged data. Left
    // at 0 for the bytes that pixels leaves at 0 for those reasons.
    size_t scans = 0;
    // The end-of-image marker follows the coded data of a scan. The codec
    // returns a picture for data that ends early, the rows it never received
    // repeating the last one it decoded; such a picture is not whole.
    bool complete = false;
};

// One pass over the bytes of a JPEG; the bytes after its end-of-image marker
// (padding, another image) are only searched for FF DA.
JpegLayout inspectJpeg(const uint8_t *data, size_t length);

// Decodes the embedded JPEG images of an MPO, cut from bytes by the lengths
// the splitter found (the last image takes every byte left). The images are
// decoded concurrently and returned in file order, each CV_8UC3 (BGR); an
// image that does not decode, is cut off before its end-of-image marker or is
// over the limits above is an empty cv::Mat at its place. Lengths that do not
// fit the buffer are cut to it, so nothing is read past the bytes. More than
// MaxImagesPerFile images give an empty list.
std::vector<cv::Mat> decodeMpoImages(const std::vector<uint8_t> &bytes, const std::vector<int32_t> &sizes);

// Decodes a JPS (one JPEG, the right eye on its left half) into the two eye
// images {left eye, right eye}, regions of one decoded image W / 2 wide; with
// an odd W the last column belongs to neither. Empty when the JPEG does not
// decode, is cut off, is over MaxImagePixels or MaxScansPerImage or is
// narrower than 2 pixels.
std::vector<cv::Mat> decodeJps(const std::vector<uint8_t> &bytes);

} // namespace reading
