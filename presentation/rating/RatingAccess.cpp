/*
 * Passes the facade's rating request on to the manager, and publishes the access object that
 * shares ownership of it unless one is already published.
 */
#include "presentation/rating/RatingAccess.h"

#include <utility>

void ZUDiru::Umbrella::RatingAccess::TryShowRatingPopUp() {
    if (m_ratingsManager) m_ratingsManager->TryShowRatingsPopUp();
}

namespace VLRating::Rating {

void InitialiseRatingUmbrella(std::shared_ptr<RatingsManager> ratingsManager) {
    if (ZUDiru::Umbrella::Rating()) return;
    ZUDiru::Umbrella::PublishRatingAccess(
        std::make_shared<ZUDiru::Umbrella::RatingAccess>(std::move(ratingsManager)));
}

}  // namespace VLRating::Rating
