#include "compose/anaglyph.h"

#include <opencv2/imgproc.hpp>

namespace compose {

namespace {
    bool composable(const cv::Mat &left, const cv::Mat &right)
    {
        return !left.empty() && left.type() == CV_8UC3 && right.type() == CV_8UC3
            && left.size() == right.size();
    }

    // Runs `rowRule(out, leftRow, rightRow, cols)` over the rows of the picture; the eyes may be
    // regions of wider images, so each row is addressed by itself.
    template <typename RowRule>
    cv::Mat composeRows(const cv::Mat &left, const cv::Mat &right, RowRule rowRule)
    {
        if (!composable(left, right))
            return {};
        cv::Mat picture(left.size(), CV_8UC3);
        for (int y = 0; y < picture.rows; ++y)
            rowRule(picture.ptr<uint8_t>(y), left.ptr<uint8_t>(y), right.ptr<uint8_t>(y), picture.cols);
        return picture;
    }
} // namespace

cv::Mat halfColorAnaglyph(const cv::Mat &left, const cv::Mat &right)
{
    return composeRows(left, right, [](uint8_t *out, const uint8_t *l, const uint8_t *r, int cols) {
        for (int x = 0; x < 3 * cols; x += 3) {
            out[x] = r[x];
            out[x + 1] = r[x + 1];
            out[x + 2] = halfColorLuma(l[x], l[x + 1], l[x + 2]);
        }
    });
}

cv::Mat fullColorAnaglyph(const cv::Mat &left, const cv::Mat &right)
{
    return composeRows(left, right, [](uint8_t *out, const uint8_t *l, const uint8_t *r, int cols) {
        for (int x = 0; x < 3 * cols; x += 3) {
            out[x] = r[x];
            out[x + 1] = r[x + 1];
            out[x + 2] = l[x + 2];
        }
    });
}

cv::Mat grayAnaglyph(const cv::Mat &left, const cv::Mat &right)
{
    if (!composable(left, right))
        return {};
    cv::Mat leftGray;
    cv::Mat rightGray;
    cv::cvtColor(left, leftGray, cv::COLOR_BGR2GRAY);
    cv::cvtColor(right, rightGray, cv::COLOR_BGR2GRAY);
    cv::Mat picture(left.size(), CV_8UC3);
    for (int y = 0; y < picture.rows; ++y) {
        uint8_t *out = picture.ptr<uint8_t>(y);
        const uint8_t *l = leftGray.ptr<uint8_t>(y);
        const uint8_t *r = rightGray.ptr<uint8_t>(y);
        for (int x = 0; x < picture.cols; ++x) {
            out[3 * x] = r[x];
            out[3 * x + 1] = r[x];
            out[3 * x + 2] = l[x];
        }
    }
    return picture;
}

} // namespace compose
