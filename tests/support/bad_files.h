#pragma once

#include <QByteArray>
#include <QList>

// Hostile and broken variants of the stereo files that the fixtures build.
namespace badfile {

// jpeg with the height and width of its first frame header (SOF0 to SOF15)
// replaced, so that the header declares a picture of width x height (each at
// most 65535) while the data stays that of the small picture; unchanged when
// no frame header is found.
QByteArray withDeclaredSize(const QByteArray &jpeg, int width, int height);

// A progressive JPEG of a plain width x height picture with its last scan
// repeated until it holds `scans` scans (the codec decodes each repeat anew),
// or as the encoder wrote it when `scans` is not more than it wrote.
QByteArray progressiveWithScans(int width, int height, int scans);

// Lengths to cut a file of size bytes to, in ascending order without
// repetition, all below size: the first few bytes, round lengths, half, one
// less than the whole, and an even spread between them.
QList<int> cutLengths(int size, int spread = 8);

// count bytes of a fixed pseudo-random sequence (the same for a seed).
QByteArray randomBytes(int count, unsigned seed);

} // namespace badfile
