/*
 * Formats the detail columns of a shell row from the stat taken at listing: size, local
 * modification time and type name. Size and time come out blank where the item has no valid stat.
 * The type name tries the MIME database's comment in the string table's language, then the
 * uppercased extension filled into the table's template, then the table's plain file word.
 */
#include "skin/dialogs/shell/ShellDetails.h"

#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/TMimeDatabase.h"

#include "platform/base/Utf8.h"

#include <cstdio>
#include <ctime>

std::string FormatShellSize(int64_t bytes, TlxSkinData* skin) {
    if (bytes < 0) return {};
    if (bytes < 1024)
        return FillShellText(bytes == 1 ? ShellText(skin, "MSG_SIZE_BYTE")
                                        : ShellText(skin, "MSG_SIZE_BYTES"),
                             {std::to_string(bytes)});
    // The loop stops at unit 5, so the index never passes "EB"; 1536 bytes gives 1.5 and "1.5 KB".
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes) / 1024.0;
    int unit = 0;
    // Rounded first, so 1048575 bytes reads "1.0 MB", not "1024.0 KB".
    while (unit < 5 && value >= 1023.95) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

std::string ShellSizeText(const TShellItem& item, TlxSkinData* skin) {
    if (item.IsFolder() || !item.Stat.Valid) return {};
    return FormatShellSize(item.Stat.Size, skin);
}

std::string ShellModifiedText(const TShellItem& item) {
    if (!item.Stat.Valid) return {};
    time_t t = static_cast<time_t>(item.Stat.ModifiedSec);
    tm local{};
    // A time localtime_r cannot convert leaves the column blank.
    if (!localtime_r(&t, &local)) return {};
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string ShellTypeName(const TShellItem& item, const TMimeDatabase* types, TlxSkinData* skin) {
    if (item.IsFolder()) return ShellText(skin, "MSG_TYPE_FOLDER");
    std::string name = item.Name();
    if (types) {
        // The comment in the language of the string table; where the database
        // has none in it, the extension in the table's words rather than the
        // untranslated comment.
        std::string type = types->TypeOf(name);
        if (!type.empty()) {
            std::string comment = types->Comment(type, ShellText(skin, "MSG_TYPE_LANG"));
            if (!comment.empty()) return comment;
        }
    }
    size_t dot = name.find_last_of('.');
    // No dot, a leading dot only (".profile") or a trailing dot means no extension.
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        return ShellText(skin, "MSG_TYPE_FILE");
    std::string ext = DisplayNameOfBytes(std::string_view(name).substr(dot + 1));
    // Only ASCII letters are raised: "avi" becomes "AVI".
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::string text = ShellText(skin, "MSG_TYPE_EXTFILE");
    const size_t at = text.find("%s");
    // A template without "%s" gets the extension put before it, with a space.
    return at == std::string::npos ? ext + " " + text : text.replace(at, 2, ext);
}
