#pragma once

#include <functional>
#include <string>
#include <string_view>

// Text broken into lines no wider than MaxWidth, as Width measures a line.
// Its own line breaks stay. A line breaks at the last space that fits (the
// space goes); a word longer than a line breaks after its last "/" that
// fits (a path between folders), else after its last character that fits,
// at least one character a line. Nothing of the text is lost.
std::string WrapMessageText(std::string_view Text, int MaxWidth,
                            const std::function<int(std::string_view)>& Width);
