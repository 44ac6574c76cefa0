#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace platform::review {
class ReviewService;
}

namespace VLRating::Rating {

// Asks the player, once per install and after enough games, to rate the game:
// through the store's in-app review flow when the remote settings ask for the
// native review, else through the game's own five-star pop-up.
class RatingsManager {
public:
    // Hands out the rating pop-up template.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual engine::Handle<engine::GameObject> GetRatingPopUpTemplate() const = 0;
    };

    static constexpr const char* RATING_SHOWN = "RATING_SHOWN";
    // Used when the remote settings give no threshold.
    static constexpr int32_t DEFAULT_REVIEW_THRESHOLD = 4;

    // A null delegate shows no pop-up.
    explicit RatingsManager(std::shared_ptr<const IDelegate> ratingDelegate);
    ~RatingsManager();
    RatingsManager(const RatingsManager&) = delete;
    RatingsManager& operator=(const RatingsManager&) = delete;

    void TryShowRatingsPopUp();

    // Star count from which the store is offered.
    static int32_t ReviewThreshold();

    platform::review::ReviewService& ReviewService() { return *m_reviewService; }

private:
    // False when the review service could not be asked.
    bool ShowNativeReview();

    std::shared_ptr<const IDelegate> m_delegate;
    std::unique_ptr<platform::review::ReviewService> m_reviewService;
    // Answers of the review flow reach a manager that has gone no more.
    std::shared_ptr<bool> m_alive;
};

}  // namespace VLRating::Rating
