/*
 * Loads, shares and drops profile roots through one map keyed by user and key. A load asks the
 * client for the stored text, builds a root from it, attaches the root to the storage and only
 * then holds and answers it. Dropping runs the other way: the root is detached first and then
 * leaves the map, because the game may still own a pointer that keeps it alive.
 */
#include "settings/profiles/ProfileRoots.h"

#include <map>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/json/JsonSerializer.h"
#include "platform/liveops/LiveOpsClient.h"

namespace Balancy {

using platform::liveops::LiveOpsClient;
using ZUDiru::Debugging::Debugger;

namespace {

using RootKey = std::pair<std::string, std::string>;

std::map<RootKey, std::shared_ptr<Data::ParentBaseData>>& HeldRoots() {
    // The client is made first, so it outlives the roots attached to its storage.
    LiveOpsClient::Instance();
    static std::map<RootKey, std::shared_ptr<Data::ParentBaseData>> roots;
    return roots;
}

// A fresh root from the stored text. A text that does not read is kept aside
// first, so starting afresh never destroys what the player had.
std::shared_ptr<Data::ParentBaseData> ReadRoot(const std::string& userId, const std::string& key,
                                               const ProfileRoots::Factory& factory,
                                               const std::optional<std::string>& text) {
    std::shared_ptr<Data::ParentBaseData> root = factory ? factory() : nullptr;
    // Without a root the text is not even read, so no backup is written and Load answers "NoRoot".
    if (!root) return nullptr;
    if (text) {
        bool parsed = false;
        const ZUDiru::Utils::JsonValue json = ZUDiru::Utils::JsonSerializer::JsonDecode(*text, parsed);
        // Text that parses but is no table, such as a JSON list, takes the backup path too.
        if (const ZUDiru::Utils::JsonTable* table = parsed ? json.AsTable() : nullptr) {
            root->FromJson(*table);
        } else {
            const std::string backup = key + ProfileRoots::UNREADABLE_SUFFIX;
            LiveOpsClient::Instance().Profiles().Write(userId, backup, *text);
            Debugger::Warning("Profile root " + key + " could not be read; kept as " + backup +
                                  " and started afresh",
                              SharedSystems::PLAYER);
        }
    }
    // Needed again after FromJson, which fills lists with new records that are not yet linked to
    // their owner.
    root->InitParams();
    return root;
}

}  // namespace

void ProfileRoots::Load(const std::string& userId, const std::string& key, Factory factory, Loaded done) {
    LiveOpsClient::Instance().LoadProfileRoot(
        userId, key,
        [userId, key, factory = std::move(factory), done = std::move(done)](LiveOpsClient::ProfileLoadResult result) {
            auto answer = [&done](std::shared_ptr<Data::ParentBaseData> root, const Failure* failure) {
                if (done) done(std::move(root), failure);
            };
            // An earlier load of the same root may have answered meanwhile.
            if (auto held = Held(userId, key)) {
                // Checked before the result, so a held root is answered even when this load
                // failed. Of two overlapping loads, the first builds the root and the second gets
                // the same object without calling its factory.
                answer(std::move(held), nullptr);
                return;
            }
            if (!result.success) {
                // Lives only for the duration of the callback; a receiver that needs it later must
                // copy it.
                const Failure failure{result.errorCode, result.errorMessage};
                answer(nullptr, &failure);
                return;
            }
            std::shared_ptr<Data::ParentBaseData> root = ReadRoot(userId, key, factory, result.text);
            if (!root) {
                const Failure failure{"NoRoot", "no root type for " + key};
                answer(nullptr, &failure);
                return;
            }
            root->Attach(LiveOpsClient::Instance().Profiles(), userId, key);
            HeldRoots()[{userId, key}] = root;
            answer(std::move(root), nullptr);
        });
}

void ProfileRoots::Clear(const std::string& userId, const std::string& key, std::function<void(bool)> done) {
    auto found = HeldRoots().find({userId, key});
    if (found != HeldRoots().end()) {
        // Erasing alone would not detach a root that the game still points to.
        if (found->second) found->second->Detach();
        HeldRoots().erase(found);
    }
    LiveOpsClient::Instance().ClearProfileRoot(userId, key, std::move(done));
}

std::shared_ptr<Data::ParentBaseData> ProfileRoots::Held(const std::string& userId, const std::string& key) {
    auto found = HeldRoots().find({userId, key});
    return found == HeldRoots().end() ? nullptr : found->second;
}

void ProfileRoots::DropUser(const std::string& userId) {
    for (auto it = HeldRoots().begin(); it != HeldRoots().end();) {
        if (it->first.first != userId) {
            ++it;
            continue;
        }
        if (it->second) it->second->Detach();
        // Erasing invalidates the iterator, so the loop goes on from the one returned.
        it = HeldRoots().erase(it);
    }
}

void ProfileRoots::ResetForTests() {
    for (auto& [key, root] : HeldRoots())
        if (root) root->Detach();
    HeldRoots().clear();
}

}  // namespace Balancy
