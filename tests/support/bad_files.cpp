#include "bad_files.h"

#include <algorithm>
#include <random>

namespace badfile {

QByteArray withDeclaredSize(const QByteArray &jpeg, int width, int height)
{
    QByteArray bytes = jpeg;
    int at = 2;
    while (at + 9 <= bytes.size() && uint8_t(bytes[at]) == 0xFF) {
        const uint8_t marker = uint8_t(bytes[at + 1]);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            bytes[at + 5] = char(height >> 8);
            bytes[at + 6] = char(height & 0xFF);
            bytes[at + 7] = char(width >> 8);
            bytes[at + 8] = char(width & 0xFF);
            return bytes;
        }
        at += 2 + (uint8_t(bytes[at + 2]) << 8 | uint8_t(bytes[at + 3]));
    }
    return jpeg;
}

QList<int> cutLengths(int size, int spread)
{
    QList<int> lengths { 0, 1, 2, 3, 4, 5, 10, 100, 1000, size / 2, size - 1 };
    for (int i = 1; i < spread; ++i)
        lengths << int(qint64(size) * i / spread);
    lengths.erase(
        std::remove_if(lengths.begin(), lengths.end(), [size](int n) { return n < 0 || n >= size; }),
        lengths.end());
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    return lengths;
}

QByteArray randomBytes(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    QByteArray bytes(count, '\0');
    for (char &b : bytes)
        b = char(generator() & 0xFF);
    return bytes;
}

} // namespace badfile
