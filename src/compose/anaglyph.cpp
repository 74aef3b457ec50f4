#include "compose/anaglyph.h"

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#define BIX_HALF_COLOR_AVX2 1
#include <immintrin.h>
#else
#define BIX_HALF_COLOR_AVX2 0
#endif

namespace compose {

namespace {
    bool composable(const cv::Mat &left, const cv::Mat &right)
    {
        return !left.empty() && left.type() == CV_8UC3 && right.type() == CV_8UC3
            && left.size() == right.size();
    }

    // Rows of fewer pixels than this are composed on one thread: waking the others costs more.
    constexpr int64_t pixelsPerStripe = 1 << 16;

    // Runs `rowRule(y)` for every row below `rows`, in stripes of rows on the image library's
    // worker threads. Each row is written by one call only, so the result does not depend on
    // how the rows are shared out.
    template <typename RowRule> void forEachRow(int rows, int cols, const RowRule &rowRule)
    {
        const double stripes = static_cast<double>(static_cast<int64_t>(rows) * cols) / pixelsPerStripe;
        cv::parallel_for_(
            cv::Range(0, rows),
            [&](const cv::Range &range) {
                for (int y = range.start; y < range.end; ++y)
                    rowRule(y);
            },
            stripes);
    }

    // Runs `rowRule(out, leftRow, rightRow, cols)` over the rows of the picture; the eyes may be
    // regions of wider images, so each row is addressed by itself.
    template <typename RowRule>
    cv::Mat composeRows(const cv::Mat &left, const cv::Mat &right, const RowRule &rowRule)
    {
        if (!composable(left, right))
            return {};
        cv::Mat picture(left.size(), CV_8UC3);
        forEachRow(picture.rows, picture.cols, [&](int y) {
            rowRule(picture.ptr<uint8_t>(y), left.ptr<uint8_t>(y), right.ptr<uint8_t>(y), picture.cols);
        });
        return picture;
    }

    // halfColorLuma without 64-bit products, for the vector lanes: each weight w is split into
    // its high part w >> 12 and its low part w & 4095, so that the sum S = 4096 * A + B with
    // A = sum of high part x value (below 2^24) and B = sum of low part x value (below 2^22). Then
    // floor(S / 2^27) = floor((A + floor(B / 2^12)) / 2^15) exactly, all in 32 bits.
    constexpr uint32_t weightRed = 40131100;
    constexpr uint32_t weightGreen = 78785808;
    constexpr uint32_t weightBlue = 15300821;
    constexpr uint16_t high(uint32_t weight) { return static_cast<uint16_t>(weight >> 12); }
    constexpr uint16_t low(uint32_t weight) { return static_cast<uint16_t>(weight & 4095); }

    constexpr uint8_t splitWeightLuma(uint8_t b, uint8_t g, uint8_t r)
    {
        const uint32_t a = uint32_t { high(weightRed) } * r + uint32_t { high(weightGreen) } * g
            + uint32_t { high(weightBlue) } * b;
        const uint32_t c = uint32_t { low(weightRed) } * r + uint32_t { low(weightGreen) } * g
            + uint32_t { low(weightBlue) } * b;
        return static_cast<uint8_t>((a + (c >> 12)) >> 15);
    }
    static_assert(splitWeightLuma(0, 255, 0) == halfColorLuma(0, 255, 0));
    static_assert(splitWeightLuma(255, 255, 255) == halfColorLuma(255, 255, 255));
    static_assert(splitWeightLuma(100, 150, 200) == halfColorLuma(100, 150, 200));

#if CV_SIMD128
    // Lanes of weight pairs for v_dotprod, which multiplies 16-bit lanes and adds each pair into
    // one 32-bit lane: (red, green) then (blue, 0) for every pixel.
    inline cv::v_int16x8 weightPairs(uint16_t first, uint16_t second)
    {
        const auto a = static_cast<short>(first);
        const auto b = static_cast<short>(second);
        return cv::v_int16x8(a, b, a, b, a, b, a, b);
    }

