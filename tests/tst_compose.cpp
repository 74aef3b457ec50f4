/*
 * Tests the pure functions of the compose library with Qt Test and OpenCV, and needs no window.
 * The functions fall into five groups: the size arithmetic behind zoom and fit, the three anaglyph
 * rules, the parallax border with its padding, crop and column pairing, row interlacing, and
 * side-by-side sizing and composing. Most tests are data driven: each `_data` slot adds rows, and
 * Qt Test runs the matching slot once per row and fetches the columns by name. `patterned` and
 * `samePixels` from test_images.h build the inputs and compare the outputs. One test checks that
 * two routes to the same parallax picture give identical pixels.
 */
#include "compose/anaglyph.h"
#include "compose/display.h"
#include "compose/interlace.h"
#include "compose/parallax.h"
#include "compose/side_by_side.h"
#include "test_images.h"

#include <QTest>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>

// These declarations let `cv::Vec3b` and `cv::Size` serve as QTest data columns and be read back
// with QFETCH.
Q_DECLARE_METATYPE(cv::Vec3b)
Q_DECLARE_METATYPE(cv::Size)

namespace {
using Rule = cv::Mat (*)(const cv::Mat &, const cv::Mat &);
} // namespace

class TestCompose : public QObject
{
    Q_OBJECT

private slots:
    void mod4Width_data();
    void mod4Width();
    void zoomSizeFollowsFactorAndCap_data();
    void zoomSizeFollowsFactorAndCap();
    void zoomSizeStaysWithinCap();
    void fitSizeShrinksByTheLimitingSide_data();
    void fitSizeShrinksByTheLimitingSide();
    void fitSizeRaisesZeroToOne_data();
    void fitSizeRaisesZeroToOne();
    void scaledImagesOwnTheirPixelsAndTakeOneSize();
    void scaledImagesLeaveEmptySourcesEmpty();
    void sizedToSharesAnImageOfTheRightSize();

    void halfColorLumaTruncates_data();
    void halfColorLumaTruncates();
    void halfColorLumaIsExactForEveryColour();
    void anaglyphPixels_data();
    void anaglyphPixels();
    void anaglyphsComposeViewsRowByRow();
    void anaglyphsRefuseEyesOfTwoSizes();

    void parallaxBorder_data();
    void parallaxBorder();
    void padForParallaxAddsBlackColumnsBySign_data();
    void padForParallaxAddsBlackColumnsBySign();
    void cropParallaxSharesTheRegionAfterTheBorder_data();
    void cropParallaxSharesTheRegionAfterTheBorder();
    void cropParallaxRefusesABorderOfTheWholeWidth();
    void pairColumns_data();
    void pairColumns();
    void columnOffsetEqualsPadComposeCrop_data();
    void columnOffsetEqualsPadComposeCrop();

    void halveForInterlaceSizes_data();
    void halveForInterlaceSizes();
    void interleaveRowsAlternatesEyesInBothOrders();
    void interleaveRowsRefusesAShorterRightEye();

    void sideBySideSize_data();
    void sideBySideSize();
    void sideBySidePlacesEachEyeInItsHalf();
    void sideBySideSqueezesTheCutColumns();
    void sideBySideStretchesASecondImageOfAnotherSize();
};

// The rows expect a width rounded down to a multiple of 4, except that widths below 4 are kept:
// 933 = 4·233 + 1 gives 932, 7 gives 4, but 3 stays 3 and 0 stays 0.
void TestCompose::mod4Width_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::newRow("933") << 933 << 932;
    QTest::newRow("1022") << 1022 << 1020;
    QTest::newRow("1024") << 1024 << 1024;
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("7") << 7 << 4;
    QTest::newRow("3") << 3 << 3;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("0") << 0 << 0;
}

void TestCompose::mod4Width()
{
    QFETCH(int, width);
    QFETCH(int, expected);
    QCOMPARE(compose::mod4Width(width), expected);
}

// A positive factor multiplies and a negative one divides: -1.5 turns 3648x2736 into 2432x1824.
// 150% gives 5472x4104, which is within the cap. 200% and 250% both expect 5836x4377 and 300%
// expects the smaller 5603x4201, so the cap does more than clamp the product. At 75%, 933·0.75 =
// 699.75 and 701·0.75 = 525.75 truncate to 699x525. A 10x10 picture divided by 20 would be 0.5 and
// is raised to 1.
void TestCompose::zoomSizeFollowsFactorAndCap_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("300% three passes") << 3648 << 2736 << 3.0f << 5603 << 4201;
    QTest::newRow("250% two passes") << 3648 << 2736 << 2.5f << 5836 << 4377;
    QTest::newRow("200% one pass") << 3648 << 2736 << 2.0f << 5836 << 4377;
    QTest::newRow("150% within cap") << 3648 << 2736 << 1.5f << 5472 << 4104;
    QTest::newRow("66.7% divides") << 3648 << 2736 << -1.5f << 2432 << 1824;
    QTest::newRow("5% of 10x10 raised to 1") << 10 << 10 << -20.0f << 1 << 1;
    QTest::newRow("75%") << 933 << 701 << 0.75f << 699 << 525;
}

