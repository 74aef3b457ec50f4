/*
 * Sizes and builds the side-by-side picture. sideBySideSize decides whether fit mode narrows each
 * half, and sideBySide scales both eyes to that size and then resizes each into its half of one
 * canvas.
 */
#include "compose/side_by_side.h"

#include "compose/display.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace compose {

SideBySideSize sideBySideSize(cv::Size first, bool fitMode, int areaWidth)
{
    SideBySideSize size { first.width, first.height, false, 1.0 };
    const int half = areaWidth / 2;
    if (!fitMode || first.width <= half)
        return size;
    size.scaled = true;
    // For example, area width 1000 and a first image of 1920 x 1080 give half 500, factor 500/1920
    // and a height truncated from 281.25 to 281.
    size.resizeFactor = static_cast<double>(half) / first.width;
    size.height = std::max(static_cast<int>(first.height * size.resizeFactor), 1);
    size.width = std::max(half, 1);
    return size;
}

cv::Mat sideBySide(const cv::Mat &first, const cv::Mat &second, const SideBySideSize &size)
{
    if (first.empty() || second.empty() || first.type() != CV_8UC3 || second.type() != CV_8UC3
        || size.width <= 0 || size.height <= 0)
        return {};
    cv::Mat left = first;
    cv::Mat right = second;
    if (size.scaled) {
        left = sizedTo(first, { size.width, size.height });
        right = sizedTo(second, { size.width, size.height });
    }
    const int half = mod4Width(size.width);
    // The two halves cover every pixel of the canvas, so it is not cleared first.
    cv::Mat canvas(size.height, 2 * half, CV_8UC3);
    cv::Mat leftHalf = canvas(cv::Rect(0, 0, half, size.height));
    cv::Mat rightHalf = canvas(cv::Rect(half, 0, half, size.height));
    // Unscaled images are resized straight from their source size. The half is
    // mod4Width(size.width) wide, which can be narrower than size.width.
    cv::resize(left, leftHalf, leftHalf.size(), 0, 0, cv::INTER_LINEAR);
    cv::resize(right, rightHalf, rightHalf.size(), 0, 0, cv::INTER_LINEAR);
    return canvas;
}

} // namespace compose
