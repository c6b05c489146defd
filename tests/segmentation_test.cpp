// Unseeded split-and-merge segmentation and the background code book:
// hand-computed fixtures (links, the first labelling, one merge pass, the
// three-channel rule, the size limit) on work areas of exactly the stated
// size, and code-book scenes (a learned noisy background gives an empty
// difference, an object gives its pixels, stale words are dropped, a map
// of another model is refused).
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "norlak/norlak.h"
#include "support/logCapture.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

struct Segmented {
    uint32_t result;
    std::vector<uint32_t> labels;
};

// Work area of exactly len + 11n (one channel) or len + 13n bytes, so that
// a sanitizer sees any write past it.
Segmented segment(const std::vector<uint8_t>& px, uint32_t w, uint32_t h, uint32_t cn, uint32_t split, uint32_t merge)
{
    const size_t n = size_t{w} * h, len = size_t{h} * w * 4;
    std::vector<uint8_t> data(len + (cn == 1 ? 11 : 13) * n, 0xAB);
    Segmented s{};
    s.labels.assign(n, 0xEEEEEEEE);
    s.result = nrkImageSegmentationRegionGrow(px.data(), w, h, w * cn, cn, split, merge, s.labels.data(), w * 4, data.data());
    return s;
}

TEST(RegionGrow, HandComputedCases)
{
    // Constant image: one region.
    EXPECT_EQ(segment(std::vector<uint8_t>(12, 7), 4, 3, 1, 1, 0).labels, std::vector<uint32_t>(12, 1));
    // thresholdSplit 0 links nothing: every pixel is its own region in the
    // first labelling. Two rows have no interior pixel, so no region gets a
    // nearest neighbour and nothing merges, small or not.
    std::vector<uint32_t> each(8);
    for (uint32_t i = 0; i < 8; ++i) each[i] = i + 1;
    EXPECT_EQ(segment(std::vector<uint8_t>(8, 7), 4, 2, 1, 0, 3).labels, each);
    // A block of 10s (one 12) and a block of 50s; means 10 and 50. The 50s
    // are the 10s' nearest region and the other way round; with
    // thresholdMerge 7 the 50s (six pixels) are small and merge, with 6 not.
    const std::vector<uint8_t> blocks = {10, 10, 10, 50, 50, 10, 10, 12, 50, 50, 10, 10, 10, 50, 50};
    EXPECT_EQ(segment(blocks, 5, 3, 1, 3, 7).labels, std::vector<uint32_t>(15, 1));
    EXPECT_EQ(segment(blocks, 5, 3, 1, 3, 6).labels,
              (std::vector<uint32_t>{1, 1, 1, 2, 2, 1, 1, 1, 2, 2, 1, 1, 1, 2, 2}));
    // Three channels: the smallest channel difference and the squared sum
    // must both be below the threshold: (0, 9, 9) against (0, 0, 0) sums 162.
    const std::vector<uint8_t> rgb = {0, 0, 0, 0, 9, 9};
    EXPECT_EQ(segment(rgb, 2, 1, 3, 163, 0).labels, (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(segment(rgb, 2, 1, 3, 162, 0).labels, (std::vector<uint32_t>{1, 2}));
}

// The work area is a byte array at any address, and padded label rows: the
// two-block fixture above with the work area one byte past an aligned
// address and label rows 4w + 8 bytes apart (the work area's old labels laid
// out alike). A label stride of part of a label is refused, nothing written.
TEST(RegionGrow, WorkAreaAtAnyAddressAndPaddedLabelRows)
{
    const uint32_t w = 5, h = 3, labelStride = 4 * w + 8, pitch = w + 2;
    const std::vector<uint8_t> blocks = {10, 10, 10, 50, 50, 10, 10, 12, 50, 50, 10, 10, 10, 50, 50};
    const std::vector<uint32_t> expected = {1, 1, 1, 2, 2, 1, 1, 1, 2, 2, 1, 1, 1, 2, 2};
    const size_t len = size_t{h} * labelStride;
    std::vector<uint8_t> data(1 + len + 11 * w * h, 0xAB);
    std::vector<uint32_t> labels(len / 4, 0xEEEEEEEE);
    EXPECT_EQ(nrkImageSegmentationRegionGrow(blocks.data(), w, h, w, 1, 3, 6, labels.data(), labelStride,
                                             data.data() + 1),
              0u);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) EXPECT_EQ(labels[y * pitch + x], expected[y * w + x]) << x << "," << y;
        EXPECT_EQ(labels[y * pitch + w], 0u) << "row padding cleared";
    }
    EXPECT_EQ(data[0], 0xAB) << "nothing before the work area";
    const std::vector<uint32_t> untouched(labels.size(), 0xEEEEEEEE);
    labels = untouched;
    EXPECT_EQ(nrkImageSegmentationRegionGrow(blocks.data(), w, h, w, 1, 3, 6, labels.data(), labelStride - 2,
                                             data.data() + 1),
              1u);
    EXPECT_EQ(labels, untouched);
}