void TestCompose::zoomSizeFollowsFactorAndCap()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(float, factor);
    QFETCH(int, width);
    QFETCH(int, height);
    QCOMPARE(compose::zoomSize({ cols, rows }, factor), cv::Size(width, height));
}

// The largest 16-bit picture at 300% must land within `maxZoomPixels`, with both sides positive.
// The area is multiplied in 64 bits so the check itself cannot overflow `int`.
void TestCompose::zoomSizeStaysWithinCap()
{
    const cv::Size size = compose::zoomSize({ 65535, 65535 }, 3.0);
    QVERIFY(static_cast<int64_t>(size.width) * size.height <= compose::maxZoomPixels);
    QVERIFY(size.width > 0 && size.height > 0);
}

void TestCompose::fitSizeShrinksByTheLimitingSide_data()
{
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<int>("areaHeight");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("shrunk");
    QTest::addColumn<bool>("byHeight");
    QTest::newRow("1000x700 by height") << 1000 << 700 << 933 << 700 << true << true;
    QTest::newRow("1001x900 by width") << 1001 << 900 << 1001 << 750 << true << false;
    QTest::newRow("640x480 same ratio by width") << 640 << 480 << 640 << 480 << true << false;
    QTest::newRow("4000x3000 not enlarged") << 4000 << 3000 << 3648 << 2736 << false << false;
    QTest::newRow("only the height too small") << 4000 << 2000 << 2666 << 2000 << true << true;
}

void TestCompose::fitSizeShrinksByTheLimitingSide()
{
    QFETCH(int, areaWidth);
    QFETCH(int, areaHeight);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, shrunk);
    QFETCH(bool, byHeight);
    const compose::FitSize fit = compose::fitSize({ 3648, 2736 }, { areaWidth, areaHeight });
    QCOMPARE(fit.size, cv::Size(width, height));
    QCOMPARE(fit.shrunk, shrunk);
    // `byHeight` is only checked for shrunk fits; the rows give it no meaning otherwise.
    if (shrunk)
        QCOMPARE(fit.byHeight, byHeight);
}

// Any side that would come out as 0 is raised to 1. Fitting 3648x10 into 100x100 by width gives a
// height of 10·100/3648 = 0.27, which becomes 1. An empty area, an area without height, or an
// empty picture all give 1x1.
void TestCompose::fitSizeRaisesZeroToOne_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<int>("areaHeight");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("very wide picture") << 3648 << 10 << 100 << 100 << 100 << 1;
    QTest::newRow("very tall picture") << 10 << 3648 << 100 << 100 << 1 << 100;
    QTest::newRow("empty area") << 3648 << 2736 << 0 << 0 << 1 << 1;
    QTest::newRow("area without height") << 3648 << 2736 << 500 << 0 << 1 << 1;
    QTest::newRow("empty picture") << 0 << 0 << 500 << 500 << 1 << 1;
}

void TestCompose::fitSizeRaisesZeroToOne()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, areaWidth);
    QFETCH(int, areaHeight);
    QFETCH(int, width);
    QFETCH(int, height);
    QCOMPARE(compose::fitSize({ cols, rows }, { areaWidth, areaHeight }).size, cv::Size(width, height));
}

// The count argument 2 limits the result to the first two sources, each resized to 40x30. The
// first source is already 40x30, yet its result has its own buffer with equal pixels. A count of 9
// with three sources yields three images.
void TestCompose::scaledImagesOwnTheirPixelsAndTakeOneSize()
{
    const std::vector<cv::Mat> sources { patterned(40, 30), patterned(20, 10, 3), patterned(40, 30, 5) };
    const std::vector<cv::Mat> scaled = compose::scaledImages(sources, 2, { 40, 30 });
    QCOMPARE(scaled.size(), std::size_t { 2 });
    QCOMPARE(scaled[0].size(), cv::Size(40, 30));
    QCOMPARE(scaled[1].size(), cv::Size(40, 30));
    QVERIFY(scaled[0].data != sources[0].data);
    QVERIFY(samePixels(scaled[0], sources[0]));
    QCOMPARE(compose::scaledImages(sources, 9, { 4, 3 }).size(), std::size_t { 3 });
}

