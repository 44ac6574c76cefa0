#pragma once

#include <string>
#include <vector>

namespace VLGameplay::GameRequests {

// A level as a level server describes it.
struct Level {
    std::string category;
    std::string levelType;
    std::string clientID;
    std::vector<std::string> stageIDs;
};

}  // namespace VLGameplay::GameRequests
