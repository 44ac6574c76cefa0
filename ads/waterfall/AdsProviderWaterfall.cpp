/*
 * Runs the auction among the providers of one ad format and hands the chosen one a record of its
 * competition. GetWinningProviderToUse picks a winner and a runner-up by revenue, then
 * SetCompetitorsBidAndData passes the runner-up's bid, its name and a combined JSON of the
 * providers' impression data to the winner. Revenue is read afresh through GetCoreImpressionData
 * for each comparison, so nothing about a bid is cached here. The subclasses decide which format's
 * data is read and where the competitor data goes; the only state kept is the ordered provider
 * list.
 */
#include "ads/waterfall/AdsProviderWaterfall.h"

#include <sstream>
#include <utility>

#include "core/ads/CoreMediatorImpressionData.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/Umbrella.h"
#include "core/json/JsonSerializer.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/ads/Ads.h"

namespace VLAds::Ads {

using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

namespace {

std::string RevenueText(const std::optional<double>& revenue) {
    if (!revenue) return "";
    std::ostringstream out;
    out << *revenue;
    return out.str();
}

// Embedded JSON texts become values; a nested text nests once per level, and
// the codec's own depth limit bounds how deep a document can go.
void UnfoldEmbeddedJson(JsonValue& value, int depth) {
    // The depth counts both container levels and unfolded texts, so a text inside a text inside a
    // list adds up in one budget; past the limit the value stays as it is.
    if (depth > JsonSerializer::kMaxDepth) return;
    if (const std::string* text = value.AsString()) {
        // Only text whose first non-blank character opens an object or a list is decoded, so a
        // string such as "12" or "true" stays a string instead of turning into a number or a flag.
        size_t first = text->find_first_not_of(" \t\r\n");
        if (first == std::string::npos || ((*text)[first] != '{' && (*text)[first] != '[')) return;
        bool ok = false;
        JsonValue inner = JsonSerializer::JsonDecode(*text, ok);
        if (!ok || !(inner.IsTable() || inner.IsList())) return;
        // The text pointer refers into value, so it must not be used after this assignment. The
        // new value is walked again because it may hold further embedded texts.
        value = std::move(inner);
        UnfoldEmbeddedJson(value, depth + 1);
        return;
    }
    if (JsonTable* table = value.AsTable()) {
        for (auto& entry : *table) UnfoldEmbeddedJson(entry.second, depth + 1);
    } else if (ZUDiru::Utils::JsonList* list = value.AsList()) {
        for (JsonValue& item : *list) UnfoldEmbeddedJson(item, depth + 1);
    }
}

}  // namespace

void AdsProviderWaterfallBase::AddProviderToTheWaterfall(const ProviderPtr& provider) {
    if (!provider || IsProviderInTheWaterfall(provider->GetProviderName())) return;
    m_listOfProviders.push_back(provider);
}

bool AdsProviderWaterfallBase::IsProviderInTheWaterfall(const std::string& providerName) const {
    for (const ProviderPtr& provider : m_listOfProviders)
        if (provider->GetProviderName() == providerName) return true;
    return false;
}

// No value both when the provider has no impression data and when that data carries no revenue.
// The format waterfalls return null data for a null provider, so null may be passed here.
std::optional<double> AdsProviderWaterfallBase::RevenueOf(AdsProviderBase* provider) {
    AdsProviderBase::Impression data = GetCoreImpressionData(provider);
    if (!data) return std::nullopt;
    return data->Revenue;
}

bool AdsProviderWaterfallBase::IsProviderRevenueReady(AdsProviderBase* provider) {
    return RevenueOf(provider).has_value();
}

// False when either revenue is unknown and on equal revenue, so a later provider has to bid
// strictly more to replace an earlier one.
bool AdsProviderWaterfallBase::IsCompetitorRevenueBigger(AdsProviderBase* provider, AdsProviderBase* competitor) {
    std::optional<double> mine = RevenueOf(provider);
    std::optional<double> theirs = RevenueOf(competitor);
    return mine && theirs && *theirs > *mine;
}

std::vector<AdsProviderWaterfallBase::ProviderPtr> AdsProviderWaterfallBase::GetListOfReadyProviders() {
    std::vector<ProviderPtr> ready;
    for (const ProviderPtr& provider : m_listOfProviders)
        if (IsProviderRevenueReady(provider.get())) ready.push_back(provider);
    return ready;
}

AdsProviderWaterfallBase::ProviderPtr AdsProviderWaterfallBase::GetWinningProviderToUse() {
    if (m_listOfProviders.empty()) return nullptr;
    // A sole provider has nobody to bid against and is returned without a revenue check. With two
    // or more, a provider without a known revenue cannot win, and the result is null when none has
    // one.
    if (m_listOfProviders.size() == 1) {
        ProviderPtr only = m_listOfProviders.front();
        SetCompetitorsBidAndData(only, nullptr);
        return only;
    }
    ProviderPtr winner = GetWinnerProvider();
    if (!winner) return nullptr;
    ProviderPtr runnerUp = GetRunnerUpProvider(winner);
    SetCompetitorsBidAndData(winner, runnerUp);
    return winner;
}

// One pass that keeps the best bid so far; ties go to the provider added first. With A at 1.5, B
// at 2.0 and C at 2.0, B wins.
AdsProviderWaterfallBase::ProviderPtr AdsProviderWaterfallBase::GetWinnerProvider() {
    ProviderPtr pick;
    for (const ProviderPtr& provider : GetListOfReadyProviders())
        if (!pick || IsCompetitorRevenueBigger(pick.get(), provider.get())) pick = provider;
    return pick;
}

// Same pass as for the winner, leaving out the winner by name, which works because names are
// unique in the list. With A at 1.5, B at 2.0 and C at 2.0 and B the winner, C replaces A and
// becomes the runner-up. Null when no other provider is ready.
AdsProviderWaterfallBase::ProviderPtr AdsProviderWaterfallBase::GetRunnerUpProvider(const ProviderPtr& winner) {
    const std::string winnerName = winner ? winner->GetProviderName() : std::string();
    ProviderPtr pick;
    for (const ProviderPtr& provider : GetListOfReadyProviders()) {
        if (provider->GetProviderName() == winnerName) continue;
        if (!pick || IsCompetitorRevenueBigger(pick.get(), provider.get())) pick = provider;
    }
    ZUDiru::Debugging::Debugger::Log(GetWaterfallTypeNameForDebugLogs() + " waterfall system" + " Winner ( " +
                                         winnerName + " bid: " + RevenueText(RevenueOf(winner.get())) + " )" +
                                         " Runner up ( " + (pick ? pick->GetProviderName() : std::string()) +
                                         " bid: " + RevenueText(RevenueOf(pick.get())) + " )",
                                     SharedSystems::ADS);
    return pick;
}

void AdsProviderWaterfallBase::SetCompetitorsBidAndData(const ProviderPtr& selectedProvider,
                                                        const ProviderPtr& runnerUpProvider) {
    if (!selectedProvider) return;
    // This JSON covers the whole list, the selected provider included, and is passed on even when
    // there is no runner-up; in that case the bid is left unset and the name is empty.
    std::optional<std::string> all = GetAllCompetitorsJson();
    if (!runnerUpProvider || !IsProviderRevenueReady(runnerUpProvider.get())) {
        SetCompetitorData(GetCompetitorData(std::nullopt, "", std::move(all)), *selectedProvider);
        return;
    }
    SetCompetitorData(GetCompetitorData(RevenueOf(runnerUpProvider.get()), runnerUpProvider->GetProviderName(),
                                        std::move(all)),
                      *selectedProvider);
}

CoreCompetitorImpressionData AdsProviderWaterfallBase::GetCompetitorData(
    std::optional<double> competitorBestBid, std::string competitorName,
    std::optional<std::string> allCompetitorsAuctionResultJson) {
    return CoreCompetitorImpressionData(competitorBestBid, std::move(competitorName),
                                        std::move(allCompetitorsAuctionResultJson));
}

// A nonzero remote value replaces the built-in cap; zero or missing settings fall back to
// JSON_MAX_CHARACTER_COUNT.
int64_t AdsProviderWaterfallBase::GetMediatorJsonMaxCount() {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    std::shared_ptr<const VLGameSettings::GameSettings> settings = access ? access->GetGameSettings() : nullptr;
    if (settings && settings->Ads() && settings->Ads()->MediatorJsonMaxCount() != 0)
        return settings->Ads()->MediatorJsonMaxCount();
    return JSON_MAX_CHARACTER_COUNT;
}

std::optional<std::string> AdsProviderWaterfallBase::GetAllCompetitorsJson() {
    const int64_t cap = GetMediatorJsonMaxCount();
    JsonTable table;
    int counter = 1;
    int64_t total = 0;
    for (const ProviderPtr& provider : m_listOfProviders) {
        AdsProviderBase::Impression data = GetCoreImpressionData(provider.get());
        std::string name = data ? data->MediatorName : std::string();
        if (name.empty()) name = "mediator" + std::to_string(counter++);
        const std::string json = data ? data->JsonRepresentation : std::string();
        // The running total also counts texts that are left out. With a cap of 4000 and texts of
        // 3000 and 2000 characters, the first is kept and the second brings the total to 5000, so
        // it is replaced by a short error entry that names that size. The total never shrinks, so
        // providers after it get error entries too.
        total += static_cast<int64_t>(json.size());
        if (!json.empty() && total <= cap) {
            table.insert_or_assign(name, JsonValue(json));
            ++counter;
        } else if (total > cap) {
            JsonTable error;
            error.insert_or_assign("Error", JsonValue("Json Size Too Big, Size: " + std::to_string(total) + " For " +
                                                      name));
            table.insert_or_assign(name + std::to_string(counter),
                                   JsonValue(JsonSerializer::JsonEncode(JsonValue(std::move(error))).value_or("")));
        }
    }
    if (total <= 0) return std::nullopt;
    std::optional<std::string> encoded = JsonSerializer::JsonEncode(JsonValue(std::move(table)));
    if (!encoded) return std::nullopt;
    // The mediators' texts were inserted as strings, so the encoded table holds escaped JSON; this
    // last step turns them into nested values.
    return BeautifyJsonSubstring(*encoded);
}

std::string AdsProviderWaterfallBase::BeautifyJsonSubstring(const std::string& str) {
    // A failure here costs only the nesting: the caller gets the input text back, whether decoding
    // fails, encoding fails or something throws.
    try {
        bool ok = false;
        JsonValue value = JsonSerializer::JsonDecode(str, ok);
        if (!ok || !(value.IsTable() || value.IsList())) return str;
        UnfoldEmbeddedJson(value, 0);
        return JsonSerializer::JsonEncode(value).value_or(str);
    } catch (...) {
        return str;
    }
}

}  // namespace VLAds::Ads
