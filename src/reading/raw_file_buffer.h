#pragma once

#include <cstdint>
#include <vector>

// Format codes of a raw file buffer: how the reader treats the bytes and how
// the hand-over decodes them. Code 1 is never assigned but read like a JPS.
constexpr int32_t FormatUnknown = 0;
constexpr int32_t FormatJps = 2;
constexpr int32_t FormatMpo = 3;

// The bytes of the file last read, exactly as in the file, and its format code.
struct RawFileBuffer
{
    std::vector<uint8_t> bytes;
    int32_t format_code = FormatUnknown;

    // Empties the buffer for the next file; the allocated storage stays.
    void reset()
    {
        format_code = FormatUnknown;
        bytes.clear();
    }
};

// Picture information of one file.
struct MpoMeta
{
    uint32_t image_count = 0;
    std::vector<int32_t> image_sizes; // MPO only: byte length of each embedded image
    uint32_t left_index = 0;
    uint32_t right_index = 1;
    int32_t parallax_numerator = 1;
    int32_t parallax_denominator = 1;
    double parallax_fraction = 0.0; // percent of the picture width; valid while parallax_known
};
