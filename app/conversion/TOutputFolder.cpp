#include "app/conversion/TOutputFolder.h"

#include "app/catalogue/OutputFileName.h"
#include "platform/sys/TFileDoor.h"

std::size_t TOutputFolder::NameLimit() const {
    if (!FNameLimit)
        FNameLimit =
            TFileDoor::Instance().Run<std::size_t>(FPath, [folder = FPath] { return FileNameLimit(folder); });
    return FNameLimit.value_or(255);
}

std::string TOutputFolder::PathOf(const std::string& AName) const {
    if (FPath.empty()) return AName;
    return FPath.back() == '/' ? FPath + AName : FPath + "/" + AName;
}

bool TOutputFolder::MayReplace(const TOwnOutputName& AOwn, const std::string& AName) const {
    return !FRenameExisting && AName == FitFileName(AOwn.Stem, AOwn.Extension, NameLimit());
}
