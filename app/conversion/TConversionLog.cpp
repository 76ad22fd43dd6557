/*
 * Keeps the log box's lines in a deque bounded by its capacity: Push drops the oldest line once
 * full, Add splits text at line feeds into such lines, and the other adders frame or format the
 * text before passing it to Add.
 */
#include "app/conversion/TConversionLog.h"

// A capacity of zero becomes one, so a pushed line is never dropped at once.
TConversionLog::TConversionLog(std::size_t ACapacity) : FCapacity(ACapacity == 0 ? 1 : ACapacity) {}

void TConversionLog::Push(std::string ALine) {
    if (FLines.size() == FCapacity) FLines.pop_front();
    FLines.push_back(std::move(ALine));
}

void TConversionLog::Add(std::string_view AText) {
    std::size_t start = 0;
    while (true) {
        // For "a\r\nb\n" this pushes "a", "b" and a last empty line.
        const std::size_t end = AText.find('\n', start);
        std::string_view line =
            AText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Push(std::string(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void TConversionLog::AddBetweenEmptyLines(std::string_view AText) {
    Push("");
    Add(AText);
    Push("");
}

void TConversionLog::AddLogEvent(int AThreadID, TLogLevel ALogLevel, std::string_view AMessage) {
    // The libraries end their messages with a line break of their own.
    while (!AMessage.empty() && (AMessage.back() == '\n' || AMessage.back() == '\r'))
        AMessage.remove_suffix(1);
    Add(LogLineText(AThreadID, ALogLevel, AMessage));
}

std::string LogLineText(int AThreadID, TLogLevel ALogLevel, std::string_view AMessage) {
    // For example, thread 3, level ordinal 2 and "x" give "#3.2: x".
    return "#" + std::to_string(AThreadID) + "." + std::to_string(static_cast<int>(ALogLevel)) + ": " +
           std::string(AMessage);
}
