/*
 * Turns the record of outputs into entries and back. ParseOutputRecord cuts the text into lines,
 * lets the first be either header and hands every other line to ParseLine. ParseLine splits a line
 * at single spaces and accepts it only when every field passes the Read and Sound helpers, adding
 * a run, live or kept entry. OutputRecordText writes the new header, then runs, kept and copy
 * lines, then live lines, escaping folders and names with AppendText so ReadText restores them.
 * SoundEntries applies the owner, folder, name and id checks a parsed line must pass to entries
 * about to be written.
 */
#include "app/conversion/OutputRecordText.h"

#include <charconv>

namespace {

// Every written record begins with this line.
constexpr std::string_view Header = "duva-outputs 2";
// The first line of a record older programs wrote, read as well.
constexpr std::string_view OldHeader = "duva-outputs 1";
constexpr std::size_t MaxPathBytes = 4096;
constexpr std::size_t MaxNameBytes = 255;
// The largest process id accepted; 0 and negatives fail SoundPid.
constexpr long MaxPid = 0x7fffffff;

bool Escaped(unsigned char AByte) {
    // Space (0x20) and newline fall below 0x21, so an escaped field never splits a line or a
    // field; escaping '%' means a '%' in the text always starts an escape.
    return AByte < 0x21 || AByte == 0x7f || AByte == '%';
}

void AppendText(std::string& AOut, std::string_view AText) {
    static const char digits[] = "0123456789ABCDEF";
    for (const char c : AText) {
        const auto byte = static_cast<unsigned char>(c);
        if (Escaped(byte)) {
            AOut += '%';
            // Uppercase hex, high nibble first: a space becomes "%20", '%' becomes "%25".
            AOut += digits[byte >> 4];
            AOut += digits[byte & 15];
        } else {
            AOut += c;
        }
    }
}

int HexDigit(char AChar) {
    if (AChar >= '0' && AChar <= '9') return AChar - '0';
    if (AChar >= 'A' && AChar <= 'F') return AChar - 'A' + 10;
    if (AChar >= 'a' && AChar <= 'f') return AChar - 'a' + 10;
    return -1;
}

bool ReadText(std::string_view AField, std::string& AText) {
    AText.clear();
    for (std::size_t i = 0; i < AField.size(); ++i) {
        if (AField[i] != '%') {
            AText += AField[i];
            continue;
        }
        // Two digits must follow: in "ab%2" the '%' is at 2 and 2 + 2 >= 4, so the field is
        // refused.
        if (i + 2 >= AField.size()) return false;
        const int high = HexDigit(AField[i + 1]);
        const int low = HexDigit(AField[i + 2]);
        if (high < 0 || low < 0) return false;
        // "%00" yields a NUL byte here, which SoundFolder and SoundName then refuse.
        AText += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

template <class T> bool ReadNumber(std::string_view AField, T& AValue) {
    // At most 20 digits, the length of the largest 64-bit value; a sign is refused for every type.
    if (AField.empty() || AField.size() > 20 || AField[0] == '-' || AField[0] == '+') return false;
    const auto [end, error] = std::from_chars(AField.data(), AField.data() + AField.size(), AValue);
    // Trailing bytes fail: "12x" stops before 'x', so end differs from the field's end.
    return error == std::errc() && end == AField.data() + AField.size();
}

bool SoundFolder(const std::string& AFolder) {
    // Absolute and bounded, with no NUL from an escape.
    return !AFolder.empty() && AFolder[0] == '/' && AFolder.size() <= MaxPathBytes &&
           AFolder.find('\0') == std::string::npos;
}

bool SoundName(const std::string& AName) {
    // A single path component: no '/', and neither "." nor "..".
    return !AName.empty() && AName.size() <= MaxNameBytes && AName != "." && AName != ".." &&
           AName.find('/') == std::string::npos && AName.find('\0') == std::string::npos;
}

bool SoundPid(long APid) {
    return APid > 0 && APid <= MaxPid;
}

bool HexDigits(std::string_view AText, std::size_t ACount) {
    if (AText.size() != ACount) return false;
    // Lowercase only, so "ABCD…" is no run or id even though it is hex.
    for (const char c : AText)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool SoundRun(std::string_view ARun) {
    return HexDigits(ARun, 16);
}

// A run's owner field, or an older program's process id.
bool ReadOwner(std::string_view AField, std::string& ARun, long& APid) {
    // The run form is tried first: a field of 16 decimal digits is valid hex, so it is taken as a
    // run, not a process id.
    if (SoundRun(AField)) {
        ARun = std::string(AField);
        return true;
    }
    return ReadNumber(AField, APid) && SoundPid(APid);
}

bool SoundOwner(const std::string& ARun, long APid) {
    // Exactly one owner: a run with pid 0, or no run with a pid from 1 to MaxPid.
    return ARun.empty() ? SoundPid(APid) : SoundRun(ARun) && APid == 0;
}

// A boot or machine id: 32 hex digits, "-" for none.
bool ReadId(std::string_view AField, std::string& AId) {
    if (AField == "-") {
        AId.clear();
        return true;
    }
    if (!HexDigits(AField, 32)) return false;
    AId = std::string(AField);
    return true;
}

bool SoundId(const std::string& AId) {
    return AId.empty() || HexDigits(AId, 32);
}

void AppendOwner(std::string& AOut, const std::string& ARun, long APid) {
    AOut += ARun.empty() ? std::to_string(APid) : ARun;
}

std::vector<std::string_view> Fields(std::string_view ALine) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // At most nine fields are taken; any longer line yields nine, a count no entry kind accepts,
    // so the work per line stays bounded.
    while (fields.size() <= 8) {
        const std::size_t space = ALine.find(' ', start);
        // Two spaces in a row give an empty field, which fails every check.
        fields.push_back(ALine.substr(start, space == std::string_view::npos ? space : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return fields;
}

bool ParseLine(std::string_view ALine, TOutputRecordEntries& AEntries) {
    const std::vector<std::string_view> f = Fields(ALine);
    if (f.size() == 4 && f[0] == "run") {
        TRunIdentity run;
        if (!SoundRun(f[1]) || !ReadId(f[2], run.Boot) || !ReadId(f[3], run.Machine)) return false;
        run.Run = std::string(f[1]);
        AEntries.Runs.push_back(std::move(run));
        return true;
    }
    std::string owner;
    long pid = 0;
    std::string folder;
    // Kept, copy and live lines share the owner in field 1 and the folder in field 2; an unknown
    // kind that passes these still fails at the kind check below.
    if (f.size() < 3 || !ReadOwner(f[1], owner, pid) || !ReadText(f[2], folder) || !SoundFolder(folder))
        return false;
    if (f[0] == "live") {
        if (f.size() != 3) return false;
        AEntries.Live.push_back({pid, std::move(folder), std::move(owner)});
        return true;
    }
    const bool copy = f[0] == "copy";
    if ((f[0] != "kept" && !copy) || f.size() != (copy ? 7u : 5u)) return false;
    TKeptOutput kept;
    kept.Pid = pid;
    kept.Run = std::move(owner);
    kept.Folder = std::move(folder);
    if (!ReadText(f[3], kept.Partial) || !SoundName(kept.Partial) || !ReadText(f[4], kept.Final) ||
        !SoundName(kept.Final))
        return false;
    kept.Copying = copy;
    if (copy && (!ReadNumber(f[5], kept.CopyDevice) || !ReadNumber(f[6], kept.CopyInode))) return false;
    AEntries.Kept.push_back(std::move(kept));
    return true;
}

} // namespace

bool ParseOutputRecord(std::string_view AText, TOutputRecordEntries& AEntries, std::string& AError) {
    // Reset first, so the caller gets only what this text holds, even on failure.
    AEntries = {};
    AError.clear();
    if (AText.size() > MaxOutputRecordBytes) {
        AError = "the record is larger than " + std::to_string(MaxOutputRecordBytes) + " bytes";
        // Its first lines are read all the same, up to the last whole one.
        const std::size_t end = AText.rfind('\n', MaxOutputRecordBytes);
        AText = AText.substr(0, end == std::string_view::npos ? 0 : end + 1);
    }
    int bad = 0;
    bool first = true;
    bool headed = false;
    std::size_t start = 0;
    while (start < AText.size()) {
        const std::size_t end = AText.find('\n', start);
        const std::string_view line =
            AText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? AText.size() : end + 1;
        if (first) {
            first = false;
            // A first line that is neither header is not skipped but parsed as an entry, and the
            // missing header is reported below.
            headed = line == Header || line == OldHeader;
            if (headed) continue;
        }
        // Past MaxOutputRecordEntries, lines are counted bad, not stored; an empty line in the
        // middle is also counted bad.
        if (AEntries.Kept.size() + AEntries.Live.size() + AEntries.Runs.size() >= MaxOutputRecordEntries ||
            !ParseLine(line, AEntries))
            ++bad;
    }
    // Empty text has no header yet is no error: the result is true with no entries.
    if (!headed && !AText.empty()) {
        if (!AError.empty()) AError += "; ";
        AError += "the record does not begin with \"" + std::string(Header) + "\"";
    }
    if (bad > 0) {
        if (!AError.empty()) AError += "; ";
        AError += std::to_string(bad) + " line(s) of the record are no entry";
    }
    return AError.empty();
}

std::string OutputRecordText(const TOutputRecordEntries& AEntries) {
    // Always the new header, so a record read with OldHeader is written back in the new form.
    std::string text(Header);
    text += '\n';
    for (const TRunIdentity& run : AEntries.Runs)
        text += "run " + run.Run + ' ' + (run.Boot.empty() ? "-" : run.Boot) + ' ' +
                (run.Machine.empty() ? "-" : run.Machine) + '\n';
    for (const TKeptOutput& kept : AEntries.Kept) {
        text += kept.Copying ? "copy " : "kept ";
        AppendOwner(text, kept.Run, kept.Pid);
        text += ' ';
        AppendText(text, kept.Folder);
        text += ' ';
        AppendText(text, kept.Partial);
        text += ' ';
        AppendText(text, kept.Final);
        if (kept.Copying)
            text += ' ' + std::to_string(kept.CopyDevice) + ' ' + std::to_string(kept.CopyInode);
        text += '\n';
    }
    for (const TLiveFolder& live : AEntries.Live) {
        text += "live ";
        AppendOwner(text, live.Run, live.Pid);
        text += ' ';
        AppendText(text, live.Folder);
        text += '\n';
    }
    return text;
}

bool SoundEntries(const TOutputRecordEntries& AEntries) {
    // Above the limit, a written record would lose its last lines when read back, so it is refused
    // here.
    if (AEntries.Kept.size() + AEntries.Live.size() + AEntries.Runs.size() > MaxOutputRecordEntries)
        return false;
    for (const TRunIdentity& run : AEntries.Runs)
        if (!SoundRun(run.Run) || !SoundId(run.Boot) || !SoundId(run.Machine)) return false;
    for (const TKeptOutput& kept : AEntries.Kept)
        if (!SoundOwner(kept.Run, kept.Pid) || !SoundFolder(kept.Folder) || !SoundName(kept.Partial) ||
            !SoundName(kept.Final))
            return false;
    for (const TLiveFolder& live : AEntries.Live)
        if (!SoundOwner(live.Run, live.Pid) || !SoundFolder(live.Folder)) return false;
    return true;
}
