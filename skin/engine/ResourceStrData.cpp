/*
 * Loads the default string table into the component's list on construction and answers lookups by
 * key. TResKey::DefaultText reads the compile-time table directly.
 */
#include "skin/engine/ResourceStrData.h"

TlxResourceStrData::TlxResourceStrData(TComponent* AOwner) : TComponent(AOwner) {
    for (const char* line : kDefaultResLines)
        FResStrs.Add(line);
}

std::string TlxResourceStrData::GetResStr(std::string_view ResName) const {
    int i = FResStrs.IndexOfName(ResName);
    if (i < 0) return {};
    std::string line = FResStrs[i];
    // Only the first "=" splits key from text, so any "=" inside the text is kept.
    return line.substr(line.find('=') + 1);
}

std::string TResKey::DefaultText() const {
    if (!FKey) return {};
    // This searches the built-in table, not any list set later, and returns the first line whose
    // key matches exactly; a null key gives empty text.
    for (std::string_view line : kDefaultResLines)
        if (KeyOf(line) == FKey) return std::string(line.substr(line.find('=') + 1));
    return {};
}