// An empty source stays empty instead of being resized, and the sources after it are still
// processed.
void TestCompose::scaledImagesLeaveEmptySourcesEmpty()
{
    const std::vector<cv::Mat> sources { patterned(4, 4), cv::Mat() };
    const std::vector<cv::Mat> scaled = compose::scaledImages(sources, 2, { 2, 2 });
    QCOMPARE(scaled.size(), std::size_t { 2 });
    QCOMPARE(scaled[0].size(), cv::Size(2, 2));
    QVERIFY(scaled[1].empty());
}

// When the image already has the target size, `sizedTo` returns the same buffer without copying.
// Otherwise it stretches to the target, here 8x6 to 16x3. An empty image or a target with a zero
// side gives an empty result.
void TestCompose::sizedToSharesAnImageOfTheRightSize()
{
    const cv::Mat image = patterned(8, 6);
    QCOMPARE(compose::sizedTo(image, { 8, 6 }).data, image.data);
    const cv::Mat stretched = compose::sizedTo(image, { 16, 3 });
    QCOMPARE(stretched.size(), cv::Size(16, 3));
    QVERIFY(compose::sizedTo(cv::Mat(), { 2, 2 }).empty());
    QVERIFY(compose::sizedTo(image, { 0, 2 }).empty());
}

// Arguments are in BGR order, and the expected values are floor(0.299·R + 0.587·G + 0.114·B). Pure
// green gives 0.587·255 = 149.685, which truncates to 149. (B,G,R) = (100,150,200) gives 11.4 +
// 88.05 + 59.8 = 159.25, so 159. (10,20,30) gives 1.14 + 11.74 + 8.97 = 21.85, so 21.
void TestCompose::halfColorLumaTruncates_data()
{
    QTest::addColumn<cv::Vec3b>("pixel");
    QTest::addColumn<int>("expected");
    QTest::newRow("pure green truncates") << cv::Vec3b(0, 255, 0) << 149;
    QTest::newRow("pure red") << cv::Vec3b(0, 0, 255) << 76;
    QTest::newRow("pure blue") << cv::Vec3b(255, 0, 0) << 29;
    QTest::newRow("white") << cv::Vec3b(255, 255, 255) << 255;
    QTest::newRow("black") << cv::Vec3b(0, 0, 0) << 0;
    QTest::newRow("grey 1") << cv::Vec3b(1, 1, 1) << 1;
    QTest::newRow("grey 128") << cv::Vec3b(128, 128, 128) << 128;
    QTest::newRow("grey 254") << cv::Vec3b(254, 254, 254) << 254;
    QTest::newRow("100,150,200") << cv::Vec3b(100, 150, 200) << 159;
    QTest::newRow("10,20,30") << cv::Vec3b(10, 20, 30) << 21;
}

void TestCompose::halfColorLumaTruncates()
{
    QFETCH(cv::Vec3b, pixel);
    QFETCH(int, expected);
    // `int{}` widens the 8-bit result so QCOMPARE compares two ints and prints numbers rather than
    // characters.
    QCOMPARE(int { compose::halfColorLuma(pixel[0], pixel[1], pixel[2]) }, expected);
}

void TestCompose::halfColorLumaIsExactForEveryColour()
{
    // All 2^24 colours at once, through the composer's row loop and through halfColorLuma, which
    // composes the ends of the rows; the reference sums the single-precision weights in double,
    // which holds the sum exactly. CTest runs this once more with BIX_NO_AVX2=1, for the 128-bit
    // rows.
    cv::Mat left(4096, 4096, CV_8UC3);
    // Pixel (y, x) holds colour y·4096 + x. The low byte goes to blue, the next byte to green and
    // the top byte to red, so the 4096x4096 image holds each of the 2^24 colours exactly once.
    for (int y = 0; y < left.rows; ++y)
        for (int x = 0; x < left.cols; ++x) {
            const int colour = y * 4096 + x;
            left.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>(colour & 0xff),
                static_cast<uchar>((colour >> 8) & 0xff), static_cast<uchar>(colour >> 16));
        }
    // The same image serves as both eyes; the half-colour rule puts the left eye's luma in the red
    // channel, index 2.
    const cv::Mat picture = compose::halfColorAnaglyph(left, left);
    const double wr = 0.299f;
    const double wg = 0.587f;
    const double wb = 0.114f;
    // Mismatches are counted rather than compared one by one, so a failure reports how many of the
    // 16M pixels differ instead of stopping at the first.
    int rowMismatches = 0;
    int lumaMismatches = 0;
    for (int y = 0; y < left.rows; ++y)
        for (int x = 0; x < left.cols; ++x) {
            const cv::Vec3b p = left.at<cv::Vec3b>(y, x);
            // The reference floors the weighted sum, the same truncation the halfColorLuma rows
            // expect.
            const int expected = static_cast<int>(std::floor(wr * p[2] + wg * p[1] + wb * p[0]));
            if (picture.at<cv::Vec3b>(y, x)[2] != expected)
                ++rowMismatches;
            if (compose::halfColorLuma(p[0], p[1], p[2]) != expected)
                ++lumaMismatches;
        }
    QCOMPARE(rowMismatches, 0);
    QCOMPARE(lumaMismatches, 0);
}

