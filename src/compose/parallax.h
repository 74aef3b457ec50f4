#pragma once

#include <opencv2/core.hpp>

namespace compose {

// The shift in pixels of a parallax of `fraction` percent on pictures `width` wide: the product
// truncated toward zero, without its sign. A product beyond int (an infinite or not-a-number
// fraction included) gives the largest int, a border that no picture can take.
int parallaxBorder(double fraction, int width);

// The two eye images padded for a shift of `border` columns: for a fraction above 0 the left
// eye gets black columns on its right side and the right eye on its left side, for a fraction
// below 0 the other way round (for 0 neither). left, right: CV_8UC3. Results own their pixels.
// The views do not pad: they pair columns of the unpadded eyes (pairColumns). Padding, composing
// and cropParallax are the reference that the tests compare that column offset against.
struct PaddedEyes
{
    cv::Mat left;
    cv::Mat right;
};
PaddedEyes padForParallax(const cv::Mat &left, const cv::Mat &right, double fraction, int border);

// The region of a picture composed from padded eyes that shows no padding column: from column
// `border`, mod4Width(width - border) columns wide, all rows; `width` is the eye width before
// padding. Shares the picture's pixels. A region outside the picture gives an empty image.
// With padForParallax, the reference that the tests compare the column offset of pairColumns
// against; the views themselves never crop a padded picture.
cv::Mat cropParallax(const cv::Mat &picture, int width, int border);

// Which columns of two eye images of one width a view puts together: column j of the picture
// is left-eye column leftStart + j and right-eye column rightStart + j, for j below `width`.
struct ColumnPairing
{
    int leftStart = 0;
    int rightStart = 0;
    int width = 0; // already cut by mod4Width
    bool shifted = false; // the parallax shift is applied
    int border = 0; // its border when applied
};

// The pairing for eye images `width` wide. With `active` and a border below the width the shift
// of `fraction` applies, exactly as padding, composing and cropParallax would place it; else (no
// shift, or a border that leaves no column) the columns 0 to mod4Width(width) - 1 of both eyes.
ColumnPairing pairColumns(double fraction, int width, bool active);

// Columns `start` to `start + width - 1` of all rows of `image`, sharing its pixels.
cv::Mat columns(const cv::Mat &image, int start, int width);

} // namespace compose
