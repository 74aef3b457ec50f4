#pragma once

#include "reading/raw_file_buffer.h"

#include <cstdint>

// Longest file the reader takes: image lengths are signed 32-bit numbers.
constexpr uint32_t MaxFileBytes = 0x7FFFFFFF;

// Splits an MPO into its embedded JPEG images while its bytes arrive one at a
// time, and looks in the second image for the parallax that Fujifilm cameras
// store in their EXIF maker note. One pass, constant extra memory: the held
// back bytes of a possible start marker and the last eight bytes.
//
// An image starts at FF D8 FF followed by E0, E1 or E2 (start of image directly
// followed by an APP0, APP1 or APP2 marker); bytes before the first start
// belong to the first image. The parallax search looks for byte patterns in
// little-endian order (the MakerNote tag, "FUJIFILM", the tag 0xB211 of type
// signed rational and its value offset); it does not read the EXIF directories.
class MpoSplitter
{
public:
    // Starts a read into buffer (whose bytes the caller has emptied) and meta:
    // empties image_sizes, image_count 0, parallax numerator and denominator 1;
    // parallax_fraction is kept. parallaxFound is set when the value is found
    // (the caller clears it). A file longer than byteLimit (at most
    // MaxFileBytes) is refused: see push.
    MpoSplitter(RawFileBuffer &buffer, MpoMeta &meta, bool &parallaxFound, uint32_t byteLimit = MaxFileBytes);

    // Takes the next byte of the file. Returns false once the file has grown
    // past the byte limit: then the bytes are dropped and freed, no image is
    // recorded, the parallax is cleared, and every further byte is ignored, so
    // the caller may stop reading.
    bool push(uint8_t b);

    // End of the file: appends the bytes still held back and records the
    // length of the last image. Afterwards bytes equal the file and the
    // image_count entries of image_sizes add up to its length.
    void finish();

    // Gives up the read: everything is dropped as for a file past the byte
    // limit, and further bytes and finish change nothing.
    void drop();

private:
    enum class Search { MakerNoteTag, Signature, ParallaxTag, ParallaxEntry };

    void searchParallax(uint8_t b);
    void readParallaxEntry(uint8_t b);
    void takeParallaxValue();
    void matchStartMarker(uint8_t b);
    void releaseHeldBytes();
    void startImage(uint8_t appMarker);
    void append(uint8_t b);
    // The byte k places before the one being examined (1: the previous byte).
    uint8_t before(int k) const { return uint8_t(recent >> (8 * (k - 1))); }

    RawFileBuffer &buffer;
    MpoMeta &meta;
    bool &parallax_found;
    uint32_t byte_limit;
    uint32_t bytes_taken = 0;
    bool refused = false;

    uint32_t image_length = 0; // bytes counted into the current image
    int held = 0; // how much of FF D8 FF has been matched and held back

    Search search = Search::MakerNoteTag;
    uint32_t position = 0; // offset in the maker note less 8
    uint32_t entry_bytes = 0; // bytes examined since the parallax tag
    uint32_t value_offset = 0;
    uint64_t recent = 0; // the last eight bytes, the latest in the low byte
};
