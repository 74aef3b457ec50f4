#include "compose/interlace.h"

#include "compose/display.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace compose {

HalvedEyes halveForInterlace(const cv::Mat &left, const cv::Mat &right)
{
    if (left.empty() || right.empty())
        return {};
    const int rows = std::max(left.rows / 2, 1);
    return { sizedTo(left, { left.cols, rows }),
        sizedTo(right, { left.cols, std::max(right.rows / 2, rows) }) };
}

InterlacedPictures interleaveRows(const cv::Mat &left, const cv::Mat &right)
{
    if (left.empty() || left.type() != CV_8UC3 || right.type() != CV_8UC3 || right.cols != left.cols
        || right.rows < left.rows)
        return {};
    InterlacedPictures pictures { cv::Mat(2 * left.rows, left.cols, CV_8UC3),
        cv::Mat(2 * left.rows, left.cols, CV_8UC3) };
    const std::size_t rowBytes = static_cast<std::size_t>(left.cols) * 3;
    for (int i = 0; i < left.rows; ++i) {
        const uint8_t *l = left.ptr<uint8_t>(i);
        const uint8_t *r = right.ptr<uint8_t>(i);
        std::memcpy(pictures.a.ptr<uint8_t>(2 * i), l, rowBytes);
        std::memcpy(pictures.a.ptr<uint8_t>(2 * i + 1), r, rowBytes);
        std::memcpy(pictures.b.ptr<uint8_t>(2 * i), r, rowBytes);
        std::memcpy(pictures.b.ptr<uint8_t>(2 * i + 1), l, rowBytes);
    }
    return pictures;
}

int interlaceScreenRow(int labelTop, int areaHeight, int pictureRows)
{
    if (static_cast<int64_t>(areaHeight) > static_cast<int64_t>(pictureRows) + 1)
        return labelTop + (areaHeight - pictureRows) / 2 + 1;
    return labelTop;
}

} // namespace compose
