#include "skin/dialogs/message/MessageWrap.h"

#include "platform/base/Utf8.h"

#include <vector>

namespace {

// The byte length of the longest head of Word, a whole number of
// characters and at least one, that fits; after a "/" where one fits.
size_t FittingHead(std::string_view Word, int MaxWidth, const std::function<int(std::string_view)>& Width) {
    std::vector<size_t> ends; // the byte offset after each character
    for (size_t pos = 0; pos < Word.size();) {
        pos += Utf8SeqLength(Word, pos);
        ends.push_back(pos);
    }
    // Widths grow with the head: the longest that fits, by halving.
    size_t lo = 0, hi = ends.size() - 1;
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (Width(Word.substr(0, ends[mid])) <= MaxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    const size_t head = ends[lo];
    const size_t slash = Word.substr(0, head).find_last_of('/');
    return slash != std::string_view::npos && slash > 0 ? slash + 1 : head;
}

void WrapLine(std::string_view Line, int MaxWidth, const std::function<int(std::string_view)>& Width,
              std::string& Out) {
    std::string line;
    bool started = false; // the line holds at least one word, maybe empty
    auto emit = [&] {
        Out += line;
        Out += '\n';
        line.clear();
        started = false;
    };
    size_t pos = 0;
    for (;;) {
        const size_t space = Line.find(' ', pos);
        std::string_view word = Line.substr(pos, space == std::string_view::npos ? Line.npos : space - pos);
        if (started) {
            const std::string joined = line + ' ' + std::string(word);
            if (Width(joined) <= MaxWidth) {
                line = joined;
            } else {
                emit();
            }
        }
        if (!started) {
            while (!word.empty() && Width(word) > MaxWidth) {
                const size_t head = FittingHead(word, MaxWidth, Width);
                if (head >= word.size()) break; // one character wider than a line
                line.assign(word.substr(0, head));
                emit();
                word.remove_prefix(head);
            }
            if (line.empty()) line.assign(word);
            started = true;
        }
        if (space == std::string_view::npos) break;
        pos = space + 1;
    }
    Out += line;
}

} // namespace

std::string WrapMessageText(std::string_view Text, int MaxWidth,
                            const std::function<int(std::string_view)>& Width) {
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t end = Text.find('\n', pos);
        WrapLine(Text.substr(pos, end == std::string_view::npos ? Text.npos : end - pos), MaxWidth, Width,
                 out);
        if (end == std::string_view::npos) return out;
        out += '\n';
        pos = end + 1;
    }
}
