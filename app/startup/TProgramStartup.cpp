#include "app/startup/TProgramStartup.h"

#include "app/ProgramSkin.h"
#include "app/TForm1.h"
#include "app/conversion/FailureText.h"
#include "app/settings/ProgramSettings.h"
#include "app/startup/TForm2.h"
#include "app/startup/TForm5.h"
#include "app/startup/TForm6.h"
#include "app/startup/TForm7.h"
#include "app/startup/TQuitSignals.h"
#include "platform/sys/FreeMemory.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TTimer.h"
#include "skin/dialogs/message/TlxSkinMessage.h"

#include <iostream>

TProgramStartup::TProgramStartup() : FPreviousSettings(InstalledProgramSettings()) {
    // Before the first conversion: what a run's conversions free goes back
    // to the system as it is freed, not at the run's end.
    MapLargeBlocksApart();
}

TProgramStartup::~TProgramStartup() {
    if (FSplash) FSplash->Free();
    SetProgramSettings(FPreviousSettings);
}

template <class T> void TProgramStartup::Create(T*& Form) {
    Application->CreateForm(Form);
    if (OnFormCreated) OnFormCreated(Form);
}

bool TProgramStartup::CreateForms() {
    Application->Initialize();
    Application->SetTitle("DuvavudeZaruvove");
    Application->SetHelpFile("help.chm");
    const int before = Application->ComponentCount();
    try {
        ShowSplash();
        Create(Form1);
        SetProgramSettings(&Form1->Settings());
        Create(Form2);
        Create(Form5);
        Create(Form6);
        Form1->SetSecondaryForms(Form2, Form5);
        // The main window took its stored skin when it was made; the forms
        // made after it follow the same skin.
        if (Form1->lxSkinData1) ApplyProgramSkin(Form1->lxSkinData1);
        return true;
    } catch (const std::exception& e) {
        SetProgramSettings(FPreviousSettings);
        FreeFormsFrom(before);
        ReportFailure(e.what());
        return false;
    }
}

void TProgramStartup::ShowSplash() {
    // Not through CreateForm: the first form made that way becomes the main form.
    FSplash = TCustomForm::Create<TForm7>(Application);
    if (OnFormCreated) OnFormCreated(FSplash);
    FSplash->Show();
    FSplash->Repaint();
    auto* timer = new TTimer(FSplash);
    timer->SetInterval(SplashMs);
    timer->OnTimer = [this](TObject*) { HideSplash(); };
}

void TProgramStartup::HideSplash() {
    if (!FSplash) return;
    TForm7* splash = FSplash;
    FSplash = nullptr;
    splash->Hide();
    // Freed once the timer's message has returned.
    splash->Release();
}

void TProgramStartup::WaitForSplash() {
    while (FSplash && !Application->Terminated())
        Application->HandleMessage();
}

void TProgramStartup::FreeFormsFrom(int AFirst) {
    // Every form made since, newest first: a form whose OnCreate failed is
    // owned by the application without any reference to it here.
    for (int i = Application->ComponentCount() - 1; i >= AFirst; --i)
        if (auto* form = dynamic_cast<TCustomForm*>(Application->Components(i))) form->Free();
    Form1 = nullptr;
    Form2 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    FSplash = nullptr;
}

void TProgramStartup::ReportFailure(const std::string& Message) {
    // The exception's English goes to the error stream; the box says it in the user's words.
    std::cerr << "DuvavudeZaruvove cannot start: " << Message << std::endl;
    const std::string text = "程序无法启动：" + ReadableFailure(Message, "程序的文件缺失或已损坏");
    if (OnFailure) {
        OnFailure(text);
        return;
    }
    auto* box = new TlxSkinMessage(Application);
    try {
        box->MessageDlg2(text, "DuvavudeZaruvove", mtError, TMsgDlgButtons{mbOK}, 0);
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
    }
    box->Free();
}

int TProgramStartup::Run() {
    // A signal closes the main window as its close box does; before the
    // window exists it ends the start.
    TQuitSignals::Watch([this] {
        if (Form1)
            Form1->Close();
        else
            Application->Terminate();
    });
    if (!CreateForms()) return 1;
    // Closing ends the program as a signal does: whatever a thread still
    // waits on, within the safety net's grace.
    Form1->OnClosing = [] { TQuitSignals::Arm(); };
    // Not while the close still works: a settings write whose every call
    // answers, however late, or that waits for its share to answer again,
    // and for its bound the box that says what could not be written.
    Form1->OnClosingWork = [] { TQuitSignals::Postpone(); };
    // Should the program be ended meanwhile, its last words say what became
    // of the close's settings write.
    Form1->OnClosingWords = [](std::function<std::string()> AWords) {
        TQuitSignals::SetLastWords(std::move(AWords));
    };
    WaitForSplash();
    Application->Run();
    return 0;
}