TEST(RegionGrow, SidesBeyondTheQueuesAreRefused)
{
    const uint32_t w = 32768;
    std::vector<uint8_t> px(w, 1), data(1, 0xAB);
    std::vector<uint32_t> labels(w, 0xEEEEEEEE);
    EXPECT_EQ(nrkImageSegmentationRegionGrow(px.data(), w, 1, w, 1, 1, 0, labels.data(), w * 4, data.data()), 1u);
    EXPECT_EQ(labels, std::vector<uint32_t>(w, 0xEEEEEEEE));
}

// ---- Code book ----------------------------------------------------------------------

struct Book {
    void* model = nullptr;
    nrkBGCodeWord** map = nullptr;
    uint32_t w, h;
    Book(uint32_t width, uint32_t height) : w(width), h(height) { map = nrkCreateBGCodeBookModel(w, h, &model); }
    ~Book()
    {
        if (model) nrkReleaseBGCodeBookModel(&model);
    }
    int32_t update(const std::vector<uint8_t>& rgb, const uint8_t* mask = nullptr)
    {
        int32_t t = -1;
        nrkBGCodeBookUpdateu8(model, rgb.data(), w, h, w * 3, mask, w, map, &t);
        return t;
    }
    std::vector<uint8_t> diff(const std::vector<uint8_t>& rgb, int32_t* count)
    {
        std::vector<uint8_t> fg(size_t{w} * h, 7);
        nrkBGCodeBookDiffu8(model, rgb.data(), w, h, w * 3, fg.data(), w, map, count);
        return fg;
    }
};