// Rule 0 (half colour) takes blue and green from the right eye and puts the left eye's luma in
// red, giving (10,20,159). Rule 1 (full colour) takes red straight from the left eye, giving
// (4,5,3). Rule 2 (grey) puts the left eye's grey in red and the right eye's grey in blue and
// green. Its rows round rather than truncate: pure green 149.685 becomes 150 and 21.85 becomes 22.
// Pure red gives 0.299·255 = 76.2, so 76.
void TestCompose::anaglyphPixels_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<cv::Vec3b>("left");
    QTest::addColumn<cv::Vec3b>("right");
    QTest::addColumn<cv::Vec3b>("expected");
    QTest::newRow("half colour") << 0 << cv::Vec3b(100, 150, 200) << cv::Vec3b(10, 20, 30)
                                 << cv::Vec3b(10, 20, 159);
    QTest::newRow("half colour pure green")
        << 0 << cv::Vec3b(0, 255, 0) << cv::Vec3b(0, 0, 0) << cv::Vec3b(0, 0, 149);
    QTest::newRow("full colour") << 1 << cv::Vec3b(1, 2, 3) << cv::Vec3b(4, 5, 6) << cv::Vec3b(4, 5, 3);
    QTest::newRow("grey pure red left")
        << 2 << cv::Vec3b(0, 0, 255) << cv::Vec3b(0, 0, 0) << cv::Vec3b(0, 0, 76);
    QTest::newRow("grey pure blue left")
        << 2 << cv::Vec3b(255, 0, 0) << cv::Vec3b(0, 0, 0) << cv::Vec3b(0, 0, 29);
    QTest::newRow("grey pure green right rounds")
        << 2 << cv::Vec3b(0, 0, 0) << cv::Vec3b(0, 255, 0) << cv::Vec3b(150, 150, 0);
    QTest::newRow("grey 10,20,30 left rounds")
        << 2 << cv::Vec3b(10, 20, 30) << cv::Vec3b(0, 0, 0) << cv::Vec3b(0, 0, 22);
}

void TestCompose::anaglyphPixels()
{
    QFETCH(int, rule);
    QFETCH(cv::Vec3b, left);
    QFETCH(cv::Vec3b, right);
    QFETCH(cv::Vec3b, expected);
    const Rule rules[] = { compose::halfColorAnaglyph, compose::fullColorAnaglyph, compose::grayAnaglyph };
    // Both eyes are uniform 5x3 images, so every output pixel should be equal; the first and last
    // pixels are checked.
    const cv::Mat picture = rules[rule](cv::Mat(3, 5, CV_8UC3, cv::Scalar(left[0], left[1], left[2])),
        cv::Mat(3, 5, CV_8UC3, cv::Scalar(right[0], right[1], right[2])));
    QCOMPARE(picture.size(), cv::Size(5, 3));
    QCOMPARE(picture.type(), CV_8UC3);
    QCOMPARE(picture.at<cv::Vec3b>(2, 4), expected);
    QCOMPARE(picture.at<cv::Vec3b>(0, 0), expected);
}

void TestCompose::anaglyphsComposeViewsRowByRow()
{
    // Regions of wider images, as the parallax shift hands them in: row y, column x of the picture
    // takes row y, column x of each region.
    const cv::Mat left = patterned(30, 7, 1);
    const cv::Mat right = patterned(30, 7, 9);
    // Both views are 20 of 30 columns wide, so neither is continuous in memory. The picture
    // matches only if the composer follows each view's own row stride and its left view's 5-column
    // offset.
    const cv::Mat leftView = left(cv::Rect(5, 0, 20, 7));
    const cv::Mat rightView = right(cv::Rect(0, 0, 20, 7));
    const cv::Mat half = compose::halfColorAnaglyph(leftView, rightView);
    const cv::Mat full = compose::fullColorAnaglyph(leftView, rightView);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 20; ++x) {
            const cv::Vec3b l = left.at<cv::Vec3b>(y, x + 5);
            const cv::Vec3b r = right.at<cv::Vec3b>(y, x);
            QCOMPARE(
                half.at<cv::Vec3b>(y, x), cv::Vec3b(r[0], r[1], compose::halfColorLuma(l[0], l[1], l[2])));
            QCOMPARE(full.at<cv::Vec3b>(y, x), cv::Vec3b(r[0], r[1], l[2]));
        }
}

