#pragma once
// Names a single-line edit cannot show as they are: line breaks (a run
// inside shows as one space, those at either end not at all) and bytes that
// are not UTF-8 (each shows as U+FFFD), beside a plain name. A rename left as
// it was must keep each; "x" typed at the end of the edit keeps every byte
// the user did not touch.

#include <string>
#include <vector>

struct TUnshownName {
    std::string Name;
    std::string Shown; // what the edit shows
    std::string WithX; // after End and "x"
};

inline const std::vector<TUnshownName>& UnshownNames() {
    static const std::vector<TUnshownName> names = {
        {"new\nline.avi", "new line.avi", "new\nline.avix"},
        {"cr\rmid.avi", "cr mid.avi", "cr\rmid.avix"},
        {"trail\n", "trail", "trailx\n"},
        {"\nlead.avi", "lead.avi", "\nlead.avix"},
        {"x\xE9t\xE9.avi", "x\uFFFDt\uFFFD.avi", "x\xE9t\xE9.avix"},
        {"plain.avi", "plain.avi", "plain.avix"},
    };
    return names;
}