std::vector<uint8_t> scene(uint32_t w, uint32_t h, std::mt19937& rng, int noise)
{
    std::vector<uint8_t> rgb(size_t{w} * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<uint8_t>(40 + (i * 7) % 150 + static_cast<int>(rng() % (2 * noise + 1)) - noise);
    return rgb;
}

TEST(CodeBook, LearnedSceneAndObject)
{
    const uint32_t w = 9, h = 6;
    Book book(w, h);
    ASSERT_NE(book.map, nullptr);
    ASSERT_NE(book.model, nullptr);
    std::mt19937 rng(2);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(book.update(scene(w, h, rng, 4)), i);
    int32_t count = -1;
    // Noise within the learned range (cbBound 10 around each sample).
    EXPECT_EQ(book.diff(scene(w, h, rng, 4), &count), std::vector<uint8_t>(size_t{w} * h, 0));
    EXPECT_EQ(count, 0);
    // An object far from every learned colour.
    std::vector<uint8_t> frame = scene(w, h, rng, 2);
    std::vector<uint8_t> want(size_t{w} * h, 0);
    for (uint32_t y = 2; y < 4; ++y)
        for (uint32_t x = 3; x < 7; ++x) {
            for (uint32_t c = 0; c < 3; ++c) frame[(size_t{y} * w + x) * 3 + c] = static_cast<uint8_t>(frame[(size_t{y} * w + x) * 3 + c] > 128 ? 0 : 255);
            want[size_t{y} * w + x] = 255;
        }
    EXPECT_EQ(book.diff(frame, &count), want);
    EXPECT_EQ(count, 8);
}

// Learning boxes at the ends of the byte range and a match past the first
// word (cbBound 10), by hand. Pixel 0, one word, channels 0 / 1 / 2 near 0,
// near 255 and in between: 11,244,100 learns 1..21, 234..254, 90..110;
// 9,246,100 moves low 1 -> 0 (9 - 10 saturates to 0) and high 254 -> 255;
// 3,255,101 leaves both saturated ends and moves channel 2's high to 111.
// Pixel 1: 50 (word A), 200 (word B first, A one step stale), 52,50,50
// (B ages, A learns: max 52, high 60 -> 61), 0 (word C first, B two steps
// stale, A one).
TEST(CodeBook, LearningBoxesAtTheRangeEnds)
{
    Book book(2, 1);
    book.update({11, 244, 100, 50, 50, 50});
    book.update({9, 246, 100, 200, 200, 200});
    book.update({3, 255, 101, 52, 50, 50});
    EXPECT_EQ(book.update({3, 255, 101, 0, 0, 0}), 4);
    const nrkBGCodeWord* a = book.map[0];
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->next, nullptr);
    auto bytes = [](const uint8_t* v) { return std::vector<int>{v[0], v[1], v[2]}; };
    EXPECT_EQ(bytes(a->min), (std::vector<int>{3, 244, 100}));
    EXPECT_EQ(bytes(a->max), (std::vector<int>{11, 255, 101}));
    EXPECT_EQ(bytes(a->learnLow), (std::vector<int>{0, 234, 90}));
    EXPECT_EQ(bytes(a->learnHigh), (std::vector<int>{21, 255, 111}));
    EXPECT_EQ(a->tLastUpdate, 4);
    EXPECT_EQ(a->stale, 0);
    const nrkBGCodeWord* c = book.map[1];
    ASSERT_NE(c, nullptr);
    const nrkBGCodeWord* b = c->next;
    ASSERT_NE(b, nullptr);
    const nrkBGCodeWord* w = b->next;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->next, nullptr);
    EXPECT_EQ(bytes(c->learnLow), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(bytes(c->learnHigh), (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(c->tLastUpdate, 4);
    EXPECT_EQ(b->min[0], 200);
    EXPECT_EQ(b->tLastUpdate, 2);
    EXPECT_EQ(b->stale, 2);
    EXPECT_EQ(bytes(w->max), (std::vector<int>{52, 50, 50}));
    EXPECT_EQ(bytes(w->learnLow), (std::vector<int>{40, 40, 40}));
    EXPECT_EQ(bytes(w->learnHigh), (std::vector<int>{61, 60, 60}));
    EXPECT_EQ(w->tLastUpdate, 3);
    EXPECT_EQ(w->stale, 1);
}

TEST(CodeBook, WordsBoundsAndStaleness)
{
    Book book(2, 1);
    // Pixel 0 sees 100 then 105 (one word, learned 90..110; the second
    // sample moves the upper bound toward 115 by one, box 100..105); pixel 1 sees 100 then
    // 200 (two words, the newer first). The mask keeps pixel 1 out of a
    // third update.
    book.update({100, 100, 100, 100, 100, 100});
    book.update({105, 105, 105, 200, 200, 200});
    const uint8_t mask[2] = {0, 1};
    EXPECT_EQ(book.update({100, 100, 100, 0, 0, 0}, mask), 3);
    const nrkBGCodeWord* a = book.map[0];
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(a->min[0], 100);
    EXPECT_EQ(a->max[0], 105);
    EXPECT_EQ(a->learnLow[0], 90);
    EXPECT_EQ(a->learnHigh[0], 111);
    EXPECT_EQ(a->tLastUpdate, 3);
    const nrkBGCodeWord* b = book.map[1];
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->next, nullptr);
    EXPECT_EQ(b->min[0], 200);
    EXPECT_EQ(b->next->min[0], 100);
    EXPECT_EQ(b->next->stale, 1) << "not updated at time 2";
    // Diff: box widened by minMod 3 below and maxMod 10 above.
    int32_t count = -1;
    EXPECT_EQ(book.diff({97, 97, 97, 210, 210, 210}, &count), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(book.diff({96, 97, 97, 211, 210, 210}, &count), (std::vector<uint8_t>{255, 255}));
    EXPECT_EQ(count, 2);
    uint8_t tighter[3] = {0, 0, 0};
    nrkConfigBGCodeBookModel(book.model, nullptr, nullptr, tighter);
    EXPECT_EQ(book.diff({100, 100, 100, 201, 200, 200}, &count), (std::vector<uint8_t>{0, 255}));
    // Clear stale: the word of 100 at pixel 1 went one update without use.
    const uint8_t none[2] = {0, 0};
    nrkBGCodeBookClearStaleu8(book.model, 0, none, 2, 1, 2, book.map);
    ASSERT_NE(book.map[1], nullptr);
    EXPECT_EQ(book.map[1]->next, nullptr);
    EXPECT_EQ(book.map[1]->min[0], 200);
    EXPECT_EQ(book.map[0]->stale, 0);
}

// The first-word tests behind update and difference: hand values at the
// bounds, and the C and NEON kernels identical on runs around the kernels'
// scalar tail, with empty cells, pixels and boxes at and next to every
// bound (0 and 255 included), pixel rows ending where their heap block ends.
TEST(CodeBook, FirstWordTests)
{
    // Box min 10,11,12 max 20,21,22 learnLow 5,6,7 learnHigh 25,26,27; pixel 15,16,17.
    nrkBGCodeWord w{nullptr, 0, 0, {10, 11, 12}, {20, 21, 22}, {5, 6, 7}, {25, 26, 27}};
    nrkBGCodeWord* one[1] = {&w};
    const uint8_t px[3] = {15, 16, 17}, low[3] = {7, 16, 17};
    struct Hand {
        bool still;
        const uint8_t* pixel;
        uint8_t b[6];
        uint8_t want;
    } const hands[] = {
        {true, px, {10, 10, 10}, 1},  // learnLow = v - 10, learnHigh = v + 10
        {true, px, {11, 10, 10}, 0},  // learnLow 5 above 15 - 11
        {true, px, {9, 9, 9}, 1},     // inside both learning bounds
        {true, low, {10, 10, 10}, 0}, // 7 below min 10
        {false, low, {3, 0, 0, 0, 0, 0}, 1}, // 10 - 3 <= 7
        {false, low, {2, 0, 0, 0, 0, 0}, 0},
        {false, px, {0, 0, 0, 0, 0, 0}, 1},
    };
    forEachBinding([&](Binding) {
        for (const Hand& h : hands) {
            uint8_t fits = 7;
            if (h.still)
                NRK_HELPER_CALL(codeBookStill_)(one, h.pixel, 1, h.b, &fits);
            else
                NRK_HELPER_CALL(codeBookInBox_)(one, h.pixel, 1, h.b, &fits);
            EXPECT_EQ(fits, h.want) << int(h.pixel[0]) << " " << int(h.b[0]);
        }
        // learnLow 0 and learnHigh 255 meet the saturated 15 -/+ 20.
        w.learnLow[0] = 0;
        w.learnHigh[0] = 255;
        const uint8_t wide[3] = {20, 10, 10};
        uint8_t fits = 7;
        NRK_HELPER_CALL(codeBookStill_)(one, px, 1, wide, &fits);
        EXPECT_EQ(fits, 1);
        w.learnLow[0] = 5;
        w.learnHigh[0] = 25;
    });
    EXPECT_TRUE(bindingsSwitch(codeBookStill_));
    EXPECT_TRUE(bindingsSwitch(codeBookInBox_));
    std::mt19937 rng(11);
    auto sat = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    const uint8_t edges[] = {0, 1, 2, 3, 128, 252, 253, 254, 255};
    for (uint32_t n : {1u, 2u, 3u, 4u, 17u, 64u})
        for (bool still : {true, false}) {
            uint8_t b[6];
            for (uint8_t& v : b) v = rng() % 3 ? static_cast<uint8_t>(rng() % 16) : edges[rng() % 9];
            Plane rgb(size_t{n} * 3, 1, kPacked, n, Plane::kSource);
            for (size_t i = 0; i < size_t{n} * 3; ++i)
                if (rng() % 3 == 0) rgb.data()[i] = edges[rng() % 9];
            // Every box byte at the bound it is held to (a learning bound
            // also at the far end of the range), then in half of the words
            // one byte moved by one either way: fits and misfits by one.
            // Padding bytes 255: they must not take part.
            std::vector<nrkBGCodeWord> words(n);
            std::memset(static_cast<void*>(words.data()), 0xFF, sizeof(nrkBGCodeWord) * n);
            std::vector<nrkBGCodeWord*> cell(n);
            for (uint32_t x = 0; x < n; ++x) {
                nrkBGCodeWord& e = words[x];
                for (int c = 0; c < 3; ++c) {
                    const int v = rgb.data()[3 * x + c];
                    e.min[c] = sat(still ? v : v + b[c]);
                    e.max[c] = sat(still ? v : v - b[3 + c]);
                    e.learnLow[c] = still && rng() % 2 ? sat(v - b[c]) : 0;
                    e.learnHigh[c] = still && rng() % 2 ? sat(v + b[c]) : 255;
                }
                if (rng() % 2) {
                    // min .. learnHigh are 12 consecutive bytes.
                    uint8_t* box = reinterpret_cast<uint8_t*>(&e) + offsetof(nrkBGCodeWord, min);
                    uint8_t& k = box[rng() % 12];
                    k = sat(k + (rng() % 2 ? 1 : -1));
                }
                cell[x] = rng() % 8 ? &e : nullptr;
            }
            expectSameUnderBothBindings("first-word test " + std::to_string(n), {{n, 1, kPacked}},
                                        [&](std::vector<Plane>& out) {
                                            if (still)
                                                NRK_HELPER_CALL(codeBookStill_)(cell.data(), rgb.data(), n, b,
                                                                                out[0].data());
                                            else
                                                NRK_HELPER_CALL(codeBookInBox_)(cell.data(), rgb.data(), n, b,
                                                                                out[0].data());
                                        });
        }
}

TEST(CodeBook, ForeignMapOrSizeIsRefused)
{
    Book one(3, 2), other(3, 2);
    const std::vector<uint8_t> rgb(18, 50);
    LogCapture log;
    int32_t t = -1;
    nrkBGCodeBookUpdateu8(one.model, rgb.data(), 3, 2, 9, nullptr, 3, other.map, &t);
    nrkBGCodeBookUpdateu8(one.model, rgb.data(), 2, 2, 9, nullptr, 3, one.map, &t);
    EXPECT_EQ(t, -1);
    EXPECT_EQ(one.map[0], nullptr);
    EXPECT_EQ(other.map[0], nullptr);
    size_t refusals = 0;
    for (const auto& r : log.records()) refusals += r.message.find("cbMap and size") != std::string::npos;
    EXPECT_EQ(refusals, 2u);
    void* model = nullptr;
    EXPECT_EQ(nrkCreateBGCodeBookModel(0, 5, &model), nullptr);
    EXPECT_EQ(model, nullptr);
}

} // namespace
