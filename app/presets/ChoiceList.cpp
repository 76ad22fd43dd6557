/*
 * Fixed, named lists of option strings: sizes written as two numbers joined by '*', video and
 * audio bitrates with a " kbps" suffix, frame rates, sample rates and aspect entries. All of them
 * are reached through one table. ChoiceLists gives that table in its declared order, and
 * FindChoiceList finds one list by exact name. Several lists open with a text entry instead of a
 * value, and some hold one text entry only. The strings come back exactly as stored, so a caller
 * that reads numbers from them must handle both cases. All arrays are static, so what is returned
 * stays valid for the program's life.
 */
#include "app/presets/ChoiceList.h"

namespace {

// clang-format off
constexpr const char* kRES0[] = {"保持原分辨率", "128*96", "176*144", "240*176", "320*240", "352*240", "352*288", "384*288", "480*480", "480*576", "640*368", "640*480", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "1920*1440", "2048*1536", "2560*1600"};
// Sizes only, with no text entry, from 112*96 up to 320*240. kRES2 repeats these entries and adds
// two larger sizes.
constexpr const char* kRES1[] = {"112*96", "128*96", "160*112", "160*120", "176*144", "192*144", "208*176", "220*176", "320*208", "320*224", "320*240"};
// kRES1's entries followed by 352*288 and 480*360.
constexpr const char* kRES2[] = {"112*96", "128*96", "160*112", "160*120", "176*144", "192*144", "208*176", "220*176", "320*208", "320*224", "320*240", "352*288", "480*360"};
// A single text entry and no size at all, so code that parses W*H finds nothing to parse here.
constexpr const char* kRES3[] = {"该格式无视频"};
// The leading text entry, then kRES0's sizes cut off after 1024*768.
constexpr const char* kRES4[] = {"保持原分辨率", "128*96", "176*144", "240*176", "320*240", "352*240", "352*288", "384*288", "480*480", "480*576", "640*368", "640*480", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768"};
// The text entry, then sizes from 1024*768 up, including 1920*1440. kRES29 is this list without
// 1920*1440.
constexpr const char* kRES5[] = {"保持原分辨率", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "1920*1440", "2048*1536", "2560*1600"};
// The only list holding 960*540. After its text entry it runs from 640*480 to 2560*1600.
constexpr const char* kRES6[] = {"保持原分辨率", "640*480", "720*480", "720*576", "960*540", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "2048*1536", "2560*1600"};
// The base of several lists: kRES27 adds 3840*2160 at the end, kRES30 drops 704*480 and kRES31
// drops 1920*1200.
constexpr const char* kRES7[] = {"保持原分辨率", "640*480", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "2048*1536", "2560*1600"};
// Not strictly ascending: 160*120 follows 176*144, and 368*208 follows 352*288. Code that treats
// the list as sorted by size would misplace them. kRES25 extends it.
constexpr const char* kRES8[] = {"保持原分辨率", "128*96", "176*144", "160*120", "320*240", "352*288", "368*208", "480*320", "480*368", "512*384", "640*272", "640*353", "640*480", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080"};
// The head of kRES10 up to and including 720*406, with no text entry.
constexpr const char* kRES9[] = {"128*96", "176*144", "160*120", "320*240", "352*288", "368*208", "480*320", "480*368", "512*384", "640*272", "640*353", "640*480", "720*406"};
// kRES8's sizes without the text entry, with 720*406 inserted after 640*480, so the order breaks
// again before 704*480.
constexpr const char* kRES10[] = {"128*96", "176*144", "160*120", "320*240", "352*288", "368*208", "480*320", "480*368", "512*384", "640*272", "640*353", "640*480", "720*406", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080"};
// kRES0 without 1920*1440, keeping the same leading text entry.
constexpr const char* kRES11[] = {"保持原分辨率", "128*96", "176*144", "240*176", "320*240", "352*240", "352*288", "384*288", "480*480", "480*576", "640*368", "640*480", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "2048*1536", "2560*1600"};
// kRES17 is its head up to 704*576, kRES18 its last three entries, and kRES21 is this list without
// 480*272.
constexpr const char* kRES12[] = {"128*96", "176*144", "160*120", "320*240", "352*288", "368*208", "480*272", "640*480", "704*576", "1280*720", "1440*1080", "1920*1080"};
// The head of kRES21 up to 640*480.
constexpr const char* kRES13[] = {"128*96", "176*144", "160*120", "320*240", "352*288", "368*208", "640*480"};
// kRES9 without its last entry, 720*406.
constexpr const char* kRES14[] = {"128*96", "176*144", "160*120", "320*240", "352*288", "368*208", "480*320", "480*368", "512*384", "640*272", "640*353", "640*480"};
// Small sizes only, topping out at 720*480, with no text entry.
constexpr const char* kRES15[] = {"320*240", "368*208", "480*272", "640*480", "720*480"};
// Exactly kRES0's entries in the same order, so RES0 and RES16 resolve to equal lists.
constexpr const char* kRES16[] = {"保持原分辨率", "128*96", "176*144", "240*176", "320*240", "352*240", "352*288", "384*288", "480*480", "480*576", "640*368", "640*480", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "1920*1440", "2048*1536", "2560*1600"};
// The head of kRES12, through 704*576.
constexpr const char* kRES17[] = {"128*96", "176*144", "160*120", "320*240", "352*288", "368*208", "480*272", "640*480", "704*576"};
// kRES12's three largest sizes, which are also the tail of kRES20.
constexpr const char* kRES18[] = {"1280*720", "1440*1080", "1920*1080"};
// kRES26 with 1920*1440 placed between 1920*1200 and 2048*1536.
constexpr const char* kRES19[] = {"640*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "1920*1440", "2048*1536", "2560*1600"};
// 704*576 followed by kRES18's entries.
constexpr const char* kRES20[] = {"704*576", "1280*720", "1440*1080", "1920*1080"};
// kRES12 without 480*272.
constexpr const char* kRES21[] = {"128*96", "176*144", "160*120", "320*240", "352*288", "368*208", "640*480", "704*576", "1280*720", "1440*1080", "1920*1080"};
// kRES4 with 400*242, 480*272 and 800*480 added among its sizes.
constexpr const char* kRES22[] = {"保持原分辨率", "128*96", "176*144", "240*176", "320*240", "352*240", "352*288", "384*288", "400*242", "480*272", "480*480", "480*576", "640*368", "640*480", "704*480", "704*576", "720*480", "720*576", "800*480", "800*600", "852*480", "1024*768"};
// Just 320*240 and 640*480.
constexpr const char* kRES23[] = {"320*240", "640*480"};
// Like kRES15, but it opens at 160*120 and has no 368*208.
constexpr const char* kRES24[] = {"160*120", "320*240", "480*272", "640*480", "720*480"};
// kRES8 followed by 2048*1536 and 2560*1600.
constexpr const char* kRES25[] = {"保持原分辨率", "128*96", "176*144", "160*120", "320*240", "352*288", "368*208", "480*320", "480*368", "512*384", "640*272", "640*353", "640*480", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "2048*1536", "2560*1600"};
// kRES30 without its leading text entry, so every entry here parses as a size.
constexpr const char* kRES26[] = {"640*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "2048*1536", "2560*1600"};
// kRES7 with 3840*2160 added at the end.
constexpr const char* kRES27[] = {"保持原分辨率", "640*480", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "2048*1536", "2560*1600", "3840*2160"};
// kRES25 with 3840*2160 added at the end. The only other list reaching that size is kRES27.
constexpr const char* kRES28[] = {"保持原分辨率", "128*96", "176*144", "160*120", "320*240", "352*288", "368*208", "480*320", "480*368", "512*384", "640*272", "640*353", "640*480", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "2048*1536", "2560*1600", "3840*2160"};
// kRES5 without 1920*1440.
constexpr const char* kRES29[] = {"保持原分辨率", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "2048*1536", "2560*1600"};
// kRES7 without 704*480.
constexpr const char* kRES30[] = {"保持原分辨率", "640*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "2048*1536", "2560*1600"};
// kRES7 without 1920*1200.
constexpr const char* kRES31[] = {"保持原分辨率", "640*480", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "2048*1536", "2560*1600"};
// The text entry followed by kRES11's sizes from 480*480 on.
constexpr const char* kRES32[] = {"保持原分辨率", "480*480", "480*576", "640*368", "640*480", "704*480", "704*576", "720*480", "720*576", "800*600", "852*480", "1024*768", "1280*720", "1280*1024", "1600*1024", "1600*1200", "1920*1080", "1920*1200", "2048*1536", "2560*1600"};
// Video bitrates rising from 128 to 3500 kbps. Each value carries the " kbps" suffix, which must
// be stripped to read a number. kVBR24 adds 4000.
constexpr const char* kVBR0[] = {"128 kbps", "288 kbps", "528 kbps", "600 kbps", "768 kbps", "816 kbps", "900 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps"};
// The only list reaching 4500 kbps. kVBR14 is this list without that top value.
constexpr const char* kVBR1[] = {"128 kbps", "288 kbps", "528 kbps", "768 kbps", "816 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps", "4500 kbps"};
// Like kVBR15, but it tops out at 3500 instead of 4000.
constexpr const char* kVBR2[] = {"128 kbps", "288 kbps", "528 kbps", "816 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps"};
// Low rates only, from 8 to 384 kbps.
constexpr const char* kVBR3[] = {"8 kbps", "16 kbps", "24 kbps", "32 kbps", "48 kbps", "56 kbps", "64 kbps", "80 kbps", "96 kbps", "128 kbps", "160 kbps", "192 kbps", "256 kbps", "320 kbps", "384 kbps"};
// kVBR3 followed by 512 and 600 kbps.
constexpr const char* kVBR4[] = {"8 kbps", "16 kbps", "24 kbps", "32 kbps", "48 kbps", "56 kbps", "64 kbps", "80 kbps", "96 kbps", "128 kbps", "160 kbps", "192 kbps", "256 kbps", "320 kbps", "384 kbps", "512 kbps", "600 kbps"};
// One text entry, the same string as kFPS3 and kASPECT1.
constexpr const char* kVBR5[] = {"无视频"};
// Stops at 2000 kbps. kVBR27, kVBR31 and kVBR25 extend it by 2500, 3000 and 3500 in turn.
constexpr const char* kVBR6[] = {"128 kbps", "288 kbps", "528 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps"};
// kVBR11 plus 2500 kbps. kVBR26 adds 3000 after that.
constexpr const char* kVBR7[] = {"128 kbps", "288 kbps", "528 kbps", "600 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps"};
// kVBR2 cut off at 2000 kbps.
constexpr const char* kVBR8[] = {"128 kbps", "288 kbps", "528 kbps", "816 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps"};
// Holds 768 but not 1000. kVBR32 and kVBR13 extend it upward.
constexpr const char* kVBR9[] = {"128 kbps", "288 kbps", "528 kbps", "768 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps"};
// Starts high at 816 kbps. kVBR30 is the same list with 1000 added.
constexpr const char* kVBR10[] = {"816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "4000 kbps"};
// kVBR7 without its top value, 2500.
constexpr const char* kVBR11[] = {"128 kbps", "288 kbps", "528 kbps", "600 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps"};
// Starts at 192 kbps. kVBR16 and kVBR17 are its heads up to 2000 and 3000.
constexpr const char* kVBR12[] = {"192 kbps", "384 kbps", "600 kbps", "768 kbps", "1000 kbps", "1200 kbps", "1500 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps"};
// kVBR9 followed by 2500, 3000 and 3500.
constexpr const char* kVBR13[] = {"128 kbps", "288 kbps", "528 kbps", "768 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps"};
// kVBR1 without 4500.
constexpr const char* kVBR14[] = {"128 kbps", "288 kbps", "528 kbps", "768 kbps", "816 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps"};
// Tops out at 4000 kbps and skips 3500.
constexpr const char* kVBR15[] = {"128 kbps", "288 kbps", "528 kbps", "816 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "4000 kbps"};
// The head of kVBR12, up to 2000 kbps.
constexpr const char* kVBR16[] = {"192 kbps", "384 kbps", "600 kbps", "768 kbps", "1000 kbps", "1200 kbps", "1500 kbps", "1800 kbps", "2000 kbps"};
// The head of kVBR12, up to 3000 kbps. kVBR19 adds 4000.
constexpr const char* kVBR17[] = {"192 kbps", "384 kbps", "600 kbps", "768 kbps", "1000 kbps", "1200 kbps", "1500 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps"};
// kVBR14 without 3500.
constexpr const char* kVBR18[] = {"128 kbps", "288 kbps", "528 kbps", "768 kbps", "816 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps"};
// kVBR17 followed by 4000. kVBR29 is this list without 2500.
constexpr const char* kVBR19[] = {"192 kbps", "384 kbps", "600 kbps", "768 kbps", "1000 kbps", "1200 kbps", "1500 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "4000 kbps"};
// The only list holding 216 kbps. Its top value is 1500.
constexpr const char* kVBR20[] = {"216 kbps", "384 kbps", "512 kbps", "768 kbps", "1000 kbps", "1200 kbps", "1500 kbps"};
// Up to 2000 kbps with both 600 and 1000. kVBR35 and kVBR22 extend it.
constexpr const char* kVBR21[] = {"128 kbps", "288 kbps", "528 kbps", "600 kbps", "816 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps"};
// kVBR21 followed by 2500 up to 4000.
constexpr const char* kVBR22[] = {"128 kbps", "288 kbps", "528 kbps", "600 kbps", "816 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps", "4000 kbps"};
// Holds 600 and 768 but not 1000.
constexpr const char* kVBR23[] = {"128 kbps", "288 kbps", "528 kbps", "600 kbps", "768 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps"};
// kVBR0 with 4000 added at the end.
constexpr const char* kVBR24[] = {"128 kbps", "288 kbps", "528 kbps", "600 kbps", "768 kbps", "816 kbps", "900 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps", "4000 kbps"};
// kVBR6 followed by 2500, 3000 and 3500.
constexpr const char* kVBR25[] = {"128 kbps", "288 kbps", "528 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps"};
// kVBR7 followed by 3000.
constexpr const char* kVBR26[] = {"128 kbps", "288 kbps", "528 kbps", "600 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps"};
// kVBR6 followed by 2500.
constexpr const char* kVBR27[] = {"128 kbps", "288 kbps", "528 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps"};
// kVBR12 without its lowest value, 192.
constexpr const char* kVBR28[] = {"384 kbps", "600 kbps", "768 kbps", "1000 kbps", "1200 kbps", "1500 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps"};
// kVBR19 without 2500.
constexpr const char* kVBR29[] = {"192 kbps", "384 kbps", "600 kbps", "768 kbps", "1000 kbps", "1200 kbps", "1500 kbps", "1800 kbps", "2000 kbps", "3000 kbps", "4000 kbps"};
// kVBR10 with 1000 added.
constexpr const char* kVBR30[] = {"816 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "4000 kbps"};
// kVBR6 followed by 2500 and 3000.
constexpr const char* kVBR31[] = {"128 kbps", "288 kbps", "528 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps"};
// kVBR9 followed by 2500 and 3000.
constexpr const char* kVBR32[] = {"128 kbps", "288 kbps", "528 kbps", "768 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps"};
// kVBR12 from 600 kbps on. kVBR34 adds 4000.
constexpr const char* kVBR33[] = {"600 kbps", "768 kbps", "1000 kbps", "1200 kbps", "1500 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps"};
// kVBR33 followed by 4000.
constexpr const char* kVBR34[] = {"600 kbps", "768 kbps", "1000 kbps", "1200 kbps", "1500 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "3500 kbps", "4000 kbps"};
// kVBR21 followed by 2500 and 3000.
constexpr const char* kVBR35[] = {"128 kbps", "288 kbps", "528 kbps", "600 kbps", "816 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps"};
// Starts at 528 kbps and holds 1000, unlike kVBR38.
constexpr const char* kVBR36[] = {"528 kbps", "600 kbps", "816 kbps", "1000 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "2500 kbps", "3000 kbps", "4000 kbps"};
// Starts at 528 with 768 and no 600.
constexpr const char* kVBR37[] = {"528 kbps", "768 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "3000 kbps", "4000 kbps"};
// kVBR36 without 1000 and 2500.
constexpr const char* kVBR38[] = {"528 kbps", "600 kbps", "816 kbps", "1200 kbps", "1600 kbps", "1800 kbps", "2000 kbps", "3000 kbps", "4000 kbps"};
// The text entry, then rates written with two decimals. This list uses 23.97 where kFPS5 and kFPS6
// use 23.98.
constexpr const char* kFPS0[] = {"保持原帧速率", "10.00", "13.00", "15.00", "18.00", "20.00", "23.00", "23.97", "24.00", "25.00", "29.97", "30.00"};
// Whole numbers from 1 to 15, with no decimals and no text entry.
constexpr const char* kFPS1[] = {"1", "2", "3", "5", "10", "12", "15"};
// kFPS1 followed by 25.
constexpr const char* kFPS2[] = {"1", "2", "3", "5", "10", "12", "15", "25"};
// One text entry, the same string as kVBR5 and kASPECT1.
constexpr const char* kFPS3[] = {"无视频"};
// The text entry, then 25.00, 29.97 and 30.00.
constexpr const char* kFPS4[] = {"保持原帧速率", "25.00", "29.97", "30.00"};
// The text entry, then 23.98 up to 30.00.
constexpr const char* kFPS5[] = {"保持原帧速率", "23.98", "24.00", "25.00", "29.97", "30.00"};
// The text entry, then 10.00 up to 30.00, including 12.00 and 23.98.
constexpr const char* kFPS6[] = {"保持原帧速率", "10.00", "12.00", "15.00", "20.00", "23.98", "24.00", "25.00", "29.97", "30.00"};
// Three rates and no text entry.
constexpr const char* kFPS7[] = {"15.00", "23.98", "29.97"};
// Audio bitrates rising from 16 to 320 kbps.
constexpr const char* kABR0[] = {"16 kbps", "24 kbps", "32 kbps", "40 kbps", "48 kbps", "56 kbps", "64 kbps", "80 kbps", "96 kbps", "112 kbps", "128 kbps", "144 kbps", "160 kbps", "192 kbps", "224 kbps", "256 kbps", "320 kbps"};
// The only audio list with fractional values, from 4.75 to 12.2 kbps. Reading them as integers
// loses the fraction.
constexpr const char* kABR1[] = {"4.75 kbps", "5.15 kbps", "5.9 kbps", "6.7 kbps", "7.4 kbps", "7.95 kbps", "10.2 kbps", "12.2 kbps"};
// 48 to 128 kbps, including 116.
constexpr const char* kABR2[] = {"48 kbps", "56 kbps", "64 kbps", "80 kbps", "96 kbps", "112 kbps", "116 kbps", "128 kbps"};
// 32 kbps followed by kABR2's entries.
constexpr const char* kABR3[] = {"32 kbps", "48 kbps", "56 kbps", "64 kbps", "80 kbps", "96 kbps", "112 kbps", "116 kbps", "128 kbps"};
// 64 to 192 kbps in steps of 32.
constexpr const char* kABR4[] = {"64 kbps", "96 kbps", "128 kbps", "160 kbps", "192 kbps"};
// Whole values from 5 to 12 kbps.
constexpr const char* kABR5[] = {"5 kbps", "6 kbps", "7 kbps", "8 kbps", "10 kbps", "12 kbps"};
// Sample rates written as plain numbers with no unit, unlike the bitrate lists.
constexpr const char* kASR0[] = {"11025", "16000", "22050", "32000", "44100", "48000"};
// A single rate, 8000.
constexpr const char* kASR1[] = {"8000"};
// 8000 followed by kASR0's rates.
constexpr const char* kASR2[] = {"8000", "11025", "16000", "22050", "32000", "44100", "48000"};
// 11025 and its doubles, 22050 and 44100.
constexpr const char* kASR3[] = {"11025", "22050", "44100"};
// 22050 to 48000. The only list holding 24000.
constexpr const char* kASR4[] = {"22050", "24000", "32000", "44100", "48000"};
// kASR4 without 24000.
constexpr const char* kASR5[] = {"22050", "32000", "44100", "48000"};
// Text entries only, so there is no number to parse. kASPECT2 repeats the first two.
constexpr const char* kASPECT0[] = {"保持原视频模式", "普通视频4:3模式", "宽屏视频16:9模式", "宽屏视频37:20模式", "宽屏视频47:20模式"};
// One text entry, shared with kVBR5 and kFPS3.
constexpr const char* kASPECT1[] = {"无视频"};
// The first two entries of kASPECT0.
constexpr const char* kASPECT2[] = {"保持原视频模式", "普通视频4:3模式"};

// Each name is its array's name without the leading k, so "RES16" finds kRES16. Names are unique
// and grouped as RES, VBR, FPS, ABR, ASR, ASPECT, which is the order ChoiceLists reports.
constexpr TChoiceList kChoiceLists[] = {
    {"RES0", kRES0},
    {"RES1", kRES1},
    {"RES2", kRES2},
    {"RES3", kRES3},
    {"RES4", kRES4},
    {"RES5", kRES5},
    {"RES6", kRES6},
    {"RES7", kRES7},
    {"RES8", kRES8},
    {"RES9", kRES9},
    {"RES10", kRES10},
    {"RES11", kRES11},
    {"RES12", kRES12},
    {"RES13", kRES13},
    {"RES14", kRES14},
    {"RES15", kRES15},
    {"RES16", kRES16},
    {"RES17", kRES17},
    {"RES18", kRES18},
    {"RES19", kRES19},
    {"RES20", kRES20},
    {"RES21", kRES21},
    {"RES22", kRES22},
    {"RES23", kRES23},
    {"RES24", kRES24},
    {"RES25", kRES25},
    {"RES26", kRES26},
    {"RES27", kRES27},
    {"RES28", kRES28},
    {"RES29", kRES29},
    {"RES30", kRES30},
    {"RES31", kRES31},
    {"RES32", kRES32},
    {"VBR0", kVBR0},
    {"VBR1", kVBR1},
    {"VBR2", kVBR2},
    {"VBR3", kVBR3},
    {"VBR4", kVBR4},
    {"VBR5", kVBR5},
    {"VBR6", kVBR6},
    {"VBR7", kVBR7},
    {"VBR8", kVBR8},
    {"VBR9", kVBR9},
    {"VBR10", kVBR10},
    {"VBR11", kVBR11},
    {"VBR12", kVBR12},
    {"VBR13", kVBR13},
    {"VBR14", kVBR14},
    {"VBR15", kVBR15},
    {"VBR16", kVBR16},
    {"VBR17", kVBR17},
    {"VBR18", kVBR18},
    {"VBR19", kVBR19},
    {"VBR20", kVBR20},
    {"VBR21", kVBR21},
    {"VBR22", kVBR22},
    {"VBR23", kVBR23},
    {"VBR24", kVBR24},
    {"VBR25", kVBR25},
    {"VBR26", kVBR26},
    {"VBR27", kVBR27},
    {"VBR28", kVBR28},
    {"VBR29", kVBR29},
    {"VBR30", kVBR30},
    {"VBR31", kVBR31},
    {"VBR32", kVBR32},
    {"VBR33", kVBR33},
    {"VBR34", kVBR34},
    {"VBR35", kVBR35},
    {"VBR36", kVBR36},
    {"VBR37", kVBR37},
    {"VBR38", kVBR38},
    {"FPS0", kFPS0},
    {"FPS1", kFPS1},
    {"FPS2", kFPS2},
    {"FPS3", kFPS3},
    {"FPS4", kFPS4},
    {"FPS5", kFPS5},
    {"FPS6", kFPS6},
    {"FPS7", kFPS7},
    {"ABR0", kABR0},
    {"ABR1", kABR1},
    {"ABR2", kABR2},
    {"ABR3", kABR3},
    {"ABR4", kABR4},
    {"ABR5", kABR5},
    {"ASR0", kASR0},
    {"ASR1", kASR1},
    {"ASR2", kASR2},
    {"ASR3", kASR3},
    {"ASR4", kASR4},
    {"ASR5", kASR5},
    {"ASPECT0", kASPECT0},
    {"ASPECT1", kASPECT1},
    {"ASPECT2", kASPECT2},
};
// clang-format on

} // namespace

// Returns a view over the static table, valid for the program's life.
std::span<const TChoiceList> ChoiceLists() {
    return kChoiceLists;
}

// A linear search in table order on the exact, case-sensitive name. An unknown or empty name gives
// nullptr, so callers must check the result. Because names are unique, the first match is the only
// one.
const TChoiceList* FindChoiceList(std::string_view AName) {
    for (const TChoiceList& list : kChoiceLists)
        if (AName == list.Name) return &list;
    return nullptr;
}
