#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace compose {

// Most pixels a zoomed display image may have (90,000,000 bytes at 3 bytes a pixel).
constexpr int64_t maxZoomPixels = 30000000;

// The width every shown picture is cut to: a multiple of 4, so that its rows fill whole
// 32-bit words; widths of 1 to 3 (and 0 or less) are left as they are.
int mod4Width(int width);

// Size of a display image zoomed from a source image of size `source`. A factor above 0
// multiplies, one below 0 divides by its magnitude (both truncated toward zero). A size over
// maxZoomPixels is shrunk by passes of 4/5 until it fits; a width or height of 0 becomes 1.
cv::Size zoomSize(cv::Size source, double factor);

// Result of fitting a picture into the fit area.
struct FitSize
{
    cv::Size size; // the display size, each side 1 or more
    bool shrunk = false; // the picture was larger than the area
    bool byHeight = false; // when shrunk: the area's height was the limit
};

// Fits a picture of size `source` into `area`, keeping its aspect ratio and never enlarging it.
// A side that rounds down to 0 becomes 1; an empty source gives 1 x 1, not shrunk.
FitSize fitSize(cv::Size source, cv::Size area);

// `image` scaled to `size` (bilinear). An image already of that size is returned as it is,
// sharing its pixels; an empty image or an empty size gives an empty image.
cv::Mat sizedTo(const cv::Mat &image, cv::Size size);

// The first `count` of `sources` (at most all of them), each scaled bilinearly to `size`; every
// result owns its pixels, also when the size is unchanged. Empty sources give empty images.
std::vector<cv::Mat> scaledImages(const std::vector<cv::Mat> &sources, std::size_t count, cv::Size size);

} // namespace compose
