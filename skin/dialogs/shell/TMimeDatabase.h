#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// File type names from the shared MIME database: "globs2" maps names to
// types, "<type>.xml" holds each type's comment ("AVI video"). Only names are
// used (contents are never read). The files are untrusted: a malformed line
// is skipped, a type that is no plain "media/subtype" is ignored, and a file
// past a fixed size, or what is no regular file at its name (a FIFO, a
// device), is read as none.
class TMimeDatabase {
public:
    TMimeDatabase() = default;
    // Reads dir/mime/globs2 of each data folder; earlier folders win. Whole
    // (when given) turns false when a folder's mount did not answer.
    static TMimeDatabase Load(const std::vector<std::string>& dataDirs, bool* whole = nullptr);
    // XDG_DATA_HOME (else ~/.local/share) and XDG_DATA_DIRS (else
    // /usr/local/share and /usr/share).
    static std::vector<std::string> SystemDataDirs();
    // A database of one globs2 text alone (no comments).
    static TMimeDatabase FromGlobs(std::string_view globs2);

    bool Empty() const { return FExtensions.empty() && FLiterals.empty() && FGlobs.empty(); }
    // The type of a file name, empty when none is known.
    std::string TypeOf(std::string_view name) const;
    // The type's comment in the language ("zh_CN"), or untranslated when the
    // language is empty; empty when the database has none.
    // Read at the first asking (through the door, waited for) unless an
    // asker is set.
    std::string Comment(const std::string& type, const std::string& language = {}) const;

    // Where comments come from instead of a read: the asker gives a type's
    // comment as far as it has it (empty while it is still read) and keeps
    // what it learnt itself; nothing is kept here then.
    using TCommentAsker = std::function<std::string(const std::vector<std::string>& mimeDirs,
                                                    const std::string& type, const std::string& language)>;
    void SetCommentAsker(TCommentAsker asker) { FAsker = std::move(asker); }
    // A comment read from the ".../mime" folders (Comment's own read), for a
    // door job; whole (when given) turns false when a folder's mount did not
    // answer.
    static std::string ReadComment(const std::vector<std::string>& mimeDirs, const std::string& type,
                                   const std::string& language, bool* whole = nullptr);

private:
    struct TGlob {
        int Weight = 0;
        std::string Type;
        std::string Pattern;
        bool CaseSensitive = false;
        int Source = 0; // the globs2 text it came from, by AddGlobs call
    };
    void AddGlobs(std::string_view text);

    int FSources = 0;                                     // AddGlobs calls so far
    std::vector<std::string> FDirs;                       // ".../mime" folders, in priority order
    std::map<std::string, TGlob> FExtensions;             // "*.ext" globs by their folded ext
    std::map<std::string, TGlob> FLiterals;               // whole names
    std::vector<TGlob> FGlobs;                            // the rest
    mutable std::map<std::string, std::string> FComments; // by "type|language"
    TCommentAsker FAsker;
};