// Eyes of different sizes give an empty picture for every rule. Single-channel eyes are refused
// even when their sizes match.
void TestCompose::anaglyphsRefuseEyesOfTwoSizes()
{
    const cv::Mat left = patterned(8, 4);
    const cv::Mat right = patterned(8, 3);
    QVERIFY(compose::halfColorAnaglyph(left, right).empty());
    QVERIFY(compose::fullColorAnaglyph(left, right).empty());
    QVERIFY(compose::grayAnaglyph(left, right).empty());
    QVERIFY(compose::halfColorAnaglyph(cv::Mat(4, 8, CV_8UC1), cv::Mat(4, 8, CV_8UC1)).empty());
}

// The expected border is |fraction| percent of the width, truncated: 5% or -5% of 1000 gives 50,
// and 0.1% of 9 gives 0.009, so 0. 100% gives the whole width. Infinite, NaN or huge fractions
// give `INT_MAX`, which marks the border as unusable.
void TestCompose::parallaxBorder_data()
{
    constexpr int unusable = std::numeric_limits<int>::max();
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::newRow("5% of 1000") << 5.0 << 1000 << 50;
    QTest::newRow("-5% of 1000") << -5.0 << 1000 << 50;
    QTest::newRow("0.5% of 1000") << 0.5 << 1000 << 5;
    QTest::newRow("0.1% of 9 below one") << 0.1 << 9 << 0;
    QTest::newRow("0.6% of 500 in double") << 0.6 << 500 << 3;
    QTest::newRow("1.2% of 1000") << 1.2 << 1000 << 12;
    QTest::newRow("100% is the whole width") << 100.0 << 1000 << 1000;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1000 << unusable;
    QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << 1000 << unusable;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1000 << unusable;
    QTest::newRow("huge") << 1e300 << 1000 << unusable;
}

void TestCompose::parallaxBorder()
{
    QFETCH(double, fraction);
    QFETCH(int, width);
    QFETCH(int, expected);
    QCOMPARE(compose::parallaxBorder(fraction, width), expected);
}

// With a positive fraction, the left eye gets its black columns on the right and the right eye
// gets them on the left. A negative fraction swaps the sides. The columns give each eye's pad
// start within the padded image.
void TestCompose::padForParallaxAddsBlackColumnsBySign_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("leftPadOnLeft");
    QTest::addColumn<int>("rightPadOnLeft");
    QTest::newRow("positive: left eye right side, right eye left side") << 5.0 << 0 << 4;
    QTest::newRow("negative: left eye left side, right eye right side") << -5.0 << 4 << 0;
}

void TestCompose::padForParallaxAddsBlackColumnsBySign()
{
    QFETCH(double, fraction);
    QFETCH(int, leftPadOnLeft);
    QFETCH(int, rightPadOnLeft);
    // Adding 1 lifts every pixel above zero (255 saturates), so a source column can never pass for
    // the black padding.
    const cv::Mat left = patterned(10, 3, 1) + cv::Scalar(1, 1, 1);
    const cv::Mat right = patterned(10, 3, 2) + cv::Scalar(1, 1, 1);
    const compose::PaddedEyes padded = compose::padForParallax(left, right, fraction, 4);
    // A 10-column eye padded by a border of 4 becomes 14 columns wide.
    QCOMPARE(padded.left.size(), cv::Size(14, 3));
    QCOMPARE(padded.right.size(), cv::Size(14, 3));
    QVERIFY(samePixels(padded.left(cv::Rect(leftPadOnLeft, 0, 10, 3)), left));
    QVERIFY(samePixels(padded.right(cv::Rect(rightPadOnLeft, 0, 10, 3)), right));
    const cv::Mat black(3, 4, CV_8UC3, cv::Scalar(0, 0, 0));
    QVERIFY(samePixels(padded.left(cv::Rect(leftPadOnLeft == 0 ? 10 : 0, 0, 4, 3)), black));
    QVERIFY(samePixels(padded.right(cv::Rect(rightPadOnLeft == 0 ? 10 : 0, 0, 4, 3)), black));
}

