/*
 * Supplies a provider's default behaviour: LogEvent and ProductPurchased forward their arguments
 * unchanged to the virtual counterparts, while purchases and suspend notices do nothing unless a
 * subclass overrides them.
 */
#include "core/analytics/BaseProvider.h"

namespace VLAnalytics::Analytics {

BaseProvider::~BaseProvider() = default;

void BaseProvider::ProductPurchasedInternal(double, const std::string&, const std::string&, const std::string&,
                                            const std::string&) {}

void BaseProvider::AppSuspendHasBegun(bool) {}

void BaseProvider::LogEvent(BaseSchema& schema) { LogEventInternal(schema); }

void BaseProvider::ProductPurchased(double price, const std::string& currencyCode, const std::string& productCode,
                                    const std::string& transactionID, const std::string& receipt) {
    ProductPurchasedInternal(price, currencyCode, productCode, transactionID, receipt);
}

}  // namespace VLAnalytics::Analytics
