/*
 * Keeps an ini file as ordered sections of entries, indexed by lower-cased name; SetText parses it
 * and Text rebuilds it. Every reader trims its section and key and looks them up through
 * FindSection and FindKey. Every writer changes the vectors and keeps the indexes in step, through
 * AddEntry, AddSection or a full reindex after an erase. It then calls Modified, which TIniFile
 * turns into UpdateFile, writing the whole text atomically.
 */
#include "platform/base/IniFile.h"

#include "platform/base/Exception.h"
#include "platform/base/FileStream.h"
#include "platform/base/SysUtils.h"

#include <charconv>
#include <cstdio>

TCustomIniFile::TCustomIniFile(std::string fileName) : FFileName(std::move(fileName)) {
    if (!FFileName.empty() && FileExists(FFileName)) {
        // Any Exception from reading, such as a file that cannot be opened, leaves the object
        // empty rather than failing construction.
        try {
            SetText(ReadFileToString(FFileName));
        } catch (const Exception&) {
            // An unreadable file reads as empty, like a missing one.
        }
    }
}

void TCustomIniFile::Section::AddEntry(Entry entry) {
    // try_emplace keeps the index of the first entry of a key, so of duplicates the first is the
    // one read and written. Comments get no index.
    if (!entry.Comment) KeyIndex.try_emplace(LowerCase(entry.Key), Entries.size());
    Entries.push_back(std::move(entry));
}

void TCustomIniFile::Section::Reindex() {
    // An erase shifts the later entries, so the whole index is rebuilt from their positions.
    KeyIndex.clear();
    for (size_t i = 0; i < Entries.size(); ++i)
        if (!Entries[i].Comment) KeyIndex.try_emplace(LowerCase(Entries[i].Key), i);
}

TCustomIniFile::Section* TCustomIniFile::FindSection(std::string_view name) {
    auto it = FSectionIndex.find(LowerCase(name));
    return it == FSectionIndex.end() ? nullptr : &FSections[it->second];
}

const TCustomIniFile::Section* TCustomIniFile::FindSection(std::string_view name) const {
    // The const lookup reuses the non-const one, which changes nothing.
    return const_cast<TCustomIniFile*>(this)->FindSection(name);
}

TCustomIniFile::Section& TCustomIniFile::AddSection(std::string name) {
    // emplace keeps an existing index for the same name, so callers look the section up first; a
    // second section of that name would get no index.
    FSectionIndex.emplace(LowerCase(name), FSections.size());
    FSections.push_back({std::move(name), {}, {}});
    return FSections.back();
}

void TCustomIniFile::ReindexSections() {
    FSectionIndex.clear();
    for (size_t i = 0; i < FSections.size(); ++i)
        FSectionIndex.try_emplace(LowerCase(FSections[i].Name), i);
}

const TCustomIniFile::Entry* TCustomIniFile::FindKey(const Section& s, std::string_view key) {
    auto it = s.KeyIndex.find(LowerCase(key));
    return it == s.KeyIndex.end() ? nullptr : &s.Entries[it->second];
}

std::string TCustomIniFile::ReadString(std::string_view section, std::string_view key,
                                       const std::string& def) const {
    const Section* s = FindSection(Trim(section));
    if (!s) return def;
    const Entry* e = FindKey(*s, Trim(key));
    return e ? e->Value : def;
}

int TCustomIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    // A missing key reads as "", which StrToIntDef turns into def.
    return StrToIntDef(ReadString(section, key, ""), def);
}

bool TCustomIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // def becomes 1 or 0, so an absent or non-integer value returns it unchanged.
    return StrToIntDef(ReadString(section, key, ""), def ? 1 : 0) != 0;
}

double TCustomIniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
    std::string s = ReadString(section, key, "");
    double v = 0;
    // from_chars ignores the locale, so the decimal point is always '.', and the whole string must
    // be consumed: "1.5x" or an empty value gives def.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc() && p == s.data() + s.size() && !s.empty()) ? v : def;
}

void TCustomIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // The value is trimmed too, so surrounding blanks are never stored.
    std::string sec = Trim(section), k = Trim(key), v = Trim(value);
    Section* s = FindSection(sec);
    if (!s) s = &AddSection(sec);
    // FindKey is const only to serve the const readers; the entry belongs to this object.
    Entry* e = const_cast<Entry*>(FindKey(*s, k));
    if (e)
        e->Value = v;
    else
        s->AddEntry({k, v, false});
    // Called even when the value did not change, so a TIniFile rewrites its file on every write.
    Modified();
}

void TCustomIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TCustomIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool TCustomIniFile::SectionExists(std::string_view section) const {
    const Section* s = FindSection(Trim(section));
    if (!s) return false;
    // A section holding only comments counts as absent.
    for (const Entry& e : s->Entries)
        if (!e.Comment) return true;
    return false;
}

bool TCustomIniFile::ValueExists(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(Trim(section));
    return s && FindKey(*s, Trim(key));
}

void TCustomIniFile::EraseSection(std::string_view section) {
    std::string sec = Trim(section);
    const size_t before = FSections.size();
    // Every section of that name goes, compared ignoring case; nothing is reported as modified
    // when none matched.
    std::erase_if(FSections, [&](const Section& s) { return SameText(s.Name, sec); });
    if (FSections.size() == before) return;
    // Positions of later sections shift, so the name index is rebuilt.
    ReindexSections();
    Modified();
}

void TCustomIniFile::DeleteKey(std::string_view section, std::string_view key) {
    Section* s = FindSection(Trim(section));
    if (!s) return;
    std::string k = Trim(key);
    for (auto it = s->Entries.begin(); it != s->Entries.end(); ++it) {
        // Only the first entry of that key is removed, so a later duplicate becomes the one read.
        if (!it->Comment && SameText(it->Key, k)) {
            s->Entries.erase(it);
            s->Reindex();
            Modified();
            return;
        }
    }
}

void TCustomIniFile::ReadSections(TStrings& strings) const {
    strings.BeginUpdate();
    strings.Clear();
    // Sections that hold only comments are listed too.
    for (const Section& s : FSections)
        strings.Add(s.Name);
    strings.EndUpdate();
}

void TCustomIniFile::ReadSection(std::string_view section, TStrings& strings) const {
    strings.BeginUpdate();
    strings.Clear();
    if (const Section* s = FindSection(Trim(section)))
        for (const Entry& e : s->Entries)
            if (!e.Comment) strings.Add(e.Key);
    strings.EndUpdate();
}

void TCustomIniFile::ReadSectionValues(std::string_view section, TStrings& strings) const {
    strings.BeginUpdate();
    strings.Clear();
    if (const Section* s = FindSection(Trim(section)))
        for (const Entry& e : s->Entries)
            if (!e.Comment) strings.Add(e.Key + "=" + e.Value);
    strings.EndUpdate();
}

std::string TCustomIniFile::Text() const {
    std::string out;
    for (size_t i = 0; i < FSections.size(); ++i) {
        // Sections are separated by a blank line. Comments are written back as stored, ';'
        // included.
        if (i) out += "\r\n";
        out += "[" + FSections[i].Name + "]\r\n";
        for (const Entry& e : FSections[i].Entries)
            out += (e.Comment ? e.Value : e.Key + "=" + e.Value) + "\r\n";
    }
    return out;
}

void TCustomIniFile::SetStrings(const TStrings& strings) {
    SetText(strings.Text());
}

void TCustomIniFile::Clear() {
    FSections.clear();
    FSectionIndex.clear();
}

void TCustomIniFile::SetText(std::string_view text) {
    Clear();
    // A UTF-8 byte-order mark is dropped before the lines are split.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    TStringList lines;
    lines.SetText(text);
    Section* current = nullptr;
    for (int i = 0; i < lines.Count(); ++i) {
        std::string line = Trim(lines[i]);
        if (line.empty()) continue;
        if (line[0] == ';') {
            // Comments before the first section have no section to join and are dropped.
            if (current) current->AddEntry({"", line, true});
            continue;
        }
        if (line[0] == '[') {
            size_t close = line.find(']');
            // A header without ']' takes the rest of the line as its name, so "[Main" names Main.
            // Text after ']' is ignored.
            std::string name = Trim(
                std::string_view(line).substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // A repeated section continues the first one of that name.
            current = FindSection(name);
            if (!current) current = &AddSection(std::move(name));
            continue;
        }
        size_t eq = line.find('=');
        // Lines without '=', and keys before any section, are skipped.
        if (!current || eq == std::string::npos) continue;
        current->AddEntry(
            {Trim(std::string_view(line).substr(0, eq)), Trim(std::string_view(line).substr(eq + 1)), false});
    }
}

void TCustomIniFile::UpdateFile() {
    // An object without a file name lives only in memory.
    if (FFileName.empty()) return;
    WriteFileAtomic(FFileName, Text());
}
