#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Application {
public:
    // Asks the program to quit; the loop sees Engine::QuitRequested() and calls Engine::Shutdown().
    static void Quit();
    // True from the start of Engine::Shutdown (before OnApplicationQuit is sent).
    static bool isQuitting();
    static bool isFocused();
    static bool isPaused();

    static constexpr const char* kProductName = "Timber Tumble";
    static std::string productName() { return kProductName; }

    // The platform this run is (LinuxPlayer on the desktop); tests may pose as another.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();

    // Hands a link to the opener. Only "https://..." and "mailto:..." links
    // are taken, without control characters and at most 8192 bytes long; others
    // are refused with a warning (the link itself is not logged) and false.
    // Every link taken is added to the journal, which keeps the latest
    // MAX_JOURNALLED_URLS (the oldest go first, so a long session does not
    // grow it); with no opener installed (the default, and after Engine::Reset)
    // nothing else happens. Returns whether the link was taken and, with an
    // opener, whether the opener managed.
    static constexpr size_t MAX_JOURNALLED_URLS = 64;
    static bool OpenURL(const std::string& url);
    static bool IsOpenableUrl(std::string_view url);
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener);
    // Starts "xdg-open <url>" (posix_spawnp with an argument list, never a
    // shell, output to /dev/null) and does not wait for it.
    static UrlOpener SystemUrlOpener();
    static const std::vector<std::string>& OpenedUrls();
};

}  // namespace engine
