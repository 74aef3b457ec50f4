#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

namespace compose {

// Brightness of a BGR pixel as the half-colour anaglyph takes it: 0.299 r + 0.587 g + 0.114 b
// with the weights held as the nearest single-precision values (the three integers over 2^27),
// summed exactly and truncated, not rounded. Grey stays grey; no result exceeds 255.
constexpr uint8_t halfColorLuma(uint8_t b, uint8_t g, uint8_t r)
{
    return static_cast<uint8_t>(
        (uint64_t { 40131100 } * r + uint64_t { 78785808 } * g + uint64_t { 15300821 } * b) >> 27);
}

// The three red/cyan anaglyphs. left, right: CV_8UC3 (BGR) of one size (views into larger images
// are fine). Each returns a new picture of that size whose pixel is made from the pixels at the
// same row and column of both eyes: red from the left eye, green and blue from the right eye.
// Eyes of other types or of two sizes give an empty image.

// Red is the left eye's halfColorLuma; green and blue are the right eye's own.
cv::Mat halfColorAnaglyph(const cv::Mat &left, const cv::Mat &right);
// Red is the left eye's own red; green and blue are the right eye's own.
cv::Mat fullColorAnaglyph(const cv::Mat &left, const cv::Mat &right);
// Red is the left eye's grey, green and blue the right eye's grey, both from cv::cvtColor
// (BGR2GRAY), which rounds: pure green is 150 here and 149 in the half colour.
cv::Mat grayAnaglyph(const cv::Mat &left, const cv::Mat &right);

} // namespace compose
