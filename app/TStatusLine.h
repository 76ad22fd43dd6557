#pragma once

#include <string>
#include <string_view>

// The main window's status line: the message the window said last (the end
// of a run, a preview that failed, a skin that did not load) and, over it
// while the mouse is on a control that has one, that control's hint. A hint
// going gives the message back; a new message shows at once, over a hint too.
class TStatusLine {
public:
    void Say(std::string AMessage);
    // An empty hint is none: the message shows.
    void ShowHint(std::string_view AHint);
    // Any hint goes; with AHint only that hint, where another shows already.
    void HideHint(std::string_view AHint = {});

    const std::string& Message() const { return FMessage; }
    // What the status bar shows.
    const std::string& Text() const { return FHint.empty() ? FMessage : FHint; }

private:
    std::string FMessage;
    std::string FHint;
};
