/*
 * Simulates event delivery with a queue on disk. TrackEvent appends a token to the current
 * Session, saves, and schedules a delayed confirmation; the pool worker then removes the token,
 * saves again and calls the success callback. Start builds a new Session, loads what the file
 * still holds and schedules those tokens too. The main thread and the worker share only the
 * Session, whose mutex guards the queue and the file.
 */
#include "platform/attribution/LocalAttribution.h"

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Console.h"
#include "runtime/Json.h"
#include "runtime/Task.h"
#include "runtime/Threading.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace platform::attribution {

namespace fs = std::filesystem;

// The queue is written under the mutex, so the file always holds the state of the last change.
struct LocalAttribution::Session {
    AttributionConfig config;
    fs::path file; // empty: in memory only
    mutable std::mutex mutex;
    std::vector<std::string> pending; // under mutex

    explicit Session(AttributionConfig c) : config(std::move(c)) {}

    // Call with the mutex held. A failed write is only logged: the queue in memory stays right and
    // the next change writes it whole again.
    void Save() const {
        if (file.empty()) return;
        nlohmann::ordered_json root{{"pending", pending}};
        if (!engine::WriteFileAtomically(file, root.dump() + "\n"))
            engine::Console::LogError("Attribution: could not write " + file.string());
    }

    // A missing file is a normal first start and is not reported. One entry that is not a string
    // rejects the whole list, so pending is never filled halfway.
    void Load() {
        if (file.empty() || !fs::exists(file)) return;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        rt::JsonReadError error;
        auto root = rt::ParseJson(text.str(), &error);
        std::vector<std::string> tokens;
        auto list = root && root->is_object() ? root->find("pending") : nlohmann::ordered_json::iterator();
        bool ok = root && root->is_object() && list != root->end() && list->is_array();
        for (size_t i = 0; ok && i < list->size(); ++i) {
            if (!(*list)[i].is_string()) ok = false;
            else tokens.push_back((*list)[i].get<std::string>());
        }
        if (ok) pending = std::move(tokens);
        else engine::Console::LogError("Attribution: the queue " + file.string() + " is damaged and starts empty");
    }

    // On the worker: the event leaves the queue, then its success is reported.
    void Confirm(const std::string& token) {
        AttributionConfig::SuccessCallback callback;
        {
            std::lock_guard lock(mutex);
            // Removes one match only: with a, b, a queued, confirming a leaves b, a, and the
            // second a waits for its own confirmation.
            auto it = std::find(pending.begin(), pending.end(), token);
            if (it == pending.end()) return;
            pending.erase(it);
            Save();
            // Copied so that it runs after the lock is released; a callback that asks for
            // Pending() would otherwise block on this mutex.
            callback = config.OnSuccess;
        }
        EventSuccess success;
        success.EventToken = token;
        success.Message = "Event tracked";
        if (callback) callback(success);
    }
};

namespace {

// The shared pointer keeps the session alive through the delay, so a confirmation reports to the
// start that scheduled it.
rt::Task<> ConfirmAfter(std::shared_ptr<LocalAttribution::Session> session, std::string token, int delayMs) {
    co_await rt::Delay(delayMs);
    rt::Pool().Post([session, token] { session->Confirm(token); });
}

} // namespace

// The generator is held by pointer because std::function copies its target; copies then go on with
// one sequence.
LocalAttribution::LocalAttribution()
    : _draw([generator = std::make_shared<std::mt19937>(0)] {
          return std::uniform_int_distribution<int>(kMinConfirmationMs, kMaxConfirmationMs)(*generator);
      }) {}

void LocalAttribution::SetConfirmationDelay(std::function<int()> draw) {
    if (draw) _draw = std::move(draw);
}

int LocalAttribution::DrawDelay() { return std::clamp(_draw(), kMinConfirmationMs, kMaxConfirmationMs); }

void LocalAttribution::Start(AttributionConfig config) {
    auto session = std::make_shared<Session>(std::move(config));
    const std::string& data = engine::Application::persistentDataPath();
    if (!data.empty()) session->file = fs::path(data) / kQueueFile;
    std::vector<std::string> left;
    {
        std::lock_guard lock(session->mutex);
        session->Load();
        left = session->pending;
    }
    // Set before the loop, because Schedule hands _session to each confirmation.
    _session = session;
    for (const auto& token : left) Schedule(token);
}

void LocalAttribution::TrackEvent(const AttributionEvent& event) {
    if (!_session) {
        engine::Console::LogWarning("Attribution: not started, event " + event.EventToken + " dropped");
        return;
    }
    if (!_enabled) {
        engine::Console::LogWarning("Attribution: disabled, event " + event.EventToken + " dropped");
        return;
    }
    {
        std::lock_guard lock(_session->mutex);
        _session->pending.push_back(event.EventToken);
        _session->Save();
    }
    Schedule(event.EventToken);
}

void LocalAttribution::Schedule(const std::string& token) {
    rt::Forget(ConfirmAfter(_session, token, DrawDelay()), "LocalAttribution.ConfirmAfter");
}

std::vector<std::string> LocalAttribution::Pending() const {
    if (!_session) return {};
    std::lock_guard lock(_session->mutex);
    return _session->pending;
}

} // namespace platform::attribution
