#include "compose/interlace.h"

#include "compose/display.h"

#include <opencv2/core/utility.hpp>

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

namespace {
    // `picture` made rows x cols, 8-bit 3-channel, owning its pixels: memory that it alone holds
    // is kept when the size is already right, anything shared is let go first.
    void ownPicture(cv::Mat &picture, int rows, int cols)
    {
        if (picture.u && (picture.u->refcount > 1 || picture.isSubmatrix()))
            picture.release();
        picture.create(rows, cols, CV_8UC3);
    }
} // namespace

bool interleaveRowsInto(const cv::Mat &left, const cv::Mat &right, cv::Mat &a, cv::Mat &b)
{
    if (left.empty() || left.type() != CV_8UC3 || right.type() != CV_8UC3 || right.cols != left.cols
        || right.rows < left.rows)
        return false;
    ownPicture(a, 2 * left.rows, left.cols);
    ownPicture(b, 2 * left.rows, left.cols);
    const std::size_t rowBytes = static_cast<std::size_t>(left.cols) * 3;
    // Row pairs are independent: stripes of them go to the image library's worker threads.
    const double stripes = static_cast<double>(rowBytes) * left.rows / (1 << 18);
    cv::parallel_for_(
        cv::Range(0, left.rows),
        [&](const cv::Range &range) {
            for (int i = range.start; i < range.end; ++i) {
                const uint8_t *l = left.ptr<uint8_t>(i);
                const uint8_t *r = right.ptr<uint8_t>(i);
                std::memcpy(a.ptr<uint8_t>(2 * i), l, rowBytes);
                std::memcpy(a.ptr<uint8_t>(2 * i + 1), r, rowBytes);
                std::memcpy(b.ptr<uint8_t>(2 * i), r, rowBytes);
                std::memcpy(b.ptr<uint8_t>(2 * i + 1), l, rowBytes);
            }
        },
        stripes);
    return true;
}

InterlacedPictures interleaveRows(const cv::Mat &left, const cv::Mat &right)
{
    InterlacedPictures pictures;
    if (!interleaveRowsInto(left, right, pictures.a, pictures.b))
        return {};
    return pictures;
}

} // namespace compose
