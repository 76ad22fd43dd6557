#include "app/settingsform/SettingsProfileList.h"

namespace {

// clang-format off
// Title, caption, image index.
constexpr TLegacyProfileItem kCategory0[] = {
    {"AVI - 音频视频交错格式(*.avi)", "AVI最常用的视频格式,语音和影像同步组合在一起的文件格式", 0},
    {"MP4 - MPEG-4视频格式(*.mp4)", "为网络广播和视频通信制定的压缩标准,有很小的体积和清晰的画质", 1},
    {"DivX - 视频格式(*.avi)", "DivX采用MPEG-4技术来压缩的数字多媒体格式,有接近DVD的画质和完美的音质", 2},
    {"MOV - 苹果QuickTime视频格式(*.mov)", "MOV即QuickTime影片格式，它是Apple公司开发的音频视频文件格式", 3},
    {"XviD - 视频格式(*.avi)", "XviD是世界上最流行的视频编码,很多电影是用XviD压制的", 4},
    {"MKV - Matroska视频格式(*.mkv)", "Matroska是一种新的多媒体封装格式 ，有超清晰的画面，和完美的音质", 5},
    {"MPEG-1视频格式(*.mpg)", "工业级标准而设计的压缩格式，具有VHS的画质和接近CD的音质", 6},
    {"MPEG-2视频格式(*.mpg)", "工业级标准而设计的压缩格式，具有广播级的视频画质和CD的音质", 7},
    {"ASF - 高级流视频格式(*.asf)", "微软制定的高级流媒体视频格式，被广泛用于网络", 8},
    {"3GP - 视频格式(*.3gp)", "3GP是一种3G流媒体的视频编码格式，手机支持的视频格式", 9},
    {"WMV - 视频格式(*.wmv)", "WMV是微软推出的一种流媒体格式,WMV格式的体积非常小,很适合在网上播放和传输", 10},
    {"DVD - 视频格式(*.mpg)", "DVD-数字视频光盘通,常用来播放标准电视机清晰度的电影,高质量的音乐", 11},
    {"SVCD - 视频格式(*.mpg)", "SVCD采用MPEG-2压缩,比VCD视频有更好的视频质量", 12},
    {"VCD - 视频格式(*.mpg)", "可以在VCD机上直接播放,也可以在配置了光驱的电脑中播放。", 13},
    {"RM - REAL视频格式(*.rm)", "RealNetWorks推出的一种流媒体格式,低码率,很适合在网上播放和传输", 14},
};
// Thirteen audio rows. As in kCategory0, each row's image index equals its position, 0 to 12, so a
// row inserted in the middle breaks that match for every later row unless they are renumbered.
constexpr TLegacyProfileItem kCategory1[] = {
    {"MP3 - MPEG Layer-3音频格式(*.mp3)", "最流行的音频格式,具有体积小,音质高的特点,几乎成为网上音乐的代名词", 0},
    {"WMA - Windows媒体音频格式(*.wma)", "微软公司推出的与MP3格式齐名的一种新的音频格式", 1},
    {"WAV - 波形音频格式(*.wav) ", "WAV为微软公司开发的波形声音文件格式", 2},
    {"AAC - 高级音频格式(*.aac)", "高级声音数据设计的文件压缩格式,与Mp3类似,苹果公司的ipod,iPhone支持的音频格式", 3},
    {"M4A - MPEG-4音频格式(*.m4a)", "M4A是MPEG4音频标准的文件,几乎所有支持MPEG4音频的软件都支持m4a音频", 4},
    {"OGG - Ogg Vorbis音频格式(*.ogg)", "OGG是一种常见的格式，在音乐软件、游戏音效、便携播放器、网络浏览器上都得到广泛支持", 5},
    {"RA - RealAudio音频格式(*.ra)", "RealNetworks制定的流媒体音频格式,便于网络传输的音频格式", 6},
    {"AC3 - 杜比数字AC-3音频格式(*.ac3)", "杜比数字AC-3是杜比公司开发的新一代家庭影院多声道数字音频系统。", 7},
    {"AIFF - 音频交换文件格式(*.aiff)", "AIFF是音频交换文件格式是Apple公司开发的声音文件格式,广泛应用于各种专业的音频软件中", 8},
    {"MP2 - MPEG Layer-2音频格式(*.mp2)", "MPEG Layer-2音频格式，具有CD级别的音质", 9},
    {"FLAC-音频格式(*.flac)", "FLAC是一套著名的无损压缩编码,所以还原CD音乐光盘音质", 10},
    {"ALAC-Apple Lossless无损音频格式(*.alac) ", "ALAC是流行的Apple Lossless无损音频格,ALAC是一种无损压缩音频技术,具有完美的CD音质", 11},
    {"AMR-手机音频格式(*.amr)", "AMR是流行的手机数字音乐文件格式之一", 12},
};
// Ten rows. The first two share a title and differ only in caption and image index (20 and 21), so
// a row here is told apart by its position, not its title.
constexpr TLegacyProfileItem kCategory2[] = {
    {"高清AVI视频格式(*.avi)", "高清晰AVI视频格式(DivX视频编码)", 20},
    {"高清AVI视频格式(*.avi)", "高清晰AVI视频格式(XviD视频编码)", 21},
    {"高清H264视频格式(*.mp4)", "高清晰H264视频格式(H264 AVC视频编码)", 21},
    {"高清MPEG-4视频格式(*.mp4)", "高清MPEG-4视频格式)", 21},
    {"高清MOV视频格式(*.mov)", "高清MOV视频格式(QuickTime苹果视频格式)", 21},
    {"高清ASF视频格式(*.asf)", "微软高清晰ASF视频格式(高级流视频格式)", 21},
    {"高清WMV视频格式(*.wmv)", "微软高清晰WMV视频格式(高级流视频格式)", 21},
    {"高清DVD视频格式(*.vob)", "高清DVD视频格式", 21},
    {"高清MPEG-2视频格式(*.mpg)", "高清MPEG-2视频格式", 21},
    {"高清MKV视频格式(*.mkv)", "高清MKV视频格式", 21},
};
// Fourteen rows. The first has image index 20 and every other row has 21.
constexpr TLegacyProfileItem kCategory3[] = {
    {"iPod (320X240) 高清晰视频(*.mp4)", "为iPod优化的MPEG-4视频预置方案.(320*240高质量)", 20},
    {"iPod (320X240) 高压缩视频(*.mp4)", "为iPod优化的MPEG-4视频预置方案.(320*240高压缩)", 21},
    {"iPod (320X240) 标准视频(*.mp4)", "为iPod优化的MPEG-4视频预置方案.(320*240标准)", 21},
    {"iPod Video2 TV OutPut视频(*.mp4)", "为iPod优化的电视TV视频预置方案.", 21},
    {"iPod Video2 (640X480)视频(*.mp4)", "为iPod Video2优化的(640X480)视频预置方案.(640X480标准)", 21},
    {"iPod Video2 (640X480)高清晰视频(*.mp4)", "为iPod Video2优化的(640X480)视频预置方案.(640X480高清晰)", 21},
    {"iPod Video2 (640X480)高压缩视频(*.mp4)", "为iPod Video2优化的(640X480)视频预置方案.(640X480高压缩)", 21},
    {"iPod touch MPEG-4视频(*.mp4)", "为iPod touch优化的MPEG-4视频预置方案.", 21},
    {"iPod touch MPEG-4 480P视频(*.mp4)", "为iPod touch优化的MPEG-4视频预置方案.(480P)", 21},
    {"iPod touch MPEG-4 480P高清晰视频(*.mp4)", "为iPod touch优化的MPEG-4视频预置方案.(高清晰)", 21},
    {"iPod touch MPEG-4 480P高压缩视频(*.mp4)", "为iPod touch优化的MPEG-4视频预置方案.(高压缩)", 21},
    {"iPod touch MPEG-4 480P宽屏视频(*.mp4)", "为iPod touch优化的MPEG-4视频预置方案.(宽频)", 21},
    {"iPod touch MPEG-4 (320X240)视频(*.mp4)", "为iPod touch优化的MPEG-4视频预置方案.(320*240)", 21},
    {"iPod touch MPEG-4 (480X320)视频(*.mp4)", "为iPod touch优化的MPEG-4视频预置方案.(480X320)", 21},
};
// Six rows whose image indices alternate 20, 21, starting from the first row.
constexpr TLegacyProfileItem kCategory4[] = {
    {"iPhone MPEG-4视频(*.mp4)", "为iPhone优化的MPEG-4视频预置方案.", 20},
    {"iPhone MPEG-4视频480P(*.mp4)", "为iPhone优化的MPEG-4视频预置方案.(480P)", 21},
    {"iPhone MPEG-4视频宽屏(*.mp4)", "为iPhone优化的MPEG-4视频预置方案.(宽屏)", 20},
    {"iPhone MPEG-4高清晰视频(*.mp4)", "为iPhone优化的MPEG-4视频预置方案.(高清晰)", 21},
    {"iPhone MPEG-4视频(320X240)(*.mp4)", "为iPhone优化的MPEG-4视频预置方案.(320*240)", 20},
    {"iPhone MPEG-4视频(480X320)(*.mp4)", "为iPhone优化的MPEG-4视频预置方案.(480*320)", 21},
};
// Five rows whose image indices alternate 20, 21, 20, 21, 20.
constexpr TLegacyProfileItem kCategory5[] = {
    {"PSP MPEG-4视频(*.mp4)", "为PSP优化的MPEG-4视频预置方案.", 20},
    {"PSP AVC MPEG-4视频(*.mp4)", "为PSP优化的AVC MPEG-4视频预置方案.", 21},
    {"PSP高清晰MPEG-4视频(*.mp4)", "为PSP优化的MPEG-4视频预置方案.(高清晰)", 20},
    {"PSP高压缩MPEG-4视频(*.mp4)", "为PSP优化的MPEG-4视频预置方案.(高压缩)", 21},
    {"PSP Video MPEG-4视频480P(*.mp4)", "为PSP优化的MPEG-4视频预置方案.(480P)", 20},
};
// Fourteen rows with indices 20, 20, 21, 21, 20, 21, 20, then 21 for the remaining seven. The
// eleventh and fourteenth rows have the same title and different captions.
constexpr TLegacyProfileItem kCategory6[] = {
    {"3GPP -  第三代合作项目-3GP视频+AMR音频(*.3gp)", "第三代合作伙伴项目3GPP制定的多媒体格式，手机视频格式.(AMR音频)", 20},
    {"3GPP -  第三代合作项目-3GP视频+AAC音频(*.3gp)", "第三代合作伙伴项目3GPP制定的多媒体格式，手机视频格式.(AAC音频)", 20},
    {"3GPP2 -  第三代合作项目2-3G2视频+AMR音频(*.3g2))", "第三代合作伙伴项目2-3GPP2制定的多媒体格式，手机视频格式.(AMR音频)", 21},
    {"3GPP2 -  第三代合作项目2-3G2视频+AAC音频(*.3g2)", "第三代合作伙伴项目2-3GPP2制定的多媒体格式，手机视频格式.(AAC音频)", 21},
    {"黑莓手机3GP视频+AMR音频(*.3gp)", "为黑莓手机优化的AMR音频预置方案.(AMR音频)", 20},
    {"黑莓手机3GP视频+AAC音频(*.3gp)", "为黑莓手机优化的3GPP视频预置方案.(AAC音频)", 21},
    {"黑莓手机AVI视频(*.avi)", "为黑莓手机优化的AVI视频预置方案.", 20},
    {"黑莓手机MPEG-4视频(*.mp4)", "为黑莓手机优化的MPEG-4视频预置方案.", 21},
    {"黑莓手机AMR音频格式(*.amr)", "为黑莓手机优化的AMR音频格式预置方案.", 21},
    {"Symbian智能平台手机专用MP4视频(*.mp4)", "为智能手机手机优化的MP4视频预置方案.(如诺基亚等)", 21},
    {"各种手机常用的MP4视频(*.mp4)", "为常用手机优化的MP4视频预置方案.(如索爱/三星/摩托罗拉等)", 21},
    {"各种手机常用的AVI视频(*.avi)", "为常用手机优化的AVI视频预置方案.", 21},
    {"各种手机常用的MOV视频(*.mov)", "为手机优化的MOV视频预置方案.", 21},
    {"各种手机常用的MP4视频(*.mp4)", "为手机优化的MP4视频预置方案.", 21},
};
// Five rows with image indices 22 to 26 in order.
constexpr TLegacyProfileItem kCategory7[] = {
    {"Apple TV H264视频(320X240)(*.mp4)", "为Apple TV优化的MPEG-4 H264视频预置方案.(320X240)", 22},
    {"Apple TV H264视频480P(640X480)(*.mp4)", "为Apple TV优化的MPEG-4 H264视频预置方案.(640X480)", 23},
    {"Apple TV H264视频720P(1280X720)(*.mp4)", "为Apple TV优化的MPEG-4 H264视频预置方案.(1280X720)", 24},
    {"Apple TV H264高清晰视频480P(640X480)(*.mp4)", "为Apple TV优化的MPEG-4 H264视频预置方案.(640X480高清晰)", 25},
    {"Apple TV MPEG-4高压缩视频480P(640X480)(*.mp4)", "为Apple TV优化的MPEG-4视频预置方案.(640X480高压缩)", 26},
};
// Ten rows, with indices 22 to 26 for the first five and 21 for the rest. The second and third
// rows are identical in title and caption and differ only in image index, and the last three share
// a title, so only position tells these rows apart.
constexpr TLegacyProfileItem kCategory8[] = {
    {"Xbox360 HD H.264视频(*.mp4)", "Xbox360支持AVC/H.264视频文件.", 22},
    {"Xbox360 MCE HD MPEG-2视频(*.mpg)", "为Xbox360优化的高清晰MPEG-2视频预置方案.", 23},
    {"Xbox360 MCE HD MPEG-2视频(*.mpg)", "为Xbox360优化的高清晰MPEG-2视频预置方案.", 24},
    {"Xbox360 MPEG-4视频(*.mp4)", "为Xbox360优化的MP4视频预置方案.", 25},
    {"Xbox360 MP4高清晰视频(*.mp4)", "为Xbox360优化的MP4视频预置方案.(高清晰)", 26},
    {"Xbox360 WMV视频(*.wmv)", "为Xbox360优化的WMV视频预置方案.", 21},
    {"Xbox360 WMV HDTV视频(*.wmv)", "为Xbox360优化的WMV视频预置方案.(高清晰)", 21},
    {"Xbox360 MCE 高清晰AVI视频(*.avi)", "为Xbox360优化的AVI视频预置方案.(高清晰).", 21},
    {"Xbox360 MCE 高清晰AVI视频(*.avi)", "为Xbox360优化的AVI视频预置方案.(微软编码1).", 21},
    {"Xbox360 MCE 高清晰AVI视频(*.avi)", "为Xbox360优化的AVI视频预置方案.(微软编码2).", 21},
};
// Eight rows, with indices 22 to 26 and then 21. The fourth and fifth rows are identical except
// for their image index, 25 against 26.
constexpr TLegacyProfileItem kCategory9[] = {
    {"爱可视AV500/GMini402视频(*.avi)", "为爱可视AV500/GMini402优化的MPEG-4视频预置方案", 22},
    {"爱可视AV700视频(*.avi)", "为爱可视AV700优化的MPEG-4视频预置方案", 23},
    {"Creative Zen Vision视频(*.avi)", "为Creative Zen Vision优化的MPEG-4视频预置方案", 24},
    {"Zune MPEG-4 AVC视频(*.mp4)", "为微软Zune优化的MPEG-4 AVC视频预置方案", 25},
    {"Zune MPEG-4 AVC视频(*.mp4)", "为微软Zune优化的MPEG-4 AVC视频预置方案", 26},
    {"Zune MPEG-4视频(*.mp4)", "为微软Zune优化的MPEG-4视频预置方案", 21},
    {"Zune WMV多媒体视频(*.wmv)", "为微软Zune优化的WMV多媒体视频预置方案", 21},
    {"iRiver PMP-100视频(*.avi)", "为iRiver PMP-100优化的MPEG-4视频预置方案", 21},
};
// Five rows with image indices 22 to 26 in order.
constexpr TLegacyProfileItem kCategory10[] = {
    {"MP4机播放的MP4视频格式(*.mp4)", "为各种MP4机优化的MPEG-4视频预置方案", 22},
    {"电脑上使用的MP4视频格式(*.mp4)", "为电脑上使用的MP4优化的MPEG-4视频预置方案", 23},
    {"MPEG-4视频高清晰视频(*.mp4)", "MPEG-4视频预置方案(高清晰编码格式)", 24},
    {"MP4 AVC视频(*.mp4)", "MPEG-4 AVC视频预置方案", 25},
    {"MP4 H264编码视频(*.mp4)", "优化的MPEG-4视频预置方案(H264高清晰编码)", 26},
};
// Four rows with image indices 22 to 25, the last table that kSettingsCategories refers to.
constexpr TLegacyProfileItem kCategory11[] = {
    {"FLV在线网络视频(*.flv)", "在线视频网站常用的视频预置方案如(优酷、酷六、土豆网)", 22},
    {"SWF动画视频FLASH动画视频(*.swf)", "最常用的FLASH动画视频预置方案，动画格式为SWF文件", 23},
    {"FLV在线网络音频格式(*.flv)", "在线视频网站常用的视频预置方案如(优酷、酷六、土豆网)(音频格式)", 24},
    {"SWF动画视频FLASH动画音频格式(*.swf)", "最常用的FLASH动画视频预置方案，动画格式为SWF文件(音频格式)", 25},
};

// Twelve categories. Each category's number equals its position in this array, 0 to 11, so
// indexing the returned span and looking a category up by its number give the same entry.
constexpr TLegacyCategory kSettingsCategories[] = {
    {"常用视频", 0, kCategory0},
    {"常用音频", 1, kCategory1},
    {"HD视频", 2, kCategory2},
    {"iPod视频", 3, kCategory3},
    {"iPhone视频", 4, kCategory4},
    {"PSP视频", 5, kCategory5},
    {"3GP视频", 6, kCategory6},
    {"APPLE视频", 7, kCategory7},
    {"XboX视频", 8, kCategory8},
    {"PMP视频", 9, kCategory9},
    {"MP4视频", 10, kCategory10},
    {"Flash视频", 11, kCategory11},
};
// clang-format on

} // namespace

// Returns a view, not a copy: the span covers all twelve entries, and it stays valid for any
// caller that keeps it, because the array it views has static storage.
std::span<const TLegacyCategory> SettingsCategories() {
    // The array converts implicitly to a span of its full extent.
    return kSettingsCategories;
}
