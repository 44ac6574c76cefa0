#pragma once

#include <memory>
#include <vector>

namespace ZUDiru {

namespace SaveData {
class BucketBase;
}

// Plug-in point for a backend. The base answers nothing: no buckets.
class ServerInterface {
public:
    virtual ~ServerInterface() = 0;

    // Buckets the backend keeps in save data; the save store adds them at start-up.
    virtual std::vector<std::shared_ptr<SaveData::BucketBase>> GetServerBuckets();
};

}  // namespace ZUDiru
