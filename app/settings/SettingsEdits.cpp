/*
 * Finds, applies and merges per-key changes between two settings contents. EditsBetween first
 * walks after for keys whose value differs or is new, then walks before for keys that after lacks.
 * ApplyEdits writes or deletes each edit in turn, and MergeEdits folds later edits into earlier
 * ones.
 */
#include "app/settings/SettingsEdits.h"

#include "platform/base/SysUtils.h"

#include <algorithm>

namespace {
constexpr const char* Absent = "\n"; // no value read from a file holds a line break
} // namespace

std::vector<TSettingsEdit> EditsBetween(const TMemIniFile& before, const TMemIniFile& after) {
    std::vector<TSettingsEdit> edits;
    TStringList sections, keys;
    after.ReadSections(sections);
    for (int s = 0; s < sections.Count(); ++s) {
        after.ReadSection(sections[s], keys);
        for (int k = 0; k < keys.Count(); ++k) {
            // Absent as the default tells a missing key from an empty one: a key found only in
            // after reads "\n" from before and so counts as edited.
            std::string value = after.ReadString(sections[s], keys[k], Absent);
            if (before.ReadString(sections[s], keys[k], Absent) != value)
                edits.push_back({sections[s], keys[k], std::move(value)});
        }
    }
    before.ReadSections(sections);
    for (int s = 0; s < sections.Count(); ++s) {
        before.ReadSection(sections[s], keys);
        for (int k = 0; k < keys.Count(); ++k)
            if (!after.ValueExists(sections[s], keys[k]))
                edits.push_back({sections[s], keys[k], std::nullopt});
    }
    return edits;
}

void ApplyEdits(TMemIniFile& ini, const std::vector<TSettingsEdit>& edits) {
    for (const TSettingsEdit& e : edits) {
        if (e.Value)
            ini.WriteString(e.Section, e.Key, *e.Value);
        else
            ini.DeleteKey(e.Section, e.Key);
    }
}

void MergeEdits(std::vector<TSettingsEdit>& into, const std::vector<TSettingsEdit>& later) {
    for (const TSettingsEdit& e : later) {
        auto same = std::find_if(into.begin(), into.end(), [&](const TSettingsEdit& o) {
            // Names match trimmed and without regard to case, so " Video" and "video" meet in one
            // edit that keeps the earlier spelling.
            return SameText(Trim(o.Section), Trim(e.Section)) && SameText(Trim(o.Key), Trim(e.Key));
        });
        if (same != into.end())
            same->Value = e.Value;
        else
            into.push_back(e);
    }
}
