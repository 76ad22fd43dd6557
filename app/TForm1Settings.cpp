// The main window and the settings file on a slow share: what the start's
// read gave late, and what is still being written as the window closes.

#include "app/TForm1.h"
#include "app/TSkinConversionDialogs.h"
#include "app/conversion/FailureText.h"
#include "platform/vcl/TTimer.h"
#include "platform/win/WinApi.h"

#include "platform/sys/MainThread.h"
#include "platform/vcl/TScreen.h"

#include <cstdint>
#include <iostream>
#include <memory>
#include <mutex>

namespace {

// What the close could not write, in the user's words: which file, and why.
std::string SettingsNotSavedAtClose(const TSettings& ASettings, const TSettingsFile::TFlushed& AFlushed) {
    const std::string& file = ASettings.FileName();
    switch (AFlushed.Kind) {
    case TSettingsFile::TFlushed::TKind::Written:
        break;
    case TSettingsFile::TFlushed::TKind::NotAnswering:
        // Held in the kernel: should the share answer later, it may yet be written.
        return "设置文件 " + file + "（无响应），最后更改的设置可能没有保存";
    case TSettingsFile::TFlushed::TKind::LockHeld:
        return "设置文件 " + file + " 正被另一个程序使用，最后更改的设置没有保存";
    case TSettingsFile::TFlushed::TKind::Failed:
        return "最后更改的设置无法保存到 " + file + "：" + ReadableFailure(AFlushed.Error, "无法写入文件");
    }
    return {};
}

// What the close's write came to, as the program's end says it should it
// come while the close still works: the safety net's thread asks, once, and
// stops the write's replace first, so that what it says stays true.
class TCloseWords {
public:
    explicit TCloseWords(std::string AFile) : FFile(std::move(AFile)) {}

    // The close is over; AText is what it said of the write (empty: written).
    void Said(const std::string& AText) {
        std::lock_guard lock(FLock);
        FDone = true;
        FText = AText;
    }
    std::string Words() {
        {
            std::lock_guard lock(FLock);
            if (FDone) return FText;
        }
        // From here on no write replaces the file: one that began to may land.
        const bool replacing = TSettingsFile::StopReplacing();
        if (replacing || TSettingsFile::ReplacesLanded() != FLandedBefore)
            return "设置文件 " + FFile + " 正在写入，最后更改的设置可能没有保存";
        return "设置文件 " + FFile + " 还没有写完，最后更改的设置没有保存";
    }

private:
    const std::string FFile;
    const uint64_t FLandedBefore = TSettingsFile::ReplacesLanded();
    std::mutex FLock;
    bool FDone = false;
    std::string FText;
};

} // namespace

void TForm1::CloseSettings() {
    if (!FSettings->File().Pending()) return;
    // The window goes at once; the change (the last skin chosen) reaches the
    // file meanwhile, each call of its write judged on its own, however late
    // a slow share answers them.
    Hide();
    FlushDisplay();
    // The notices went with the window: what the close cannot write is said here.
    FSettings->SetOnCannotSave(nullptr);
    const auto words = std::make_shared<TCloseWords>(FSettings->FileName());
    if (OnClosingWords) OnClosingWords([words] { return words->Words(); });
    const auto working = [this] {
        if (OnClosingWork) OnClosingWork();
    };
    TSettingsFile& file = FSettings->File();
    TSettingsFile::TFlushed flushed = FSettings->Flush(working);
    while (flushed.Kind == TSettingsFile::TFlushed::TKind::NotAnswering) {
        // A call of the write is held in the kernel, or the file's mount is
        // silent: the write lands once the share answers. Nobody waits for
        // the window any more, so the close waits for that, and no longer;
        // the program's end is held off meanwhile (a signal still ends it
        // within its grace, its last words saying what became of the write).
        do {
            working();
            WaitServingFor([&] { return !file.Writing(); }, TSettingsFile::FlushLookMs);
        } while (file.Writing());
        flushed = FSettings->Flush(working);
    }
    const std::string text = SettingsNotSavedAtClose(*FSettings, flushed);
    words->Said(text);
    if (text.empty()) {
        if (OnClosingWords) OnClosingWords(nullptr);
        return;
    }
    // The system's own words go with it here, never into the box.
    std::cerr << "duvavudezaruvove: " << text << (flushed.Error.empty() ? "" : " (" + flushed.Error + ")")
              << std::endl;
    // In a box of its own, with no window behind it: it waits for the user
    // LoneBoxMs at most, the program's end held off that long, then goes by
    // itself.
    working();
    auto* keep = new TTimer(this);
    keep->SetInterval(1000);
    keep->OnTimer = [this, working, ticks = 0](TObject*) mutable {
        if (++ticks * 1000 < LoneBoxMs) return working();
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (TCustomForm* box = Screen->Forms(i);
                box != this && box->Visible() && box->FormState().Contains(fsModal))
                box->SetModalResult(mrOk);
    };
    FDialogs->ShowTaskFailure(text);
    keep->Free();
    if (OnClosingWords) OnClosingWords(nullptr);
}

void TForm1::StartSettingsRead() {
    // The window came up with the defaults: what the file holds takes over,
    // unless the user chose otherwise meanwhile (the reads give that choice).
    Button3Click(nullptr);
    // The rows not yet converted follow it too; a run keeps its folder.
    FController->SetOutputFolder(FSettings->ReadOutputFolderValue());
    FSettings->ReadOptions();
}