// The picture is width + border wide, and the crop width expected is `mod4Width(width - border)`.
// For example, 1000 - 50 = 950 gives 948, 995 gives 992 and 9 gives 8. Border 19 of 20 leaves 1,
// which is kept because it is below 4, and 20 - 15 = 5 gives 4.
void TestCompose::cropParallaxSharesTheRegionAfterTheBorder_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("cropWidth");
    QTest::newRow("border 50 of 1000") << 1000 << 50 << 948;
    QTest::newRow("border 5 of 1000") << 1000 << 5 << 992;
    QTest::newRow("border 0 of 9") << 9 << 0 << 8;
    QTest::newRow("border W-1") << 20 << 19 << 1;
    QTest::newRow("border W-5") << 20 << 15 << 4;
}

void TestCompose::cropParallaxSharesTheRegionAfterTheBorder()
{
    QFETCH(int, width);
    QFETCH(int, border);
    QFETCH(int, cropWidth);
    const cv::Mat picture = patterned(width + border, 5);
    const cv::Mat crop = compose::cropParallax(picture, width, border);
    QCOMPARE(crop.size(), cv::Size(cropWidth, 5));
    // The crop is a view that starts at row 0, column `border` of the composed picture; no pixels
    // are copied.
    QCOMPARE(crop.data, picture.ptr(0, border));
}

// A border equal to the width, a negative border, or a picture narrower than width + border (8 <
// 10 + 2) each give an empty crop.
void TestCompose::cropParallaxRefusesABorderOfTheWholeWidth()
{
    const cv::Mat picture = patterned(20, 5);
    QVERIFY(compose::cropParallax(picture, 10, 10).empty());
    QVERIFY(compose::cropParallax(picture, 10, -1).empty());
    QVERIFY(compose::cropParallax(patterned(8, 5), 10, 2).empty());
}

// When inactive, nothing is shifted and the width only drops to a multiple of 4: 1023 gives 1020,
// and 3 stays 3. A positive fraction starts the left eye at the border and a negative one starts
// the right eye there; 5% of 1000 gives a start of 50 and a width of `mod4Width(950)` = 948. A
// zero border still counts as shifted. Borders of the whole width or more, and non-finite
// fractions, are not applied and keep the full width.
void TestCompose::pairColumns_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("shifted");
    QTest::addColumn<int>("leftStart");
    QTest::addColumn<int>("rightStart");
    QTest::addColumn<int>("pairedWidth");
    QTest::newRow("inactive") << 5.0 << 1023 << false << false << 0 << 0 << 1020;
    QTest::newRow("inactive narrow") << 5.0 << 3 << false << false << 0 << 0 << 3;
    QTest::newRow("positive drops first left columns") << 5.0 << 1000 << true << true << 50 << 0 << 948;
    QTest::newRow("negative drops first right columns") << -5.0 << 1000 << true << true << 0 << 50 << 948;
    QTest::newRow("border 0 as without shift") << 0.1 << 9 << true << true << 0 << 0 << 8;
    QTest::newRow("border W-1") << 95.0 << 20 << true << true << 19 << 0 << 1;
    QTest::newRow("100% not applied") << 100.0 << 1000 << true << false << 0 << 0 << 1000;
    QTest::newRow("-150% not applied") << -150.0 << 1000 << true << false << 0 << 0 << 1000;
    QTest::newRow("infinite not applied")
        << std::numeric_limits<double>::infinity() << 1000 << true << false << 0 << 0 << 1000;
    QTest::newRow("not a number not applied")
        << std::numeric_limits<double>::quiet_NaN() << 1000 << true << false << 0 << 0 << 1000;
}

void TestCompose::pairColumns()
{
    QFETCH(double, fraction);
    QFETCH(int, width);
    QFETCH(bool, active);
    QFETCH(bool, shifted);
    QFETCH(int, leftStart);
    QFETCH(int, rightStart);
    QFETCH(int, pairedWidth);
    const compose::ColumnPairing pairing = compose::pairColumns(fraction, width, active);
    QCOMPARE(pairing.shifted, shifted);
    QCOMPARE(pairing.leftStart, leftStart);
    QCOMPARE(pairing.rightStart, rightStart);
    QCOMPARE(pairing.width, pairedWidth);
}

// Every rule runs with each of four fractions: positive, negative, a zero border and a border near
// the whole width.
void TestCompose::columnOffsetEqualsPadComposeCrop_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<double>("fraction");
    for (int rule = 0; rule < 3; ++rule) {
        const QByteArray name = QByteArray::number(rule);
        QTest::newRow(name + " positive") << rule << 5.0;
        QTest::newRow(name + " negative") << rule << -5.0;
        QTest::newRow(name + " border 0") << rule << 0.1;
        QTest::newRow(name + " border W-1") << rule << 99.5;
    }
}

