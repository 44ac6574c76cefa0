#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "presentation/popups/PopUpBase.h"

namespace engine {
class Animator;
namespace UI {
class Text;
}
}  // namespace engine

namespace VLRating::UI {

// The five-star pop-up: a low rating leads to the feedback mail, a high one
// to the store page. Once rated the stars are locked.
class RatePopUp : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* TITLE_KEY = "RatingWidget.Title";
    static constexpr const char* GAME_NAME_KEY = "Generic.GameName";
    static constexpr const char* PLEASE_RATE_KEY = "RatingWidget.PleaseRate";
    static constexpr const char* FEEDBACK_KEY = "RatingWidget.Feedback";
    static constexpr const char* LOW_KEY = "RatingWidget.Low";
    static constexpr const char* HIGH_PRIZE_KEY = "RatingWidget.HighPrize";
    static constexpr const char* RATE_KEY = "RatingWidget.Rate";
    static constexpr const char* EMAIL_RECIPIENT_KEY = "Feedback.EmailRecipient";
    static constexpr const char* EMAIL_SUBJECT_KEY = "Feedback.EmailSubject";
    static constexpr const char* STAR_EMPTY = "Empty";
    static constexpr const char* STAR_FILLED = "FilledIn";
    static constexpr float STAR_DELAY = 0.1f;
    static constexpr float BUTTON_DELAY = 1.5f;
    // A store that never takes the player away (nothing pauses the game)
    // must not leave the pop-up locked for good.
    static constexpr float STORE_RETURN_WAIT = 3.0f;

    struct Parts {
        std::vector<engine::Handle<engine::Animator>> stars;
        engine::Handle<engine::UI::Text> title;
        engine::Handle<engine::UI::Text> content;
        engine::Handle<engine::UI::Text> buttonText;
        engine::Handle<engine::GameObject> confirmButton;
        engine::Handle<engine::GameObject> closeButton;
        engine::Handle<engine::GameObject> inputLock;
    };

    RatePopUp() = default;
    RatePopUp(const RatePopUp&) = default;

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }

    // Star number 1 to the number of stars.
    void OnStarPressed(int32_t star);
    void OnNotNowPressed();
    void OnConfirmPressed();

    int32_t Rating() const { return m_rating; }
    bool Rated() const { return m_rated; }
    bool LeftForStore() const { return m_leftForStore; }

    // The link of the feedback mail for the current texts.
    static std::string FeedbackMailLink();

    // Coming back from the store page closes the pop-up.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OpenFeedbackEmail();
    void ReturnFromStore();
    void PlaySound(bool positive);
    void SetCloseType(const std::string& closeType);

    Parts m_parts;
    int32_t m_rating = 0;
    bool m_rated = false;
    bool m_leftForStore = false;
    // Seconds of real time left for each star still to fill (-1: none).
    std::vector<float> m_starWaits;
    float m_buttonWait = -1.0f;
    float m_storeWait = -1.0f;
};

}  // namespace VLRating::UI
