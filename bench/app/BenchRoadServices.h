#pragma once

#include "app/conversion/IConversionDialogs.h"
#include "app/conversion/TConversionController.h"
#include "app/conversion/TZorvexionConverter.h"
#include "media/TFFmpegLoader.h"
#include "media/task/TZorvexion.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What the conversion road asks of the user and the desktop, answered for a
// benchmark: the folder dialog chooses Folder, every other dialog is
// cancelled, and a task failure ends the benchmark.
struct TBenchDialogs : IConversionDialogs {
    explicit TBenchDialogs(std::string AFolder) : Folder(std::move(AFolder)) {}
    std::string Folder;
    std::optional<std::string> OpenFile() override { return std::nullopt; }
    std::optional<std::vector<std::string>> OpenFiles() override { return std::nullopt; }
    std::optional<std::string> SelectDirectory(const std::string&) override { return Folder; }
    std::optional<std::string> SelectOutputDirectory(const std::string&) override { return std::nullopt; }
    void SetOpenFilter(const std::string&, int) override {}
    void ShowInformation(const std::string&) override {}
    void ShowTaskFailure(const std::string& AText) override { throw std::runtime_error(AText); }
};

struct TNoDesktop : IDesktopServices {
    bool OpenFolder(const std::string&) override { return true; }
    bool OpenDocument(const std::string&) override { return true; }
    bool PowerOff() override { return true; }
};

// The conversion road as the program builds it, over the real converter and
// prober, its dialogs answered by TBenchDialogs.
struct TBenchRoad {
    explicit TBenchRoad(std::string AFolder) : Dialogs(std::move(AFolder)) {
        Controller.SetLibraryFolder(FFLoader.LibraryPath());
    }
    TZorvexion Zorvex;
    TZorvexionConverter Converter{Zorvex};
    TZorvexionProber Prober;
    TBenchDialogs Dialogs;
    TNoDesktop Desktop;
    TConversionController Controller{Converter, Prober, Dialogs, Desktop};
};
