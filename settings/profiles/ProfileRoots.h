#pragma once

#include <functional>
#include <memory>
#include <string>

#include "settings/profiles/BaseData.h"

namespace Balancy {

// The profile roots the game holds, one per user and key, over the client's
// profile storage. A held root is the truth for its user and key: loading it
// again answers the same object (its values are at least as new as the
// stored text), so every part of the game shares one copy. A clear drops the
// held root and takes it out of the storage first, so it never writes its
// old values back. Main thread only.
class ProfileRoots {
public:
    struct Failure {
        std::string code;
        std::string message;
    };
    using Factory = std::function<std::shared_ptr<Data::ParentBaseData>()>;
    // Exactly one of root and failure is set.
    using Loaded = std::function<void(std::shared_ptr<Data::ParentBaseData> root, const Failure* failure)>;

    // Kept next to a stored text that could not be read, before a fresh root replaces it.
    static constexpr const char* UNREADABLE_SUFFIX = "_unreadable_backup";

    // Answered by the client on a later frame: the held root, else one read
    // from the stored text (a new root when nothing is stored yet), attached
    // to the storage. The failure codes are the client's, and "TypeMismatch"
    // for a held root of another type.
    static void Load(const std::string& userId, const std::string& key, Factory factory, Loaded done);

    template <class T>
    static void Load(const std::string& userId, const std::string& key,
                     std::function<void(std::shared_ptr<T> root, const Failure* failure)> done) {
        Load(
            userId, key, [] { return std::shared_ptr<Data::ParentBaseData>(T::Instantiate()); },
            [done = std::move(done)](std::shared_ptr<Data::ParentBaseData> root, const Failure* failure) {
                if (!done) return;
                if (!root) {
                    done(nullptr, failure);
                    return;
                }
                if (auto typed = std::dynamic_pointer_cast<T>(root)) {
                    done(std::move(typed), nullptr);
                    return;
                }
                const Failure mismatch{"TypeMismatch", "the held root is not a " + std::string(T::kTypeName)};
                done(nullptr, &mismatch);
            });
    }

    // Drops the held root, then asks the client to clear the stored one; done(cleared) on a later frame.
    static void Clear(const std::string& userId, const std::string& key, std::function<void(bool)> done);

    // The held root of the user under the key; null when none is held.
    static std::shared_ptr<Data::ParentBaseData> Held(const std::string& userId, const std::string& key);

    // Takes every held root of the user out of the storage and drops it.
    static void DropUser(const std::string& userId);

    // Drops every held root (tests).
    static void ResetForTests();
};

}  // namespace Balancy
