#pragma once

#include "skin/dialogs/shell/ShellTypes.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class TShellNamespace;

// A folder's items as listed, in the file system's order (sort them with
// SortShellItems). A folder that cannot be read gives no items and keeps the
// system's error text and its errno value: ETIMEDOUT when it does not
// answer (the door gave it up), ELOOP for a loop of links or a chain of
// more than 40, ENOENT when it is gone.
struct TShellListing {
    std::vector<TShellItem> Items;
    std::string Error;
    int ErrorCode = 0;
};

// otFolders takes folders (links to folders too), otNonFolders everything
// else (files, and FIFOs, sockets, devices and broken links, which are shown
// but never opened), otHidden adds names starting with ".". Places and the
// computer list their children.
TShellListing ListFolder(const TShellNamespace& space, const TShellItem& folder, TShellObjectTypes types);
TShellListing ListDirectory(const std::string& path, TShellObjectTypes types);

// A batch of a listing's items as they are read.
using TShellBatch = std::function<void(std::vector<TShellItem>&& Items)>;
constexpr size_t ShellBatchSize = 1000;
// How long found items wait for their batch to fill before they go anyway.
constexpr int ShellBatchMs = 100;
// The listing of a folder made here, in a door job (TFileDoor::Start, Run)
// or on a worker: each entry's look is a call of its own (TFileDoor::Progress),
// so a folder of any size lists while its disk answers, and the listing ends
// early, as not answering (ETIMEDOUT), once the door gave the job up. With
// OnBatch, the items go to it in batches of ShellBatchSize as they are read
// (the last one smaller), and the listing returned keeps none; a view
// streams them to the window by queueing each batch (QueueInMainThread).
// The folder's own entries go first (then a batch of none says they have
// all gone): a link whose way leads onto another mount (by its text, or
// through further links, which are read on this mount only) comes once its
// look does
// (a link onto a mount that does not answer listed unread), so a slow or
// dead share holds only its links' rows. A far link's LeadsTo is where its
// target lies.
// With Wanted, asked between entries, a listing nobody wants any more (the
// view went elsewhere) ends there, as ECANCELED.
TShellListing ListDirectoryHere(const std::string& path, TShellObjectTypes types,
                                const TShellBatch& OnBatch = nullptr,
                                const std::function<bool()>& Wanted = nullptr);

// Takes a batch of a listing's items (it may move them away; none: the
// folder's own have all come, its links onto other mounts still looked
// at); false: the rest of the listing is not wanted.
using TShellBatchSink = std::function<bool(std::vector<TShellItem>& Items)>;
// ListDirectoryHere with a sink that may stop wanting the rest, handed
// batchSize items at most at a time: what it returns keeps no items, the
// sink had them all.
TShellListing ListDirectoryInBatches(const std::string& path, TShellObjectTypes types,
                                     const TShellBatchSink& sink, size_t batchSize = ShellBatchSize);