// The first route pads, composes the full padded eyes and crops. The second composes only the
// paired column views of the unpadded eyes. Both must give identical pixels. The odd width 217
// makes the multiple-of-4 trim matter: a zero border yields 216 columns.
void TestCompose::columnOffsetEqualsPadComposeCrop()
{
    QFETCH(int, rule);
    QFETCH(double, fraction);
    const Rule rules[] = { compose::halfColorAnaglyph, compose::fullColorAnaglyph, compose::grayAnaglyph };
    const int width = 217;
    const cv::Mat left = patterned(width, 9, 3);
    const cv::Mat right = patterned(width, 9, 11);

    const int border = compose::parallaxBorder(fraction, width);
    const compose::PaddedEyes padded = compose::padForParallax(left, right, fraction, border);
    const cv::Mat expected = compose::cropParallax(rules[rule](padded.left, padded.right), width, border);

    const compose::ColumnPairing pairing = compose::pairColumns(fraction, width, true);
    const cv::Mat direct = rules[rule](compose::columns(left, pairing.leftStart, pairing.width),
        compose::columns(right, pairing.rightStart, pairing.width));
    QVERIFY(!expected.empty());
    QVERIFY(samePixels(direct, expected));
}

// The left eye's rows are halved with truncation, so 701 becomes 350. A single row stays 1. The
// right eye takes the left eye's width. A taller right eye keeps half its own height (30 gives
// 15), while a right eye shorter than the left half takes the left eye's half height (10).
void TestCompose::halveForInterlaceSizes_data()
{
    QTest::addColumn<cv::Size>("left");
    QTest::addColumn<cv::Size>("right");
    QTest::addColumn<cv::Size>("halvedLeft");
    QTest::addColumn<cv::Size>("halvedRight");
    QTest::newRow("odd height") << cv::Size(1000, 701) << cv::Size(1000, 701) << cv::Size(1000, 350)
                                << cv::Size(1000, 350);
    QTest::newRow("taller right keeps its half height")
        << cv::Size(40, 20) << cv::Size(60, 30) << cv::Size(40, 10) << cv::Size(40, 15);
    QTest::newRow("shorter right takes the left rows")
        << cv::Size(40, 20) << cv::Size(30, 8) << cv::Size(40, 10) << cv::Size(40, 10);
    QTest::newRow("single row") << cv::Size(12, 1) << cv::Size(12, 1) << cv::Size(12, 1) << cv::Size(12, 1);
}

void TestCompose::halveForInterlaceSizes()
{
    QFETCH(cv::Size, left);
    QFETCH(cv::Size, right);
    QFETCH(cv::Size, halvedLeft);
    QFETCH(cv::Size, halvedRight);
    const compose::HalvedEyes halved =
        compose::halveForInterlace(patterned(left.width, left.height), patterned(right.width, right.height));
    QCOMPARE(halved.left.size(), halvedLeft);
    QCOMPARE(halved.right.size(), halvedRight);
}

// Picture `a` starts each row pair with the left row and picture `b` with the right row. The
// result has twice the left eye's rows (3 gives 6); only the first 3 of the right eye's 5 rows are
// used. The two pictures must not share a buffer.
void TestCompose::interleaveRowsAlternatesEyesInBothOrders()
{
    const cv::Mat left = patterned(6, 3, 1);
    const cv::Mat right = patterned(6, 5, 50);
    const compose::InterlacedPictures pictures = compose::interleaveRows(left, right);
    QCOMPARE(pictures.a.size(), cv::Size(6, 6));
    QCOMPARE(pictures.b.size(), cv::Size(6, 6));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(samePixels(pictures.a.row(2 * i), left.row(i)));
        QVERIFY(samePixels(pictures.a.row(2 * i + 1), right.row(i)));
        QVERIFY(samePixels(pictures.b.row(2 * i), right.row(i)));
        QVERIFY(samePixels(pictures.b.row(2 * i + 1), left.row(i)));
    }
    QVERIFY(pictures.a.data != pictures.b.data);
}

// A right eye with fewer rows than the left, or with a different width, gives two empty pictures.
void TestCompose::interleaveRowsRefusesAShorterRightEye()
{
    const compose::InterlacedPictures pictures = compose::interleaveRows(patterned(6, 3), patterned(6, 2));
    QVERIFY(pictures.a.empty());
    QVERIFY(pictures.b.empty());
    QVERIFY(compose::interleaveRows(patterned(6, 3), patterned(5, 3)).a.empty());
}

