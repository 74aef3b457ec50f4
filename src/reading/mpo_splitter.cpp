#include "reading/mpo_splitter.h"

#include <algorithm>
#include <vector>

namespace {
constexpr uint64_t FujifilmSignature = 0x46554A4946494C4DULL; // "FUJIFILM"
constexpr uint32_t PositionLimit = 0xFFFF;
constexpr uint8_t SignedRational = 0x0A;

// Four bytes in little-endian order as a signed 32-bit number, without
// shifting into the sign bit of an int.
int32_t littleEndian32(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    const uint32_t u = uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16 | uint32_t(b3) << 24;
    return u <= 0x7FFFFFFFu ? int32_t(u) : -int32_t(~u) - 1;
}

bool isAppMarker(uint8_t b) { return b == 0xE0 || b == 0xE1 || b == 0xE2; }
} // namespace

MpoSplitter::MpoSplitter(RawFileBuffer &buffer, MpoMeta &meta, bool &parallaxFound, uint32_t byteLimit)
    : buffer(buffer)
    , meta(meta)
    , parallax_found(parallaxFound)
    , byte_limit(std::min(byteLimit, MaxFileBytes))
{
    meta.image_sizes.clear();
    meta.image_count = 0;
    meta.parallax_numerator = 1;
    meta.parallax_denominator = 1;
}

bool MpoSplitter::push(uint8_t b)
{
    if (refused)
        return false;
    if (bytes_taken == byte_limit) {
        drop();
        return false;
    }
    ++bytes_taken;
    // Only the second image is searched, from the byte after its start marker.
    if (meta.image_count == 2 && !parallax_found)
        searchParallax(b);
    matchStartMarker(b);
    recent = recent << 8 | b;
    return true;
}

void MpoSplitter::finish()
{
    if (refused)
        return;
    releaseHeldBytes();
    if (meta.image_count > 0)
        meta.image_sizes.push_back(int32_t(image_length));
}

void MpoSplitter::drop()
{
    refused = true;
    std::vector<uint8_t>().swap(buffer.bytes);
    meta.image_sizes.clear();
    meta.image_count = 0;
    meta.parallax_numerator = 1;
    meta.parallax_denominator = 1;
    parallax_found = false;
}

void MpoSplitter::searchParallax(uint8_t b)
{
    switch (search) {
    case Search::MakerNoteTag:
        if (before(1) == 0x7C && b == 0x92)
            search = Search::Signature;
        break;
    case Search::Signature:
        // b is at offset 8 of the note and is not counted.
        if (recent == FujifilmSignature) {
            search = Search::ParallaxTag;
            position = 0;
        }
        break;
    case Search::ParallaxTag:
        ++position;
        if (before(1) == 0x11 && b == 0xB2) {
            search = Search::ParallaxEntry;
            entry_bytes = 0;
            value_offset = 0;
        }
        break;
    case Search::ParallaxEntry:
        readParallaxEntry(b);
        break;
    }
}

void MpoSplitter::readParallaxEntry(uint8_t b)
{
    ++position;
    ++entry_bytes;
    if (entry_bytes == 1 && b != SignedRational)
        search = Search::MakerNoteTag;
    if (position == PositionLimit)
        search = Search::MakerNoteTag;
    // The two low bytes of the entry's little-endian value offset are the 7th
    // and 8th bytes after the tag.
    if (entry_bytes == 9)
        value_offset = uint32_t(before(1)) << 8 | before(2);
    // b lies at offset value_offset + 8 of the note: the value is the eight
    // bytes before it.
    if (position == value_offset)
        takeParallaxValue();
}

void MpoSplitter::takeParallaxValue()
{
    const int32_t numerator = littleEndian32(before(8), before(7), before(6), before(5));
    const int32_t denominator = littleEndian32(before(4), before(3), before(2), before(1));
    if (denominator == 0) {
        // No finite parallax: the value is not taken, and the search goes on
        // for a further maker note of the same image.
        search = Search::MakerNoteTag;
        return;
    }
    meta.parallax_numerator = numerator;
    meta.parallax_denominator = denominator;
    meta.parallax_fraction = double(numerator) / double(denominator);
    parallax_found = true;
}

void MpoSplitter::matchStartMarker(uint8_t b)
{
    switch (held) {
    case 0:
        if (b == 0xFF)
            held = 1;
        else
            append(b);
        return;
    case 1:
        if (b == 0xD8) {
            held = 2;
        } else if (b == 0xFF) {
            append(0xFF); // the new FF may start the marker
        } else {
            releaseHeldBytes();
            append(b);
        }
        return;
    case 2:
        if (b == 0xFF) {
            held = 3;
        } else {
            releaseHeldBytes();
            append(b);
        }
        return;
    default:
        if (isAppMarker(b)) {
            held = 0;
            startImage(b);
        } else {
            releaseHeldBytes();
            append(b);
        }
        return;
    }
}

void MpoSplitter::releaseHeldBytes()
{
    static constexpr uint8_t startPattern[] = { 0xFF, 0xD8, 0xFF };
    for (int i = 0; i < held; ++i)
        append(startPattern[i]);
    held = 0;
}

void MpoSplitter::startImage(uint8_t appMarker)
{
    // Bytes before the first start marker belong to the first image.
    if (meta.image_count > 0) {
        meta.image_sizes.push_back(int32_t(image_length));
        image_length = 0;
    }
    ++meta.image_count;
    append(0xFF);
    append(0xD8);
    append(0xFF);
    append(appMarker);
}

void MpoSplitter::append(uint8_t b)
{
    buffer.bytes.push_back(b);
    ++image_length;
}
