/*
 * Works out the sizes at which pictures are shown and scales images to them. zoomSize multiplies a
 * source size by the factor, or divides it by a negative one, then shrinks the result below
 * maxZoomPixels. fitSize shrinks a source into an area and keeps its aspect ratio. sizedTo and
 * scaledImages resize bilinearly. Every size computed here has sides of at least 1.
 */
#include "compose/display.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace compose {

namespace {
    // Truncates a size computed in floating point, keeping it within int; a value that is not a
    // number counts as 0.
    int64_t truncatedSide(double value)
    {
        // The negated test also catches NaN, so NaN, zero and negative values all give 0.
        if (!(value > 0.0))
            return 0;
        return static_cast<int64_t>(std::min(value, static_cast<double>(std::numeric_limits<int>::max())));
    }

    int atLeastOne(int64_t side) { return static_cast<int>(std::max<int64_t>(side, 1)); }
} // namespace

// For example, 1023 becomes 1020; widths below 4 are kept as they are.
int mod4Width(int width) { return width >= 4 ? width - width % 4 : width; }

cv::Size zoomSize(cv::Size source, double factor)
{
    int64_t w = 0;
    int64_t h = 0;
    if (factor < 0.0) {
        w = truncatedSide(source.width / -factor);
        h = truncatedSide(source.height / -factor);
    } else {
        w = truncatedSide(factor * source.width);
        h = truncatedSide(factor * source.height);
    }
    // Each step scales both sides by 4/5 and keeps roughly the same ratio, until the area fits.
    while (w * h > maxZoomPixels) {
        w = w * 4 / 5;
        h = h * 4 / 5;
    }
    return { atLeastOne(w), atLeastOne(h) };
}

FitSize fitSize(cv::Size source, cv::Size area)
{
    FitSize fit;
    if (source.width <= 0 || source.height <= 0) {
        fit.size = { 1, 1 };
        return fit;
    }
    if (area.height >= source.height && area.width >= source.width) {
        fit.size = source;
        return fit;
    }
    const double areaW = area.width;
    const double areaH = area.height;
    fit.shrunk = true;
    int64_t w = 0;
    int64_t h = 0;
    // The wider ratio decides which side binds. For area 1000x500 and source 3000x2000, 2.0 > 1.5,
    // so the size is fitted by height: w = 3000 * 500 / 2000 = 750 and h = 500.
    if (areaW / areaH > static_cast<double>(source.width) / source.height) {
        w = truncatedSide(source.width * (areaH / source.height));
        h = area.height;
        fit.byHeight = true;
    } else {
        w = area.width;
        h = truncatedSide(source.height * (areaW / source.width));
        fit.byHeight = false;
    }
    fit.size = { atLeastOne(w), atLeastOne(h) };
    return fit;
}

cv::Mat sizedTo(const cv::Mat &image, cv::Size size)
{
    if (image.empty() || size.width <= 0 || size.height <= 0)
        return {};
    // Returns a cv::Mat header that shares the same pixels; it is not a copy.
    if (image.size() == size)
        return image;
    cv::Mat scaled;
    cv::resize(image, scaled, size, 0, 0, cv::INTER_LINEAR);
    return scaled;
}

std::vector<cv::Mat> scaledImages(const std::vector<cv::Mat> &sources, std::size_t count, cv::Size size)
{
    count = std::min(count, sources.size());
    std::vector<cv::Mat> scaled(count);
    // A size with a non-positive side leaves count empty images.
    if (size.width <= 0 || size.height <= 0)
        return scaled;
    for (std::size_t i = 0; i < count; ++i) {
        if (!sources[i].empty())
            cv::resize(sources[i], scaled[i], size, 0, 0, cv::INTER_LINEAR);
    }
    return scaled;
}

} // namespace compose
