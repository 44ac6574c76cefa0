/*
 * Runs the localisation layer from JSON tables on disk up to the text shown by scene components.
 * Tests write language tables to a temporary content folder, let a manager choose and load one,
 * and read texts back directly, through the facade or through lookup and wrapper components. The
 * engine, the facade, the content root, the log sink and the LANG variable are process-wide, so
 * the fixture sets them before each test and puts them back or clears them afterwards. Components
 * that fetch their own text need the service published first, then an engine step or an explicit
 * SetText.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/facade/Umbrella.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/runtime/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIText.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/LocalisationKeys.h"
#include "presentation/localisation/LocalisationManager.h"
#include "presentation/localisation/TextManager.h"
#include "presentation/localisation/TextWrapper.h"
#include "presentation/localisation/UITextLookup.h"

using VLLocalisation::Localisation::LocalisationManager;
using VLLocalisation::Localisation::TextManager;
using ZUDiru::Umbrella;

namespace {

// Comparisons with this pointer are by content, because the other side is a std::string.
constexpr const char* kMissing = "-KEY NOT FOUND-";

// The shape serves the lookup tests: texts at three depths, arrays both directly under "text" and
// inside tables, and two arrays named "list" under different parents. "menu.tips" has three
// entries, so its valid indexes are 0 to 2.
const char* kEnglish = R"({"version": 1, "locale": "en", "text": {
    "Generic": {"GameName": "Timber Tumble", "CollectButton": "Collect"},
    "menu": {"play": "Play", "board": {"title": "Board One"}, "tips": ["Slide", "Stack", "Tumble"]},
    "first": {"list": ["a1", "a2"]},
    "second": {"list": ["b1"]},
    "loading": ["Sawing...", "Sanding..."],
    "flat": "Plain"
}})";

// Content, the engine and the facade per test; language tables written to a temp folder.
class LocalisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        // mkdtemp overwrites the trailing X characters in place, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tt-localisation-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        engine::Resources::SetContentRoot(root.string());
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        engine::Log::SetSink([this](engine::LogLevel, const std::string& text) { engineLog.push_back(text); });
        // The value is copied before unsetenv, which may invalidate the pointer from getenv. The
        // optional stays empty when LANG was not set, so TearDown can tell "unset" from "set to an
        // empty string".
        if (const char* lang = std::getenv("LANG")) savedLang = lang;
        unsetenv("LANG");
    }
    void TearDown() override {
        Umbrella::ResetForTests();
        engine::Engine::Reset();
        engine::Log::SetSink(nullptr);
        engine::Resources::SetContentRoot("");
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(root, ec);
        if (savedLang) setenv("LANG", savedLang->c_str(), 1);
        else unsetenv("LANG");
    }

    // Stores a table where the manager will look for that id, creating the folders on the way. The
    // stream is a temporary, so the file is closed at the end of its statement. Clearing the cache
    // afterwards lets a test write the same id twice and have the next load read the new content.
    void Write(const std::string& id, const std::string& json) {
        const auto path = root / (LocalisationManager::ResourcePath(id) + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << json;
        engine::Resources::ClearCache();
    }

    bool EngineLogged(const std::string& fragment) const {
        for (const std::string& line : engineLog)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path root;
    std::vector<std::string> engineLog;
    std::optional<std::string> savedLang;
};

TEST_F(LocalisationTest, ChoosesTheLanguageThenItsBaseThenEnglish) {
    Write("en", kEnglish);
    Write("pt", R"({"version": 1, "locale": "pt", "text": {"Generic": {"GameName": "Tombo de Madeira"}}})");
    struct Case {
        std::optional<std::string> device;
        const char* language;
        const char* gameName;
    };
    // Each row gives the device code, the language expected and the game name that proves which
    // table answered. "pt_BR" has no table of its own, so the part before "_" is tried and "pt" is
    // found. For "fr_FR" neither the code nor "fr" has one, which leaves "en".
    const std::vector<Case> cases = {
        {"pt", "pt", "Tombo de Madeira"},
        {"pt_BR", "pt", "Tombo de Madeira"},
        {"fr_FR", "en", "Timber Tumble"},
        {std::nullopt, "en", "Timber Tumble"},
        {"", "en", "Timber Tumble"},
        {"_pt", "en", "Timber Tumble"},       // no base part before the "_"
        {"../pt", "en", "Timber Tumble"},     // not a language tag: never names a path
    };
    for (const Case& c : cases) {
        // A new manager for each row keeps a table loaded for one case from answering in the next.
        LocalisationManager manager;
        manager.Initialize();
        manager.SetLanguage(c.device);
        EXPECT_EQ(manager.GetLanguage(), c.language) << c.device.value_or("<none>");
        EXPECT_EQ(manager.GetString("Generic.GameName"), c.gameName) << c.device.value_or("<none>");
        // A key the chosen table lacks is not looked up elsewhere.
        EXPECT_EQ(manager.GetString("Generic.Nope"), kMissing);
    }

    // A switch to a language without a resource keeps English.
    LocalisationManager manager;
    manager.SetLanguage("pt");
    // The previous choice was "pt", so this also shows that a failed switch goes to English and
    // does not stay on the language in use.
    manager.SetLanguage("de");
    EXPECT_EQ(manager.GetLanguage(), "en");
    EXPECT_EQ(manager.GetString("Generic.GameName"), "Timber Tumble");
}

TEST_F(LocalisationTest, WithoutAnyTableEveryLookupAnswersTheFallback) {
    TextManager before;  // not initialised
    EXPECT_EQ(before.Get("Generic.GameName"), kMissing);
    EXPECT_EQ(before.GetRandom("loading"), kMissing);
    EXPECT_EQ(before.Count("loading"), 0);

    TextManager text;
    text.Initialise();
    // The language reads "en" even though no table was written, so the language name alone does
    // not prove that a table is loaded.
    EXPECT_EQ(text.GetCurrentLanguage(), "en");
    EXPECT_EQ(text.Get("Generic.GameName"), kMissing);
    EXPECT_EQ(text.Get("loading", 0), kMissing);
    EXPECT_TRUE(text.GetAll("loading").empty());
    EXPECT_FALSE(text.Contains("Generic"));
}

TEST_F(LocalisationTest, LanguageComesFromTheDeviceThroughTheFacade) {
    Write("en", kEnglish);
    Write("pt", R"({"version": 1, "locale": "pt", "text": {"Generic": {"GameName": "Tombo de Madeira"}}})");
    // LANG must be set before Initialise, which is where the service takes its language from the
    // device. The encoding after the dot is dropped, so "pt_BR.UTF-8" gives "pt_BR", and the table
    // chosen is then "pt".
    setenv("LANG", "pt_BR.UTF-8", 1);
    EXPECT_EQ(TextManager::DeviceLanguageCode(), "pt_BR");

    auto text = std::make_shared<TextManager>();
    text->Initialise();
    VLLocalisation::Localisation::InitialiseLocalisationUmbrella(text);
    // An assertion that stops the test, because the lines below dereference the service.
    ASSERT_NE(Umbrella::Localisation(), nullptr);
    EXPECT_EQ(Umbrella::Localisation()->GetCurrentLanguage(), "pt");
    EXPECT_EQ(Umbrella::Localisation()->GetLocalisedString("Generic.GameName"), "Tombo de Madeira");

    Umbrella::Localisation()->SetCurrentLanguage("en_GB");
    EXPECT_EQ(Umbrella::Localisation()->GetCurrentLanguage(), "en");
    EXPECT_EQ(Umbrella::Localisation()->GetLocalisedString("Generic.GameName"), "Timber Tumble");

    // A second service does not replace the first.
    VLLocalisation::Localisation::InitialiseLocalisationUmbrella(std::make_shared<TextManager>());
    // The second TextManager was never initialised and would answer with the fallback, so getting
    // the real name shows that the first is still in place.
    EXPECT_EQ(Umbrella::Localisation()->GetLocalisedString("Generic.GameName"), "Timber Tumble");

    // "C" names no language, so the result is an empty optional rather than the code "C".
    setenv("LANG", "C", 1);
    EXPECT_EQ(TextManager::DeviceLanguageCode(), std::nullopt);
}

// A text the table lacks is named in the log, once, so a run's log tells which are missing.
TEST_F(LocalisationTest, AMissingTextIsNamedInTheLogOnce) {
    Write("en", kEnglish);
    TextManager text;
    text.Initialise();
    std::vector<std::string> lines;
    ZUDiru::Debugging::Debugger::Init();
    // The callback holds a reference to the local lines, so the token is used to unsubscribe
    // before that vector goes out of scope.
    const uint64_t token =
        ZUDiru::Debugging::Debugger::SubscribeLineSent([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(text.Get("Missing.OnlyInThisTest"), kMissing);
    EXPECT_EQ(text.Get("Missing.OnlyInThisTest"), kMissing);
    // The list exists but index 7 lies beyond its three entries. That also counts as a missing
    // text and is logged under the list's key.
    EXPECT_EQ(text.Get("menu.tips", 7), kMissing);
    EXPECT_EQ(text.Get("menu.play"), "Play");
    ZUDiru::Debugging::Debugger::UnsubscribeLineSent(token);
    int named = 0, entry = 0;
    for (const std::string& line : lines) {
        // The key with its quotes and the fallback must stand in the same line, so a line that
        // merely mentions the key is not counted.
        if (line.find("\"Missing.OnlyInThisTest\"") != std::string::npos && line.find(kMissing) != std::string::npos)
            ++named;
        if (line.find("\"menu.tips\"") != std::string::npos) ++entry;
    }
    EXPECT_EQ(named, 1);
    EXPECT_EQ(entry, 1);
}

TEST_F(LocalisationTest, DottedKeysWalkTablesAndArraysAreFoundUnderTheirPaths) {
    Write("en", kEnglish);
    TextManager text;
    text.Initialise();

    EXPECT_EQ(text.Get("menu.play"), "Play");
    EXPECT_EQ(text.Get("menu.board.title"), "Board One");
    EXPECT_EQ(text.Get("flat"), "Plain");
    EXPECT_EQ(text.Get("menu.board"), kMissing);       // ends on a table
    EXPECT_EQ(text.Get("flat.more"), kMissing);        // walks through a text
    EXPECT_EQ(text.Get("menu.tips"), kMissing);        // arrays are not texts
    // The doubled dot makes an empty segment, which matches no entry and is not skipped.
    EXPECT_EQ(text.Get("menu..play"), kMissing);

    // An array straight under "text" is found by its plain key.
    EXPECT_EQ(text.Count("loading"), 2);
    EXPECT_EQ(text.Get("loading", 1), "Sanding...");
    // The leading dot is part of the key and is not stripped, so this does not reach "loading".
    EXPECT_EQ(text.Count(".loading"), 0);
    // Siblings' arrays of the same name stay apart.
    EXPECT_EQ(text.GetAll("first.list"), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(text.GetAll("second.list"), (std::vector<std::string>{"b1"}));
    // Index 3 is the first one past the end of the three tips. The negative index below must be
    // refused in the same way.
    EXPECT_EQ(text.Get("menu.tips", 3), kMissing);
    EXPECT_EQ(text.Get("menu.tips", -1), kMissing);
    EXPECT_EQ(text.Get("menu.nope", 0), kMissing);
    EXPECT_TRUE(text.GetAll("menu.nope").empty());

    EXPECT_EQ(text.GetRandom("menu.nope"), kMissing);
    // A fixed seed makes the draws repeatable. With three entries and 60 even draws, the chance of
    // never seeing one of them is under one in a billion. Comparing whole sets also fails the test
    // if a fallback is ever drawn.
    engine::Random::InitState(7);
    std::set<std::string> drawn;
    for (int i = 0; i < 60; ++i) drawn.insert(text.GetRandom("menu.tips"));
    EXPECT_EQ(drawn, (std::set<std::string>{"Slide", "Stack", "Tumble"}));

    // Contains sees nested keys, tables and arrays, not only the top level.
    for (const char* key : {"flat", "menu", "menu.play", "menu.board.title", "loading", "first.list"})
        EXPECT_TRUE(text.Contains(key)) << key;
    // "play" exists only inside "menu", so a bare name is not searched for at deeper levels.
    // "menu.board.title.x" tries to go on past a text.
    for (const char* key : {"play", "menu.nope", "menu.board.title.x", "", ".loading"})
        EXPECT_FALSE(text.Contains(key)) << key;
}

TEST_F(LocalisationTest, TablesAreFiledByLocaleAndOnlyAHigherVersionReplacesOne) {
    Write("en", R"({"version": 2, "locale": "en", "text": {"word": "first"}})");
    // One manager serves the whole test, because the rule concerns tables it already holds when
    // another arrives for the same locale.
    LocalisationManager manager;
    manager.SetLanguage("en");
    EXPECT_EQ(manager.GetCurrentVersion(), 2);

    Write("en", R"({"version": 2, "locale": "en", "text": {"word": "same version"}})");
    // The file has changed and the cache is clear, yet the held text stays: version 2 is not
    // higher than version 2.
    manager.SetLanguage("en");
    EXPECT_EQ(manager.GetString("word"), "first");

    Write("en", R"({"version": 3, "locale": "en", "text": {"word": "newer"}})");
    manager.SetLanguage("en");
    EXPECT_EQ(manager.GetString("word"), "newer");
    EXPECT_EQ(manager.GetCurrentVersion(), 3);

    // A resource that names another locale is filed under that locale; its id
    // alone is not a usable language, so the choice falls back to English.
    Write("fr", R"({"version": 1, "locale": "fr_CA", "text": {"word": "mot"}})");
    // The file is found under "fr" but its table is held as "fr_CA", so no table is named "fr".
    // The English one that answers is version 3, hence "newer".
    manager.SetLanguage("fr");
    EXPECT_EQ(manager.GetLanguage(), "en");
    EXPECT_EQ(manager.GetString("word"), "newer");
    manager.SetLanguage("fr_CA");  // no resource of its own, but the table is held
    EXPECT_EQ(manager.GetLanguage(), "fr_CA");
    EXPECT_EQ(manager.GetString("word"), "mot");
}

TEST_F(LocalisationTest, MalformedResourcesAreLoggedAndLeaveEnglish) {
    Write("en", kEnglish);
    // Three ways to be unusable: JSON cut off in the middle, valid JSON whose top level is an
    // array, and an object that names no locale.
    Write("de", "{\"version\": 1, \"locale\": \"de\", \"text\": {\"word\": ");
    Write("nl", R"(["not", "an", "object"])");
    Write("sv", R"({"version": 1, "text": {"word": "ord"}})");
    for (const char* id : {"de", "nl", "sv"}) {
        // Emptied for each id, so the message has to come from this load and not from the one
        // before.
        engineLog.clear();
        LocalisationManager manager;
        manager.SetLanguage(id);
        EXPECT_EQ(manager.GetLanguage(), "en") << id;
        EXPECT_EQ(manager.GetString("flat"), "Plain") << id;
        EXPECT_TRUE(EngineLogged("The text file is not in JSON format, ")) << id;
    }

    LocalisationManager manager;
    // An id that would leave the folder or name a subfolder is refused, which the caller sees as a
    // false result.
    EXPECT_FALSE(manager.SaveLanguageToFile("{}", "../escape"));
    EXPECT_FALSE(manager.SaveLanguageToFile("{}", "en/x"));
}

TEST_F(LocalisationTest, TheGamesEnglishTableHasEveryKey) {
    engine::Resources::SetContentRoot("");  // the build's own content
    LocalisationManager manager;
    manager.SetLanguage("en");
    ASSERT_EQ(manager.GetLanguage(), "en");
    EXPECT_GE(manager.GetCurrentVersion(), 1);
    EXPECT_EQ(LocalisationKeys::AdBreakPopup_CollectButton, "AdBreakPopup.CollectButton");
    EXPECT_EQ(LocalisationKeys::SubscriptionPopup_vipMembership, "SubscriptionPopup.vipMembership");
    // These lookups are the real proof that the English table was loaded, since "en" is also
    // reported when there is none. The expectations do not stop the loop, so one run lists each
    // key that is missing or empty.
    for (std::string_view key : LocalisationKeys::ALL) {
        const std::string text = manager.GetString(std::string(key));
        EXPECT_NE(text, kMissing) << key;
        EXPECT_FALSE(text.empty()) << key;
    }
    EXPECT_EQ(manager.GetString(std::string(LocalisationKeys::Generic_GameName)), "Timber Tumble");
}

// Being a component lets the test destroy it through the engine while the lookup still holds its
// handle.
class CountingDelegate : public engine::Component, public UITextLookup::IDelegate {
public:
    void OnTextLocalised() override { ++calls; }
    int calls = 0;
};

TEST_F(LocalisationTest, TextLookupFillsTheObjectsTextOncePerKey) {
    Write("en", kEnglish);
    auto object = engine::GameObject::Create("Title");
    auto label = object->AddComponent<engine::UI::Text>();
    auto lookup = object->AddComponent<UITextLookup>("Generic.GameName");
    auto delegate = object->AddComponent<CountingDelegate>();
    lookup->SetDelegate(engine::Handle<UITextLookup::IDelegate>(delegate.get()));

    // Started before the service exists: nothing yet, and the key is not spent.
    engine::Engine::Step(0.02);
    EXPECT_EQ(label->text(), "");
    auto text = std::make_shared<TextManager>();
    text->Initialise();
    VLLocalisation::Localisation::InitialiseLocalisationUmbrella(text);
    // The key equals the one given at construction. It fills the label now because the earlier
    // attempt, made without a service, did not mark it as done.
    lookup->SetText("Generic.GameName");
    EXPECT_EQ(label->text(), "Timber Tumble");
    EXPECT_EQ(delegate->calls, 1);

    // Repeating a key that has been applied is ignored, so the delegate's count stays at 1.
    lookup->SetText("Generic.GameName");
    EXPECT_EQ(delegate->calls, 1);
    // An unknown key still counts as a change: the fallback is shown and the delegate is told.
    lookup->SetText("Generic.Missing");
    EXPECT_EQ(label->text(), kMissing);
    EXPECT_EQ(delegate->calls, 2);

    // A delegate destroyed before the lookup is no longer told, and nothing dangles.
    engine::Object::DestroyImmediate(delegate.get());
    // The label held the fallback, so seeing the name again shows that the lookup still works
    // without its delegate.
    lookup->SetText("Generic.GameName");
    EXPECT_EQ(label->text(), "Timber Tumble");

    // Other text kinds: the world text mesh before the rich texts.
    auto world = engine::GameObject::Create("World");
    // The rich mesh is added before the plain one, yet the plain one receives the text. The choice
    // therefore goes by kind and not by the order of the components.
    auto rich = world->AddComponent<engine::RichTextMesh>();
    auto mesh = world->AddComponent<engine::TextMesh>();
    world->AddComponent<UITextLookup>("menu.play");
    auto badge = engine::GameObject::Create("Badge");
    auto richUi = badge->AddComponent<engine::UI::RichText>();
    badge->AddComponent<UITextLookup>("Generic.CollectButton");
    engine::Engine::Step(0.02);
    EXPECT_EQ(mesh->text(), "Play");
    EXPECT_EQ(rich->text(), "");
    EXPECT_EQ(richUi->text(), "Collect");
}

TEST_F(LocalisationTest, WrappersKeepOnlyTheirOwnComponentAndFontKinds) {
    using VLLocalisation::Localisation::RichTextWrapper;
    using VLLocalisation::Localisation::UITextWrapper;
    auto object = engine::GameObject::Create("Label");
    auto plain = object->AddComponent<engine::UI::Text>();
    auto rich = object->AddComponent<engine::UI::RichText>();
    auto plainWrapper = object->AddComponent<UITextWrapper>();
    auto richWrapper = object->AddComponent<RichTextWrapper>();

    plainWrapper->SetTextComponent(engine::Handle<engine::UI::Graphic>(plain));
    plainWrapper->SetText("Stack");
    plainWrapper->SetColor(engine::Color(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(plain->text(), "Stack");
    EXPECT_EQ(plainWrapper->GetColor(), engine::Color(1.0f, 0.5f, 0.25f, 1.0f));
    plainWrapper->SetFont(std::make_shared<engine::Font>("Serif"));
    ASSERT_NE(plainWrapper->GetFont(), nullptr);
    EXPECT_EQ(plainWrapper->GetFont()->name(), "Serif");
    // A font of the wrong kind clears the font; the earlier "Serif" is not kept.
    plainWrapper->SetFont(std::make_shared<engine::RichFontAsset>("SDF"));
    EXPECT_EQ(plainWrapper->GetFont(), nullptr);
    // A component of the wrong kind empties the wrapper in the same way. GetText then gives ""
    // although the plain text it used to wrap still exists.
    plainWrapper->SetTextComponent(engine::Handle<engine::UI::Graphic>(rich));
    EXPECT_FALSE(plainWrapper->GetTextComponent());
    EXPECT_EQ(plainWrapper->GetText(), "");

    richWrapper->SetTextComponent(engine::Handle<engine::UI::Graphic>(rich));
    richWrapper->SetText("Tumble");
    richWrapper->SetFont(std::make_shared<engine::RichFontAsset>("SDF"));
    EXPECT_EQ(rich->text(), "Tumble");
    ASSERT_NE(rich->font(), nullptr);
    EXPECT_EQ(rich->font()->name(), "SDF");

    plain->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 0.3f));
    // Alpha is limited to 1, so 2.0 becomes 1.0 while red, green and blue stay as they were. The
    // start value of 0.3 differs from both results, so a call that did nothing would be noticed.
    TextExtensions::SetTextAlpha(plain.get(), 2.0f);
    EXPECT_EQ(plain->color(), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    TextExtensions::SetTextAlpha(plain.get(), 0.5f);
    EXPECT_EQ(plain->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
}

}  // namespace
