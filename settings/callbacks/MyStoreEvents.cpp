/*
 * Writes the arguments of each store callback to the engine log as one line that opens with the
 * callback's name. A null store or page is logged as empty text, so the callbacks need no check by
 * their caller.
 */
#include "settings/callbacks/MyStoreEvents.h"

#include <string>

#include "core/utils/TextFormat.h"
#include "engine/runtime/Log.h"

namespace Balancy {

namespace {

std::string StoreId(const std::shared_ptr<const platform::liveops::StoreConfigInfo>& store) {
    return store ? store->id : std::string();
}

}  // namespace

void MyStoreEvents::OnStoreResourcesMultiplierChanged(float multiplier) {
    engine::Log::Message("=> OnStoreResourcesMultiplierChanged: " +
                         ZUDiru::Utils::TextFormat::ToString(ZUDiru::Utils::FormatArg(multiplier)));
}

void MyStoreEvents::OnStoreUpdated(std::shared_ptr<const platform::liveops::StoreConfigInfo> store) {
    engine::Log::Message("=> OnStoreUpdated: " + StoreId(store));
}

void MyStoreEvents::OnStorePageUpdated(std::shared_ptr<const platform::liveops::StoreConfigInfo> store,
                                       std::shared_ptr<const platform::liveops::StorePageInfo> page) {
    // For a store with the id "main" and a null page the line reads "=> OnStorePageUpdated: main
    // page = ".
    engine::Log::Message("=> OnStorePageUpdated: " + StoreId(store) + " page = " +
                         (page ? page->name : std::string()));
}

}  // namespace Balancy