// The picture is 933x700. In fit mode each eye gets half the area width, halved as an integer
// (1000 and 1001 both give 500). The factor is 500/933 = 0.535906, and the height 700·0.5359 =
// 375.1 gives 375. For 932 the factor is 466/933 = 0.499464 and the height 349.6 truncates to 349.
// Halves that already fit, or zoom mode, keep 933x700 unscaled. An area of 1 leaves a half of 0,
// so the factor is 0 and both sides are raised to 1.
void TestCompose::sideBySideSize_data()
{
    QTest::addColumn<bool>("fit");
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("scaled");
    QTest::addColumn<QString>("factor");
    QTest::newRow("fit narrows") << true << 1000 << 500 << 375 << true << QStringLiteral("0.535906");
    QTest::newRow("fit, odd area") << true << 1001 << 500 << 375 << true << QStringLiteral("0.535906");
    QTest::newRow("fit, height truncated") << true << 932 << 466 << 349 << true << QStringLiteral("0.499464");
    QTest::newRow("fit, half fits") << true << 2000 << 933 << 700 << false << QString();
    QTest::newRow("zoom keeps size") << false << 100 << 933 << 700 << false << QString();
    QTest::newRow("fit, tiny area") << true << 1 << 1 << 1 << true << QStringLiteral("0");
}

void TestCompose::sideBySideSize()
{
    QFETCH(bool, fit);
    QFETCH(int, areaWidth);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, scaled);
    QFETCH(QString, factor);
    const compose::SideBySideSize size = compose::sideBySideSize({ 933, 700 }, fit, areaWidth);
    QCOMPARE(size.width, width);
    QCOMPARE(size.height, height);
    QCOMPARE(size.scaled, scaled);
    if (scaled)
        QCOMPARE(QString::number(size.resizeFactor, 'g', 6), factor);
}

// Without fit the canvas is two pictures wide: the first eye fills the left half and the second
// fills the right half.
void TestCompose::sideBySidePlacesEachEyeInItsHalf()
{
    const cv::Mat first = patterned(8, 5, 1);
    const cv::Mat second = patterned(8, 5, 77);
    const cv::Mat canvas =
        compose::sideBySide(first, second, compose::sideBySideSize(first.size(), false, 0));
    QCOMPARE(canvas.size(), cv::Size(16, 5));
    QVERIFY(samePixels(canvas(cv::Rect(0, 0, 8, 5)), first));
    QVERIFY(samePixels(canvas(cv::Rect(8, 0, 8, 5)), second));
}

// In a 2000-wide area the 933-wide eye is not scaled down, yet each half is 932 wide (1864 in
// all). That half is the whole eye squeezed by a linear resize, not a cropped column. A 1000-wide
// area narrows the canvas to 1000x375.
void TestCompose::sideBySideSqueezesTheCutColumns()
{
    const cv::Mat first = patterned(933, 70, 1);
    const cv::Mat canvas =
        compose::sideBySide(first, first, compose::sideBySideSize(first.size(), true, 2000));
    QCOMPARE(canvas.size(), cv::Size(1864, 70));
    cv::Mat squeezed;
    cv::resize(first, squeezed, { 932, 70 }, 0, 0, cv::INTER_LINEAR);
    QVERIFY(samePixels(canvas(cv::Rect(0, 0, 932, 70)), squeezed));
    QVERIFY(samePixels(canvas(cv::Rect(932, 0, 932, 70)), squeezed));

    const cv::Mat narrowed =
        compose::sideBySide(first, first, compose::sideBySideSize({ 933, 700 }, true, 1000));
    QCOMPARE(narrowed.size(), cv::Size(1000, 375));
}

// A second image of another size (4x3) is stretched to the first image's 8x6 in the right half. An
// empty second image gives an empty canvas.
void TestCompose::sideBySideStretchesASecondImageOfAnotherSize()
{
    const cv::Mat first(6, 8, CV_8UC3, cv::Scalar(1, 2, 3));
    const cv::Mat second(3, 4, CV_8UC3, cv::Scalar(9, 8, 7));
    const cv::Mat canvas =
        compose::sideBySide(first, second, compose::sideBySideSize(first.size(), false, 0));
    QCOMPARE(canvas.size(), cv::Size(16, 6));
    QVERIFY(samePixels(canvas(cv::Rect(8, 0, 8, 6)), cv::Mat(6, 8, CV_8UC3, cv::Scalar(9, 8, 7))));
    QVERIFY(compose::sideBySide(first, cv::Mat(), compose::sideBySideSize(first.size(), false, 0)).empty());
}

// Runs the tests without creating a QApplication.
QTEST_APPLESS_MAIN(TestCompose)

#include "tst_compose.moc"
