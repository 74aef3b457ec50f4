/*
 * Turns a parallax percentage into a column shift and applies it in two ways. padForParallax,
 * composing and cropParallax build the padded reference picture, while pairColumns gives the same
 * offset as start columns into the unpadded eyes. Both cut the shown width with mod4Width, and
 * columns takes a view that shares the image's pixels.
 */
#include "compose/parallax.h"

#include "compose/display.h"

#include <opencv2/core.hpp>

#include <cmath>
#include <limits>

namespace compose {

int parallaxBorder(double fraction, int width)
{
    const double q = fraction / 100.0;
    // The sign is dropped here; the callers choose the padded or offset side from the sign of
    // fraction instead.
    const double p = std::fabs(q * width);
    // Also catches a not-a-number product, which compares false.
    if (!(p < static_cast<double>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return static_cast<int>(p);
}

PaddedEyes padForParallax(const cv::Mat &left, const cv::Mat &right, double fraction, int border)
{
    if (border < 0)
        border = 0;
    const int leftSide = fraction < 0.0 ? border : 0;
    const int rightSide = fraction > 0.0 ? border : 0;
    const cv::Scalar black(0, 0, 0, 0);
    PaddedEyes padded;
    cv::copyMakeBorder(left, padded.left, 0, 0, leftSide, rightSide, cv::BORDER_CONSTANT, black);
    cv::copyMakeBorder(right, padded.right, 0, 0, rightSide, leftSide, cv::BORDER_CONSTANT, black);
    return padded;
}

cv::Mat cropParallax(const cv::Mat &picture, int width, int border)
{
    if (border < 0 || border >= width)
        return {};
    return columns(picture, border, mod4Width(width - border));
}

ColumnPairing pairColumns(double fraction, int width, bool active)
{
    ColumnPairing pairing;
    pairing.width = mod4Width(width);
    if (!active)
        return pairing;
    const int border = parallaxBorder(fraction, width);
    // For example, fraction 2.5 on width 1000 gives border 25, leftStart 25 and width
    // mod4Width(975) = 972; a saturated border always fails this check.
    if (border >= width)
        return pairing;
    pairing.shifted = true;
    pairing.border = border;
    pairing.width = mod4Width(width - border);
    if (fraction > 0.0)
        pairing.leftStart = border;
    else if (fraction < 0.0)
        pairing.rightStart = border;
    return pairing;
}

cv::Mat columns(const cv::Mat &image, int start, int width)
{
    if (start < 0 || width <= 0 || start > image.cols - width)
        return {};
    return image(cv::Rect(start, 0, width, image.rows));
}

} // namespace compose
