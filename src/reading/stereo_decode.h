#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

namespace reading {

// Decodes the embedded JPEG images of an MPO, cut from bytes by the lengths
// the splitter found (the last image takes every byte left). The images are
// decoded concurrently and returned in file order, each CV_8UC3 (BGR); an
// image that does not decode is an empty cv::Mat at its place. Lengths that
// do not fit the buffer are cut to it, so nothing is read past the bytes.
std::vector<cv::Mat> decodeMpoImages(const std::vector<uint8_t> &bytes, const std::vector<int32_t> &sizes);

// Decodes a JPS (one JPEG, the right eye on its left half) into the two eye
// images {left eye, right eye}, regions of one decoded image W / 2 wide; with
// an odd W the last column belongs to neither. Empty when the JPEG does not
// decode or is narrower than 2 pixels.
std::vector<cv::Mat> decodeJps(const std::vector<uint8_t> &bytes);

} // namespace reading
