#pragma once

#include <opencv2/core.hpp>

namespace compose {

// Size of each half of the side-by-side picture, before its width is cut by mod4Width.
struct SideBySideSize
{
    int width = 0; // width of a half
    int height = 0;
    bool scaled = false; // narrowed to fit half the area's width
    double resizeFactor = 1.0; // when scaled: half the area's width over the image's width
};

// In fit mode, a first image wider than half of `areaWidth` is narrowed to that half, its height
// by the same factor (truncated; each side at least 1); otherwise, and in zoom mode, it keeps
// its size.
SideBySideSize sideBySideSize(cv::Size first, bool fitMode, int areaWidth);

// The two images next to each other, `first` on the left: each scaled (bilinear) to
// `size` when it is marked scaled, then squeezed into its half, mod4Width(size.width) columns
// wide and size.height rows high; no gap between the halves. first, second: CV_8UC3. An
// empty image or size gives an empty picture.
cv::Mat sideBySide(const cv::Mat &first, const cv::Mat &second, const SideBySideSize &size);

} // namespace compose
