#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace VLAnalytics::Analytics {

class BaseSchema;

// An analytics sink the hub feeds: one finished event at a time, the session
// flush, purchases and the suspend notice. The hub calls the virtual
// operations directly; every provider sees the same schema object, so one that
// keeps an event takes its own table (GetDataHastable).
class BaseProvider : public engine::Behaviour {
public:
    ~BaseProvider() override;

    virtual void StartSession() = 0;
    // Hand on (or drop) whatever the provider still holds.
    virtual void FlushSession() = 0;
    virtual void LogEventInternal(BaseSchema& schema) = 0;
    virtual void ProductPurchasedInternal(double price, const std::string& currencyCode,
                                          const std::string& productCode, const std::string& transactionID,
                                          const std::string& receipt);
    virtual void AppSuspendHasBegun(bool suspend);

    void LogEvent(BaseSchema& schema);
    void ProductPurchased(double price, const std::string& currencyCode, const std::string& productCode,
                          const std::string& transactionID, const std::string& receipt);

protected:
    BaseProvider() = default;
    BaseProvider(const BaseProvider&) = default;
};

}  // namespace VLAnalytics::Analytics