    // splitWeightLuma of eight pixels given as 16-bit channel values (each below 256, and every
    // weight part below 2^15, so the signed products and sums cannot overflow).
    inline cv::v_int16x8 luma8(const cv::v_uint16x8 &r, const cv::v_uint16x8 &g, const cv::v_uint16x8 &b)
    {
        static const cv::v_int16x8 highRedGreen = weightPairs(high(weightRed), high(weightGreen));
        static const cv::v_int16x8 highBlue = weightPairs(high(weightBlue), 0);
        static const cv::v_int16x8 lowRedGreen = weightPairs(low(weightRed), low(weightGreen));
        static const cv::v_int16x8 lowBlue = weightPairs(low(weightBlue), 0);
        cv::v_int16x8 redGreen0, redGreen1, blue0, blue1;
        cv::v_zip(cv::v_reinterpret_as_s16(r), cv::v_reinterpret_as_s16(g), redGreen0, redGreen1);
        cv::v_zip(cv::v_reinterpret_as_s16(b), cv::v_setzero_s16(), blue0, blue1);
        const cv::v_int32x4 a0 = cv::v_dotprod(redGreen0, highRedGreen, cv::v_dotprod(blue0, highBlue));
        const cv::v_int32x4 a1 = cv::v_dotprod(redGreen1, highRedGreen, cv::v_dotprod(blue1, highBlue));
        const cv::v_int32x4 c0 = cv::v_dotprod(redGreen0, lowRedGreen, cv::v_dotprod(blue0, lowBlue));
        const cv::v_int32x4 c1 = cv::v_dotprod(redGreen1, lowRedGreen, cv::v_dotprod(blue1, lowBlue));
        return cv::v_pack((a0 + (c0 >> 12)) >> 15, (a1 + (c1 >> 12)) >> 15);
    }
#endif

#if CV_SIMD128
    // All ones in the bytes of vector `part` (of three, 48 bytes of BGR pixels) that hold red.
    cv::v_uint8x16 redMask(int part)
    {
        uchar bytes[cv::v_uint8x16::nlanes];
        for (int i = 0; i < cv::v_uint8x16::nlanes; ++i)
            bytes[i] = (part * cv::v_uint8x16::nlanes + i) % 3 == 2 ? 0xFF : 0;
        return cv::v_load(bytes);
    }
#endif

#if BIX_HALF_COLOR_AVX2
    // Two weight parts as the 16-bit halves of one 32-bit lane, the first in the low half.
    constexpr int pair(uint16_t first, uint16_t second)
    {
        return static_cast<int>(uint32_t { first } | uint32_t { second } << 16);
    }

    // The half colour on 256-bit vectors, for processors that have them (chosen when the program
    // runs, so that the program itself still runs on every x86-64). Each 128-bit half works on
    // four pixels, 12 bytes in place: the left eye's bytes are shuffled straight into the 16-bit
    // lanes of the weight pairs, the luma lands in the red bytes and the right eye fills the rest,
    // without separating the channels. Eight pixels (24 bytes) per step; the 32-byte store also
    // writes the first 8 bytes of the next step, which that step, or the row's tail, writes again.
    // Returns the number of pixels done; the caller composes the rest of the row.
    __attribute__((target("avx2"))) int halfColorRowAvx2(
        uint8_t *out, const uint8_t *l, const uint8_t *r, int cols)
    {
        constexpr char z = -1; // a byte that the shuffle clears
        // The 16 source bytes of each half: pixels 0 to 3 and 4 to 7 (dwords 0-3 and 3-6).
        const __m256i halves = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
        const __m256i joined = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
        const __m256i redGreen =
            _mm256_broadcastsi128_si256(_mm_setr_epi8(2, z, 1, z, 5, z, 4, z, 8, z, 7, z, 11, z, 10, z));
        const __m256i blue =
            _mm256_broadcastsi128_si256(_mm_setr_epi8(0, z, z, z, 3, z, z, z, 6, z, z, z, 9, z, z, z));
        const __m256i toRed =
            _mm256_broadcastsi128_si256(_mm_setr_epi8(z, z, 0, z, z, 4, z, z, 8, z, z, 12, z, z, z, z));
        const __m256i notRed =
            _mm256_broadcastsi128_si256(_mm_setr_epi8(z, z, 0, z, z, 0, z, z, 0, z, z, 0, z, z, z, z));
        const __m256i highRedGreen = _mm256_set1_epi32(pair(high(weightRed), high(weightGreen)));
        const __m256i highBlue = _mm256_set1_epi32(pair(high(weightBlue), 0));
        const __m256i lowRedGreen = _mm256_set1_epi32(pair(low(weightRed), low(weightGreen)));
        const __m256i lowBlue = _mm256_set1_epi32(pair(low(weightBlue), 0));
        int x = 0;
        for (; 3 * x + 32 <= 3 * cols; x += 8) {
            const __m256i left = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(l + 3 * x)), halves);
            const __m256i right = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(r + 3 * x)), halves);
            const __m256i rg = _mm256_shuffle_epi8(left, redGreen);
            const __m256i b = _mm256_shuffle_epi8(left, blue);
            const __m256i a =
                _mm256_add_epi32(_mm256_madd_epi16(rg, highRedGreen), _mm256_madd_epi16(b, highBlue));
            const __m256i c =
                _mm256_add_epi32(_mm256_madd_epi16(rg, lowRedGreen), _mm256_madd_epi16(b, lowBlue));
            const __m256i luma = _mm256_srli_epi32(_mm256_add_epi32(a, _mm256_srli_epi32(c, 12)), 15);
            const __m256i mixed =
                _mm256_or_si256(_mm256_shuffle_epi8(luma, toRed), _mm256_and_si256(right, notRed));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i *>(out + 3 * x), _mm256_permutevar8x32_epi32(mixed, joined));
        }
        return x;
    }

    // Whether the half colour takes the 256-bit rows: on processors that have AVX2, unless the
    // environment variable BIX_NO_AVX2 is "1". It is read once, when the first half colour is
    // composed. The switch is for diagnostics and tests: it lets the 128-bit rows run on a
    // processor with AVX2 (the tests run the exactness check over every colour both ways).
    bool useAvx2()
    {
        static const bool use = [] {
            const char *off = std::getenv("BIX_NO_AVX2");
            return __builtin_cpu_supports("avx2") && !(off && std::strcmp(off, "1") == 0);
        }();
        return use;
    }
