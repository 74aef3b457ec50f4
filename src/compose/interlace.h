#pragma once

#include <opencv2/core.hpp>

namespace compose {

// The eye images squeezed to half their height for the line interlace, both to the width W of
// the left eye. The left one is floor(hL / 2) rows high (1 for a single-row image, so that a
// picture remains); the right one floor(hR / 2), but never fewer rows than the left one, so that
// every left row has its partner (its extra rows, when it is taller, go unused).
// left, right: CV_8UC3, not empty. Empty images in give empty images out.
struct HalvedEyes
{
    cv::Mat left;
    cv::Mat right;
};
HalvedEyes halveForInterlace(const cv::Mat &left, const cv::Mat &right);

// The two row orders of the interlace. left, right: CV_8UC3 of one width, right with at least
// as many rows as left (n). `a`: row 2i is left row i, row 2i + 1 right row i; `b` the other way
// round. Both 2n rows high, each owning its pixels. Unfit eyes give two empty pictures.
struct InterlacedPictures
{
    cv::Mat a;
    cv::Mat b;
};
InterlacedPictures interleaveRows(const cv::Mat &left, const cv::Mat &right);

// interleaveRows into `a` and `b`, which then own their pixels: pixel memory that one of them
// alone holds is written over when it has the size already (a redraw maps no new memory), and
// pixels shared with any other image are left as they are. False, with `a` and `b` untouched,
// for unfit eyes.
bool interleaveRowsInto(const cv::Mat &left, const cv::Mat &right, cv::Mat &a, cv::Mat &b);

} // namespace compose
