// The main window and the settings file on a slow share: what the start's
// read gave late, and what is still being written as the window closes.

#include "app/TForm1.h"
#include "app/TSkinConversionDialogs.h"
#include "app/conversion/FailureText.h"
#include "platform/vcl/TTimer.h"
#include "platform/win/WinApi.h"

#include <iostream>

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
        return "最后更改的设置无法保存到 " + file + "：" + ReadableFailure(AFlushed.Error);
    }
    return {};
}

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
    const auto working = [this] {
        if (OnClosingWork) OnClosingWork();
    };
    const std::string text = SettingsNotSavedAtClose(*FSettings, FSettings->Flush(working));
    if (text.empty()) return;
    std::cerr << "duvavudezaruvove: " << text << std::endl;
    // In a box of its own; the close waits for the user meanwhile.
    working();
    auto* keep = new TTimer(this);
    keep->SetInterval(1000);
    keep->OnTimer = [working](TObject*) { working(); };
    FDialogs->ShowTaskFailure(text);
    keep->Free();
}

void TForm1::StartSettingsRead() {
    // The window came up with the defaults: what the file holds takes over,
    // unless the user chose otherwise meanwhile (the reads give that choice).
    Button3Click(nullptr);
    // The rows not yet converted follow it too; a run keeps its folder.
    FController->SetOutputFolder(FSettings->ReadOutputFolderValue());
    FSettings->ReadOptions();
}
