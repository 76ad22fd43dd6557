#pragma once

#include "platform/base/IniFile.h"

#include <optional>
#include <string>
#include <vector>

// One change of a settings file's content, by key: a value written, or the
// key removed. A change is kept as its edits so that it can be written onto
// the file as it is when the write runs, another writer's keys kept.
struct TSettingsEdit {
    std::string Section;
    std::string Key;
    std::optional<std::string> Value; // none: the key is removed

    bool operator==(const TSettingsEdit&) const = default;
};

// The edits that make before into after, in after's order (so that keys new
// to the file come in the order the change wrote them).
std::vector<TSettingsEdit> EditsBetween(const TMemIniFile& before, const TMemIniFile& after);

// Edits in the order they were made.
void ApplyEdits(TMemIniFile& ini, const std::vector<TSettingsEdit>& edits);

// Adds later edits to earlier ones: a key edited again keeps its place with
// its latest value, so what waits to be written never grows past the keys.
void MergeEdits(std::vector<TSettingsEdit>& into, const std::vector<TSettingsEdit>& later);
