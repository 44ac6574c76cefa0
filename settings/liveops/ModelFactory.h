#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "settings/liveops/BaseModel.h"

namespace Balancy {

// Makes an empty model of a document type name; null for a name the schema does not know.
class ModelFactory {
public:
    static std::shared_ptr<Models::BaseModel> Create(std::string_view typeName);
    // Every type name the schema knows.
    static std::vector<std::string_view> TypeNames();
};

}  // namespace Balancy
