#pragma once

#include <opencv2/core.hpp>

// Small images with known pixels for the tests of the composed pictures.

// An image whose pixels differ from their neighbours: blue, green and red follow the column and
// the row; `seed` gives another image of the same size.
inline cv::Mat patterned(int cols, int rows, int seed = 0)
{
    cv::Mat image(rows, cols, CV_8UC3);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>((x * 7 + seed) & 0xff),
                static_cast<uchar>((y * 13 + x / 3 + seed) & 0xff),
                static_cast<uchar>((x * 5 + y * 3 + 2 * seed) & 0xff));
    return image;
}

// Same size, same type and the same value in every channel of every pixel.
inline bool samePixels(const cv::Mat &a, const cv::Mat &b)
{
    return a.size() == b.size() && a.type() == b.type() && (a.empty() || cv::norm(a, b, cv::NORM_INF) == 0.0);
}
