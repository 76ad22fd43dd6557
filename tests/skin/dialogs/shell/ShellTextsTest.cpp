/*
 * Checks that SystemReasonText turns a system error text, as std::strerror gives it, into the skin
 * table's words with that text kept in full-width brackets. The errno the text belongs to picks
 * the table key. A helper builds a skin whose resource string table holds KEY=format lines. Each
 * case compares the result with the key's words plus "（text）". A null skin, or a text that belongs
 * to no listed errno, comes back unchanged.
 */
#include "skin/dialogs/shell/ShellTexts.h"

#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinData.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace {

// A skin owned by AOwner whose table holds ALines.
TlxSkinData* SkinWithLines(TComponent& AOwner, std::initializer_list<const char*> ALines) {
    auto* skin = new TlxSkinData(&AOwner);
    auto* strings = new TlxResourceStrData(&AOwner);
    for (const char* line : ALines)
        strings->ResStrings().Insert(0, line);
    skin->SetResourceStrData(strings);
    return skin;
}

} // namespace

// The common reasons of the system read in the table's words with the
// system's own text kept in brackets; without a table, or for a reason the
// table has no words for, the system's text stands alone.
TEST(ShellTexts, TheSystemsCommonReasonsInTheTablesWords) {
    TComponent owner(nullptr);
    TlxSkinData* skin =
        SkinWithLines(owner, {"MSG_ERR_EXISTS=已存在（%s）", "MSG_ERR_NOTFOUND=找不到（%s）",
                              "MSG_ERR_ACCESS=没有权限（%s）", "MSG_ERR_READONLY=只读（%s）",
                              "MSG_ERR_NOSPACE=空间不足（%s）", "MSG_ERR_BADNAME=名称无效（%s）",
                              "MSG_ERR_NAMETOOLONG=名称太长（%s）", "MSG_ERR_BUSY=正在使用（%s）",
                              "MSG_ERR_IO=读写出错（%s）", "MSG_ERR_DISCONNECTED=已断开（%s）",
                              "MSG_ERR_TOOMANYFILES=文件太多（%s）", "MSG_ERR_LINKLOOP=链接循环（%s）"});
    // Several errno values share one key: ENOTEMPTY and ENOTDIR take the EXISTS words, EPERM goes
    // with EACCES, EDQUOT with ENOSPC, ESTALE with ENOTCONN, ENFILE with EMFILE.
    const struct {
        int Errno;
        const char* Words;
    } cases[] = {
        {EEXIST, "已存在"},   {ENOTEMPTY, "已存在"},      {ENOTDIR, "已存在"},
        {ENOENT, "找不到"},   {EACCES, "没有权限"},       {EPERM, "没有权限"},
        {EROFS, "只读"},      {ENOSPC, "空间不足"},       {EDQUOT, "空间不足"},
        {EINVAL, "名称无效"}, {ENAMETOOLONG, "名称太长"}, {EBUSY, "正在使用"},
        {EIO, "读写出错"},    {ENOTCONN, "已断开"},       {ESTALE, "已断开"},
        {EMFILE, "文件太多"}, {ENFILE, "文件太多"},       {ELOOP, "链接循环"},
    };
    for (const auto& c : cases) {
        const std::string system = std::strerror(c.Errno);
        // For ENOENT with strerror text s, the result must be 找不到（s）, the table line's %s replaced
        // by s; the streamed text names the failing case.
        EXPECT_EQ(SystemReasonText(skin, system), std::string(c.Words) + "（" + system + "）") << system;
        // With no skin there is no table, so the text passes through as given.
        EXPECT_EQ(SystemReasonText(nullptr, system), system);
    }
    // EXDEV's text is a system text, but this table has no MSG_ERR_CROSSDEVICE line, so it stays
    // bare; the second test adds that line and expects 跨磁盘.
    EXPECT_EQ(SystemReasonText(skin, std::strerror(EXDEV)), std::strerror(EXDEV));
    EXPECT_EQ(SystemReasonText(skin, "The trash cannot be used"), "The trash cannot be used");
}

// Every errno value's text reads in the table's words: the common ones each
// in their own, any other in the words for a system's error.
TEST(ShellTexts, EverySystemReasonInTheTablesWords) {
    TComponent owner(nullptr);
    TlxSkinData* skin = SkinWithLines(
        owner,
        {"MSG_ERR_EXISTS=已存在（%s）", "MSG_ERR_NOTFOUND=找不到（%s）", "MSG_ERR_ACCESS=没有权限（%s）",
         "MSG_ERR_READONLY=只读（%s）", "MSG_ERR_NOSPACE=空间不足（%s）", "MSG_ERR_BADNAME=名称无效（%s）",
         "MSG_ERR_NAMETOOLONG=名称太长（%s）", "MSG_ERR_BUSY=正在使用（%s）", "MSG_ERR_IO=读写出错（%s）",
         "MSG_ERR_DISCONNECTED=已断开（%s）", "MSG_ERR_TOOMANYFILES=文件太多（%s）",
         "MSG_ERR_LINKLOOP=链接循环（%s）", "MSG_ERR_NOTSUPPORTED=不支持（%s）",
         "MSG_ERR_CROSSDEVICE=跨磁盘（%s）", "MSG_ERR_NOMEMORY=内存不足（%s）",
         "MSG_ERR_TIMEDOUT=没有响应（%s）", "MSG_ERR_UNREACHABLE=无法连接（%s）",
         "MSG_ERR_TOOLARGE=太大（%s）", "MSG_ERR_SYSTEM=系统错误（%s）"});
    // These need the keys only this table adds, plus EISDIR and ENODEV, which reuse the EXISTS and
    // DISCONNECTED words, and ECHRNG and EKEYREVOKED, which fall to MSG_ERR_SYSTEM.
    const struct {
        int Errno;
        const char* Words;
    } cases[] = {
        {ENOSYS, "不支持"},         {EOPNOTSUPP, "不支持"},  {EXDEV, "跨磁盘"},
        {ENOMEM, "内存不足"},       {ETIMEDOUT, "没有响应"}, {EHOSTDOWN, "无法连接"},
        {ECONNREFUSED, "无法连接"}, {EFBIG, "太大"},         {EISDIR, "已存在"},
        {ENODEV, "已断开"},         {ECHRNG, "系统错误"},    {EKEYREVOKED, "系统错误"},
    };
    for (const auto& c : cases) {
        const std::string system = std::strerror(c.Errno);
        EXPECT_EQ(SystemReasonText(skin, system), std::string(c.Words) + "（" + system + "）") << system;
    }
    // Each text from strerror(1) to strerror(133) must end in its own bracketed self and start
    // with a byte of 0x80 or more, the lead byte of a multibyte UTF-8 character as all the table's
    // words begin, which an ASCII system text alone would not.
    for (int e = 1; e < 134; ++e) {
        const std::string system = std::strerror(e);
        const std::string shown = SystemReasonText(skin, system);
        EXPECT_TRUE(shown.ends_with("（" + system + "）") && static_cast<unsigned char>(shown[0]) >= 0x80)
            << shown;
    }
    // A text in strerror's form for a number with no name still counts as a system error and takes
    // the MSG_ERR_SYSTEM words; free text does not.
    EXPECT_EQ(SystemReasonText(skin, "Unknown error 531"), "系统错误（Unknown error 531）");
    EXPECT_EQ(SystemReasonText(skin, "The trash cannot be used"), "The trash cannot be used");
}
