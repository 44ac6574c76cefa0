/*
 * Supplies the rating manager with its pop-up template from the scene. The component stores the
 * template, and the delegate, which the manager can own through a shared pointer, looks the
 * component up through a handle on each request.
 */
#pragma once

#include "core/utils/BaseBehaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "presentation/rating/RatingsManager.h"

namespace VLRating::Interface {

// The scene's side of the rating prompt: holds the pop-up template.
class RatingInterface : public ZUDiru::Utils::BaseBehaviour, public VLRating::Rating::RatingsManager::IDelegate {
public:
    RatingInterface() = default;
    RatingInterface(const RatingInterface&) = default;

    void SetRatingPopUp(engine::Handle<engine::GameObject> popUpTemplate) { m_ratingPopUp = std::move(popUpTemplate); }
    engine::Handle<engine::GameObject> GetRatingPopUpTemplate() const override { return m_ratingPopUp; }

private:
    engine::Handle<engine::GameObject> m_ratingPopUp;
};

// The manager's delegate over a scene component that may go before it.
class RatingInterfaceDelegate : public VLRating::Rating::RatingsManager::IDelegate {
public:
    explicit RatingInterfaceDelegate(engine::Handle<RatingInterface> ratingInterface)
        : m_ratingInterface(std::move(ratingInterface)) {}
    // Resolved anew on each call, because the component may have been destroyed since the last
    // one. The result is then an empty handle, which RatingsManager takes as nothing to show.
    engine::Handle<engine::GameObject> GetRatingPopUpTemplate() const override {
        const RatingInterface* ratingInterface = m_ratingInterface.get();
        return ratingInterface ? ratingInterface->GetRatingPopUpTemplate() : engine::Handle<engine::GameObject>();
    }

private:
    engine::Handle<RatingInterface> m_ratingInterface;
};

}  // namespace VLRating::Interface