#endif

    void halfColorRow(uint8_t *out, const uint8_t *l, const uint8_t *r, int cols)
    {
        int x = 0;
#if BIX_HALF_COLOR_AVX2
        if (useAvx2())
            x = halfColorRowAvx2(out, l, r, cols);
#endif
#if CV_SIMD128
        constexpr int lanes = cv::v_uint8x16::nlanes;
        for (; x + lanes <= cols; x += lanes) {
            cv::v_uint8x16 lb, lg, lr, rb, rg, rr;
            cv::v_load_deinterleave(l + 3 * x, lb, lg, lr);
            cv::v_load_deinterleave(r + 3 * x, rb, rg, rr);
            cv::v_uint16x8 lr0, lr1, lg0, lg1, lb0, lb1;
            cv::v_expand(lr, lr0, lr1);
            cv::v_expand(lg, lg0, lg1);
            cv::v_expand(lb, lb0, lb1);
            const cv::v_uint8x16 luma = cv::v_pack_u(luma8(lr0, lg0, lb0), luma8(lr1, lg1, lb1));
            cv::v_store_interleave(out + 3 * x, rb, rg, luma);
        }
#endif
        for (; x < cols; ++x) {
            out[3 * x] = r[3 * x];
            out[3 * x + 1] = r[3 * x + 1];
            out[3 * x + 2] = halfColorLuma(l[3 * x], l[3 * x + 1], l[3 * x + 2]);
        }
    }

    void fullColorRow(uint8_t *out, const uint8_t *l, const uint8_t *r, int cols)
    {
        int x = 0;
#if CV_SIMD128
        // Sixteen pixels are 48 bytes, three vectors; in each the red bytes (every third one)
        // come from the left eye and the others from the right eye, by one of three byte masks.
        constexpr int lanes = cv::v_uint8x16::nlanes;
        static const cv::v_uint8x16 redMasks[3] = { redMask(0), redMask(1), redMask(2) };
        for (; x + lanes <= cols; x += lanes) {
            for (int part = 0; part < 3; ++part) {
                const int at = 3 * x + part * lanes;
                const cv::v_uint8x16 mask = redMasks[part];
                cv::v_store(out + at, cv::v_select(mask, cv::v_load(l + at), cv::v_load(r + at)));
            }
        }
#endif
        for (; x < cols; ++x) {
            out[3 * x] = r[3 * x];
            out[3 * x + 1] = r[3 * x + 1];
            out[3 * x + 2] = l[3 * x + 2];
        }
    }

    // Interleaves two grey rows into the picture: blue and green the right grey, red the left.
    void grayRow(uint8_t *out, const uint8_t *l, const uint8_t *r, int cols)
    {
        int x = 0;
#if CV_SIMD128
        constexpr int lanes = cv::v_uint8x16::nlanes;
        for (; x + lanes <= cols; x += lanes) {
            const cv::v_uint8x16 right = cv::v_load(r + x);
            cv::v_store_interleave(out + 3 * x, right, right, cv::v_load(l + x));
        }
#endif
        for (; x < cols; ++x) {
            out[3 * x] = r[x];
            out[3 * x + 1] = r[x];
            out[3 * x + 2] = l[x];
        }
    }
} // namespace

cv::Mat halfColorAnaglyph(const cv::Mat &left, const cv::Mat &right)
{
    return composeRows(left, right, halfColorRow);
}

cv::Mat fullColorAnaglyph(const cv::Mat &left, const cv::Mat &right)
{
    return composeRows(left, right, fullColorRow);
}

cv::Mat grayAnaglyph(const cv::Mat &left, const cv::Mat &right)
{
    if (!composable(left, right))
        return {};
    cv::Mat leftGray;
    cv::Mat rightGray;
    cv::cvtColor(left, leftGray, cv::COLOR_BGR2GRAY);
    cv::cvtColor(right, rightGray, cv::COLOR_BGR2GRAY);
    cv::Mat picture(left.size(), CV_8UC3);
    forEachRow(picture.rows, picture.cols, [&](int y) {
        grayRow(picture.ptr<uint8_t>(y), leftGray.ptr<uint8_t>(y), rightGray.ptr<uint8_t>(y), picture.cols);
    });
    return picture;
}

} // namespace compose
