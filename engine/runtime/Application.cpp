/*
 * Answers application state queries from the shared flags and opens links. OpenURL filters a link
 * through Refusal, journals it, then passes it to the installed opener, if there is one.
 * SystemUrlOpener supplies an opener that starts the desktop's xdg-open; it takes effect only once
 * installed with SetUrlOpener.
 */
#include "engine/runtime/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <exception>
#include <thread>

#include "engine/runtime/AppState.h"
#include "engine/runtime/Log.h"

// POSIX leaves this declaration to the program; it is passed on so the child inherits our
// environment.
extern char** environ;

namespace engine {

namespace {

constexpr size_t kMaxUrlLength = 8192;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Why a link is refused; empty when it may be opened.
std::string Refusal(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (url.size() > kMaxUrlLength) return "it is too long";
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        // Tested as unsigned: where char is signed, bytes from 0x80 up would be negative and count
        // as control characters.
        if (u < 0x20 || u == 0x7F) return "it holds a control character";
    }
    if (StartsWithNoCase(url, "https://")) return url.size() > 8 ? "" : "it names no host";
    if (StartsWithNoCase(url, "mailto:")) return url.size() > 7 ? "" : "it names no recipient";
    return "only https and mailto links are opened";
}

}  // namespace

// Only raises a request; isQuitting reads a separate flag, so it doesn't turn true through this
// call alone.
void Application::Quit() { detail::App().quitRequested = true; }
bool Application::isQuitting() { return detail::App().quitting; }
bool Application::isFocused() { return detail::App().hasFocus; }
bool Application::isPaused() { return detail::App().paused; }

RuntimePlatform Application::platform() { return detail::App().platform; }
void Application::SetPlatform(RuntimePlatform platform) { detail::App().platform = platform; }
bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

bool Application::IsOpenableUrl(std::string_view url) { return Refusal(url).empty(); }

bool Application::OpenURL(const std::string& url) {
    std::string why = Refusal(url);
    if (!why.empty()) {
        Log::Warning("Application.OpenURL: refused a link: " + why);
        return false;
    }
    auto& app = detail::App();
    // Makes room before the append: a journal exactly at the limit loses its 1 oldest entry, so it
    // ends at the limit again.
    if (app.openedUrls.size() >= MAX_JOURNALLED_URLS)
        app.openedUrls.erase(app.openedUrls.begin(),
                             app.openedUrls.begin() +
                                 static_cast<std::ptrdiff_t>(app.openedUrls.size() - MAX_JOURNALLED_URLS + 1));
    // Journalled before the opener runs, so a link whose opener fails is listed too, while a
    // refused one is not.
    app.openedUrls.push_back(url);
    // Without an opener, journalling alone counts as success.
    if (!app.urlOpener) return true;
    // Called through a copy, so an opener that replaces itself through SetUrlOpener doesn't
    // destroy the function being run.
    UrlOpener opener = app.urlOpener;
    try {
        return opener(url);
    } catch (const std::exception& e) {
        Log::Error(std::string("Application.OpenURL: the opener failed: ") + e.what());
    } catch (...) {
        Log::Error("Application.OpenURL: the opener failed");
    }
    return false;
}

void Application::SetUrlOpener(UrlOpener opener) { detail::App().urlOpener = std::move(opener); }

const std::vector<std::string>& Application::OpenedUrls() { return detail::App().openedUrls; }

Application::UrlOpener Application::SystemUrlOpener() {
    return [](const std::string& url) {
        // Checked again because the returned function can be called directly, without OpenURL.
        if (!IsOpenableUrl(url)) return false;
        posix_spawn_file_actions_t actions;
        if (posix_spawn_file_actions_init(&actions) != 0) return false;
        // Gives the child /dev/null for its standard streams, so it neither reads our input nor
        // writes into our output.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // argv needs writable strings, hence the local copies. No shell is involved: the link
        // arrives as one argument, whatever characters it holds.
        std::string program = "xdg-open";
        std::string argument = url;
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            Log::Warning("Application.OpenURL: could not start xdg-open");
            return false;
        }
        // Reap the child off the main thread so it leaves no zombie.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        // True means the process was started; its exit status is collected but not reported.
        return true;
    };
}

}  // namespace engine
