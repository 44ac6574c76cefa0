#pragma once

#include <memory>

#include "core/facade/Umbrella.h"
#include "presentation/rating/RatingsManager.h"

// The facade's door to the rating prompt; without a manager it does nothing.
class ZUDiru::Umbrella::RatingAccess {
public:
    explicit RatingAccess(std::shared_ptr<VLRating::Rating::RatingsManager> ratingsManager)
        : m_ratingsManager(std::move(ratingsManager)) {}

    void TryShowRatingPopUp();
    VLRating::Rating::RatingsManager* Manager() const { return m_ratingsManager.get(); }

private:
    std::shared_ptr<VLRating::Rating::RatingsManager> m_ratingsManager;
};

namespace VLRating::Rating {

// The first initialisation wins for the process.
void InitialiseRatingUmbrella(std::shared_ptr<RatingsManager> ratingsManager);

}  // namespace VLRating::Rating
