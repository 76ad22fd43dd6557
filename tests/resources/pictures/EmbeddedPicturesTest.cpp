/*
 * Tests the embedded picture table. Every name the window asks for loads as a 32-bit bitmap at its
 * expected size, and the table holds no others. Tool glyphs have transparent corners, an opaque
 * coloured centre and partly covered edges. Category pictures differ pairwise, and an unknown name
 * fails without touching the bitmap. LoadEmbeddedPictureList fills an image list by the number
 * after a prefix. Load wraps LoadEmbeddedPicture with a check that names the picture on failure.
 */
#include "resources/pictures/EmbeddedPictures.h"
#include "app/catalogue/CategoryMenu.h"
#include "platform/gdi/TBitmap.h"
#include "platform/vcl/TImageList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TBitmap Load(const std::string& name) {
    TBitmap b;
    EXPECT_TRUE(LoadEmbeddedPicture(name, b)) << name;
    return b;
}

// Alpha is the top byte of the 32-bit pixel.
uint8_t Alpha(const TBitmap& b, int x, int y) {
    return uint8_t(b.ScanLine(y)[x] >> 24);
}

// Alpha is ignored: 0x00808080 and 0xFF808080 are both gray.
bool Gray(uint32_t px) {
    const uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    return r == g && g == b;
}

// The size test loads each of these as tool-<name> at 32x32, and the glyph test checks their
// edges.
const char* const kTools[] = {"add",     "remove", "clear", "skin",  "website",
                              "options", "start",  "stop",  "pause", "resume"};

} // namespace

TEST(EmbeddedPictures, EveryPictureTheWindowNamesExistsInItsSize) {
    struct Case {
        std::string Name;
        int Width, Height;
    };
    std::vector<Case> cases = {{"list-placeholder", 575, 227}, {"link-normal", 20, 20}, {"link-hot", 20, 20},
                               {"link-down", 20, 20},          {"splash", 518, 335},    {"about", 64, 64}};
    // A disabled command's glyph is drawn from its glyph in the skin's colour.
    for (const char* t : kTools)
        cases.push_back({std::string("tool-") + t, 32, 32});
    // Each category gives three pictures: one at 48x48 and two profile pictures at 32x32.
    for (const TCategoryMenuEntry& e : CategoryMenu()) {
        cases.push_back({"category-" + std::to_string(e.CategoryListId), 48, 48});
        cases.push_back({"profile-" + std::to_string(e.CategoryListId), 32, 32});
        cases.push_back({"profile-" + std::to_string(e.CategoryListId) + "-light", 32, 32});
    }
    // 7 buttons in 3 states give 21 cases; the empty suffix is the plain state.
    for (const char* p : {"play", "pause", "stop", "mute", "unmute", "snapshot", "settings"})
        for (const char* state : {"", "-hot", "-down"})
            cases.push_back({std::string("preview-") + p + state, 26, 26});
    for (const Case& c : cases) {
        TBitmap b = Load(c.Name);
        EXPECT_EQ(b.Width(), c.Width) << c.Name;
        EXPECT_EQ(b.Height(), c.Height) << c.Name;
        EXPECT_EQ(b.PixelFormat(), pf32bit) << c.Name;
    }
    // Every case above must load, so with distinct names an equal count means the table holds
    // nothing beyond them.
    EXPECT_EQ(EmbeddedPictures().size(), cases.size()) << "a picture no one names";
}

TEST(EmbeddedPictures, GlyphsAreTransparentAroundColouredAndSoftEdged) {
    for (const char* t : kTools) {
        TBitmap on = Load(std::string("tool-") + t);
        EXPECT_EQ(Alpha(on, 0, 0), 0) << t;
        EXPECT_EQ(Alpha(on, 31, 0), 0) << t;
        EXPECT_EQ(Alpha(on, 16, 16), 255) << t;
        bool colored = false, partial = false;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t a = on.ScanLine(y)[x];
                colored |= (a >> 24) == 255 && !Gray(a);
                partial |= (a >> 24) > 0 && (a >> 24) < 255; // anti-aliased edges keep partial coverage
            }
        EXPECT_TRUE(colored) << t;
        EXPECT_TRUE(partial) << t;
    }
}

TEST(EmbeddedPictures, CategoryPicturesDifferFromEachOther) {
    std::vector<std::string> seen;
    for (const TCategoryMenuEntry& e : CategoryMenu()) {
        TBitmap b = Load("category-" + std::to_string(e.CategoryListId));
        // Compares raw pixels: 48*48*4 = 9216 bytes per picture, checked against each one seen
        // before.
        std::string bytes(reinterpret_cast<const char*>(b.Bits()), size_t(48 * 48 * 4));
        for (const std::string& s : seen)
            EXPECT_NE(s, bytes) << e.Caption;
        seen.push_back(std::move(bytes));
    }
}

TEST(EmbeddedPictures, AnUnknownNameLeavesThePictureAlone) {
    // A 3x2 bitmap whose size would change if the failed load wrote to it.
    TBitmap b(3, 2);
    EXPECT_FALSE(LoadEmbeddedPicture("no-such-picture", b));
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
}

TEST(EmbeddedPictures, AListIsIndexedByNumberWithGapsTransparent) {
    TImageList list(nullptr);
    list.SetWidth(48);
    list.SetHeight(48);
    // Entry n holds picture category-n, and numbers with no picture get a fully transparent image.
    LoadEmbeddedPictureList("category-", 33, list);
    ASSERT_EQ(list.Count(), 33);
    TBitmap ipod = Load("category-7");
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            ASSERT_EQ(list.Image(7).ScanLine(y)[x], ipod.ScanLine(y)[x]);
            ASSERT_EQ(list.Image(1).ScanLine(y)[x] >> 24, 0u) << "id 1 has no category";
        }
    // A list of another size than the pictures gets blanks rather than cut pieces.
    TImageList small(nullptr);
    // small keeps its default size rather than 48x48, so entry 7 is blank; the check samples the
    // pixel at (8, 8).
    LoadEmbeddedPictureList("category-", 8, small);
    EXPECT_EQ(small.Count(), 8);
    EXPECT_EQ(small.Image(7).ScanLine(8)[8] >> 24, 0u);
}
