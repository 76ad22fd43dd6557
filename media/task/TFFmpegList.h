#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "media/task/TFFmpeg.h"

// The task list; owns its tasks, shared only with the workers of tasks a
// stop let go (see TCustomZorvexion::Stop). Index errors raise EListError.
class TFFmpegList {
public:
    int Add(std::unique_ptr<TFFmpeg> ATask);
    void Clear() { FItems.clear(); }
    void Delete(int AIndex);
    std::shared_ptr<TFFmpeg> Extract(int AIndex);
    std::shared_ptr<TFFmpeg> Shared(int AIndex) const;
    void Exchange(int AIndex1, int AIndex2);
    TFFmpeg& Item(int AIndex) const;
    int IndexOf(const TFFmpeg* ATask) const;
    int Count() const { return static_cast<int>(FItems.size()); }

    // Hands the tasks over (to be freed outside a lock).
    std::vector<std::shared_ptr<TFFmpeg>> TakeAll() { return std::exchange(FItems, {}); }

    void SetPreviewHooks(bool APreview, bool ABitmap);

private:
    void CheckIndex(int AIndex) const;
    std::vector<std::shared_ptr<TFFmpeg>> FItems;
};
