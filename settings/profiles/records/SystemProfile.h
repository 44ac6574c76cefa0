#pragma once

#include <utility>

#include "settings/profiles/BaseData.h"

namespace Balancy::Data {

// The client's own profile root: the game never reads it, so it is kept as
// the table the storage holds and written back unchanged.
class SystemProfile : public ParentBaseData {
public:
    static constexpr std::string_view kTypeName = "SystemProfile";

    static std::shared_ptr<SystemProfile> Instantiate() { return std::make_shared<SystemProfile>(); }

    std::string_view TypeName() const override { return kTypeName; }
    void InitParams() override {}
    void AddAllParamsToCache(const std::string&) override {}
    ZUDiru::Utils::JsonTable ToJson() const override { return m_table; }
    void FromJson(const ZUDiru::Utils::JsonTable& table) override { m_table = table; }

private:
    ZUDiru::Utils::JsonTable m_table;
};

}  // namespace Balancy::Data
