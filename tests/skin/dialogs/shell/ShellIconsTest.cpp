/*
 * Tests the generated shell icons and the choice of icon for an item. ShellIconBitmap is checked
 * at 16 and 32 pixels for size, alpha format, a transparent corner, enough opaque pixels and
 * distinct pictures. Then each icon's outline is measured against the list and tree backgrounds of
 * every embedded skin. Then ShellIconOf is checked as it maps item kinds, volume kinds and
 * extensions to icons.
 */
#include "skin/dialogs/shell/ShellIcons.h"
#include "skin/dialogs/shell/TMimeDatabase.h"

#include "platform/gdi/TBitmap.h"
#include "resources/skins/EmbeddedSkinList.h"
#include "skin/engine/CompressedSkinList.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/skin/dialogs/GlyphOutline.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(ShellIcons, EveryIconIsDrawnAtBothSizesWithATransparentBackground) {
    for (int size : {16, 32}) {
        std::set<std::vector<uint32_t>> pictures;
        for (int i = 0; i < ShellIconCount; ++i) {
            const TBitmap& bm = ShellIconBitmap(static_cast<TShellIcon>(i), size);
            ASSERT_EQ(bm.Width(), size);
            ASSERT_EQ(bm.Height(), size);
            EXPECT_EQ(bm.AlphaFormat(), afDefined);
            // Alpha is the top 8 bits of each 32-bit pixel.
            EXPECT_EQ(bm.ScanLine(size - 1)[0] >> 24, 0u)
                << "icon " << i << ": the bottom-left pixel is see-through";
            std::vector<uint32_t> pixels(bm.Bits(), bm.Bits() + size * size);
            int opaque = 0;
            for (uint32_t p : pixels)
                opaque += (p >> 24) == 0xFF;
            // More than a fifth opaque: at 16 pixels that is over 51 of 256.
            EXPECT_GT(opaque, size * size / 5) << "icon " << i << " at " << size;
            pictures.insert(pixels);
        }
        // The set drops duplicates, so a smaller count means two icons drew identical pixels.
        EXPECT_EQ(pictures.size(), static_cast<size_t>(ShellIconCount))
            << "each icon is a picture of its own";
    }
    // The same address on two calls shows the bitmap is kept rather than redrawn.
    EXPECT_EQ(&ShellIconBitmap(siFolder, 16), &ShellIconBitmap(siFolder, 16)) << "drawn once";
    // A size of 48 falls back to the 32-pixel bitmap.
    EXPECT_EQ(ShellIconBitmap(siFolder, 48).Width(), 32);
}

// The icons lie on the shell views' lists: in every skin each icon's shape
// stands out at 3:1 or more from the list's background, light or dark.
TEST(ShellIcons, EveryIconsShapeReadsAtThreeToOneOnEverySkinsLists) {
    TlxCompressedSkinList list(nullptr);
    LoadEmbeddedSkinList(list);
    ASSERT_GT(list.Skins()->Count(), 0);
    for (int s = 0; s < list.Skins()->Count(); ++s) {
        TlxSkinContent content;
        ASSERT_TRUE(list.Skins()->GetItem(s)->Skin()->ReadContent(content));
        std::vector<uint32_t> backgrounds;
        for (const char* view : {"listview", "treeview"}) {
            // Each skin's list view and tree view background is collected.
            const auto* d = content.CtrlList[size_t(content.GetControlIndex(view))].get();
            // The control is either a list view or a tree view, and dynamic_cast picks which
            // BGColor to read. ColorToRGB gives plain RGB.
            const TColor bg = ColorToRGB(dynamic_cast<const TlxDataSkinListView*>(d)
                                             ? dynamic_cast<const TlxDataSkinListView*>(d)->BGColor
                                             : dynamic_cast<const TlxDataSkinTreeView*>(d)->BGColor);
            // Packed with red in the high byte and blue in the low byte.
            backgrounds.push_back(uint32_t(GetRValue(bg)) << 16 | uint32_t(GetGValue(bg)) << 8 |
                                  GetBValue(bg));
        }
        for (int size : {16, 32})
            for (int i = 0; i < ShellIconCount; ++i)
                for (uint32_t bg : backgrounds)
                    EXPECT_GE(OutlineContrast(
                                  ShellIconBitmap(static_cast<TShellIcon>(i), size),
                                  [](uint32_t p) { return (p >> 24) >= 128; }, bg),
                              3.0)
                        << content.SkinName << ": icon " << i << " at " << size << " on " << std::hex << bg;
    }
}

// The volume kind picks a drive icon, and a plain folder picks its icon by Open. Files are matched
// on their extension regardless of case. An unknown extension, or none, gives the generic file
// icon.
TEST(ShellIcons, IconOfAnItem) {
    auto item = [](TShellItemKind kind, const char* path, TVolumeKind volume = vkNone) {
        TShellItem i;
        i.Kind = kind;
        i.Path = path;
        i.Volume = volume;
        return i;
    };
    struct Case {
        TShellItem Item;
        bool Open;
        TShellIcon Icon;
    };
    const Case cases[] = {
        {item(ikPlaces, ""), false, siPlaces},
        {item(ikComputer, ""), false, siComputer},
        {item(ikDirectory, "/", vkRoot), false, siFixedDrive},
        {item(ikDirectory, "/media/x", vkRemovable), false, siRemovableDrive},
        {item(ikDirectory, "/media/cd", vkOptical), false, siOpticalDrive},
        {item(ikDirectory, "/mnt/nas", vkNetwork), false, siNetworkDrive},
        {item(ikDirectory, "/tmp", vkRamDisk), false, siRamDrive},
        {item(ikDirectory, "/home"), false, siFolder},
        {item(ikDirectory, "/home"), true, siOpenFolder},
        {item(ikFile, "/a/Movie.MKV"), false, siVideo},
        {item(ikFile, "/a/song.flac"), false, siAudio},
        {item(ikFile, "/a/shot.jpeg"), false, siImage},
        {item(ikFile, "/a/notes.txt"), false, siText},
        {item(ikFile, "/a/archive.zip"), false, siFile},
        {item(ikFile, "/a/noextension"), false, siFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShellIconOf(c.Item, nullptr, c.Open), c.Icon) << c.Item.Path;
}
