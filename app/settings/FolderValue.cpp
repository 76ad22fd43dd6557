/*
 * Turns a folder path into the text kept in the settings file, and back again. FolderValueText
 * leaves a path plain when StoresPlain accepts it. Otherwise it wraps the path in quotes, escapes
 * backslash and quote, and writes each control byte or byte outside a UTF-8 sequence as \xHH.
 * FolderFromValueText reverses this through Unquote, then keeps only a full path with no NUL.
 */
#include "app/settings/FolderValue.h"

#include "app/settings/SettingsKeys.h"

#include "platform/base/SysUtils.h"
#include "platform/base/Utf8.h"

namespace {

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool StoresPlain(const std::string& folder) {
    for (unsigned char c : folder)
        if (IsControl(c)) return false;
    // A name with blanks at either end is quoted, since the file trims blanks. So is a name with a
    // leading quote, since that marks the quoted form.
    return !folder.empty() && folder[0] != '"' && Trim(folder) == folder && IsUtf8(folder);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unquote(const std::string& text) {
    if (text.size() < 2 || text.back() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') return std::nullopt; // a quote ends the value only at its end
        if (c != '\\') {
            out += c;
            continue;
        }
        // The escaped character must come before the closing quote. For "/a\" the backslash would
        // take the last quote, so the text is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const char e = text[++i];
        if (e == '\\' || e == '"') {
            out += e;
        } else if (e == 'x' && i + 3 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out += char(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

std::string FolderValueText(const std::string& folder) {
    if (StoresPlain(folder)) return folder;
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (size_t pos = 0; pos < folder.size();) {
        const unsigned char c = static_cast<unsigned char>(folder[pos]);
        const size_t n = Utf8SeqLength(folder, pos);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (IsControl(c) || (c >= 0x80 && !IsUtf8(std::string_view(folder).substr(pos, n)))) {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
            pos += 1;
            continue;
        } else {
            out.append(folder, pos, n);
        }
        pos += n;
    }
    return out + "\"";
}

std::optional<std::string> FolderFromValueText(const std::string& text) {
    if (text.size() > SettingsKeys::MaxValueLength) return std::nullopt;
    std::optional<std::string> folder = text.starts_with('"') ? Unquote(text) : std::optional(text);
    if (!folder || folder->empty() || (*folder)[0] != '/' || folder->find('\0') != std::string::npos)
        return std::nullopt;
    return folder;
}
