/*
 * Provides default desktop services. Clipboard text is kept only in memory, a single 1024 by 768
 * monitor is reported, tray icons are refused, and shell opening and power-off go to the Shell
 * functions. DesktopServices returns the object set through SetDesktopServices, or the
 * process-wide default when none is set. Tray host watches are kept as token and handler pairs,
 * and TrayHostStarted runs them.
 */
#include "platform/sys/TDesktopServices.h"

#include "platform/sys/Shell.h"

#include <algorithm>

namespace {

TDesktopServices& DefaultServices() {
    // Built on first use and kept for the whole process.
    static TDesktopServices services;
    return services;
}

// Null selects the default object.
TDesktopServices* gServices = nullptr;

} // namespace

std::string TDesktopServices::ClipboardText() {
    return FClipboard;
}

void TDesktopServices::SetClipboardText(const std::string& Text) {
    FClipboard = Text;
}

bool TDesktopServices::ShellOpen(const std::string& Target) {
    return ::ShellOpen(Target);
}

bool TDesktopServices::PowerOff() {
    return ::PowerOff();
}

std::vector<TDesktopMonitor> TDesktopServices::Monitors() {
    TRect r{0, 0, 1024, 768};
    // Both rectangles are the same 1024 by 768 area at the origin.
    return {{r, r, true}};
}

std::unique_ptr<TTrayIcon> TDesktopServices::AddTrayIcon(const TTrayImage&, const std::string&,
                                                         std::string& Error) {
    Error = NoTrayMessage;
    return nullptr;
}

uint64_t TDesktopServices::AddTrayHostWatch(std::function<void()> Handler) {
    // Tokens only grow, so a removed token is never handed out again.
    uint64_t token = FNextTrayWatch++;
    FTrayWatches.emplace_back(token, std::move(Handler));
    return token;
}

void TDesktopServices::RemoveTrayHostWatch(uint64_t Token) {
    // An unknown token removes nothing.
    std::erase_if(FTrayWatches, [Token](const auto& W) { return W.first == Token; });
}

void TDesktopServices::TrayHostStarted() {
    // A copy: a handler may add or remove watches.
    auto watches = FTrayWatches;
    for (auto& watch : watches) {
        const uint64_t token = watch.first;
        // A watch removed by an earlier handler in this pass is skipped; one added during the pass
        // waits for the next call.
        if (std::any_of(FTrayWatches.begin(), FTrayWatches.end(),
                        [token](const auto& W) { return W.first == token; }))
            watch.second();
    }
}

TDesktopServices& DesktopServices() {
    return gServices ? *gServices : DefaultServices();
}

// Returns the previous object; passing null restores the default. Nothing is deleted here.
TDesktopServices* SetDesktopServices(TDesktopServices* Services) {
    TDesktopServices* old = gServices;
    gServices = Services;
    return old;
}
