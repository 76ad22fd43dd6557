#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// Handlers told of one kind of change, each under the id it was added with.
// A handler may add or remove handlers, itself included, while it is told:
// one removed meanwhile is not told. One thread only.
template <class... TArgs> class TListenerSet {
public:
    using TId = uint64_t;
    using THandler = std::function<void(TArgs...)>;

    TId Add(THandler Handler) {
        const TId id = FNextId++;
        FHandlers.emplace(id, std::move(Handler));
        return id;
    }
    // False for an id not (or no longer) here.
    bool Remove(TId Id) { return FHandlers.erase(Id) > 0; }
    bool Empty() const { return FHandlers.empty(); }

    void Tell(TArgs... Args) {
        std::vector<TId> ids;
        for (const auto& [id, handler] : FHandlers)
            ids.push_back(id);
        for (TId id : ids) {
            auto it = FHandlers.find(id);
            if (it == FHandlers.end()) continue;
            THandler handler = it->second; // the handler may remove itself
            handler(Args...);
        }
    }

private:
    std::map<TId, THandler> FHandlers;
    TId FNextId = 1;
};
