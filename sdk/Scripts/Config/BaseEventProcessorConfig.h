#pragma once
// The base of the event processors: a configuration asset holding an ordered chain of handler assets
// for one kind of event. An event is offered to each handler in turn, each awaited to its end; the
// first that reports it handled ends the chain. An event nobody takes is reported as an error line
// (unless the asset or the call says not to); a handler's failure ends the walk with that failure.
//
// Asset data: {"handlers": ["<resource path of a handler asset>", ...], "reportUnhandledEvent": true}.
// An entry that names no handler asset is reported when the asset loads and skipped by every walk.
//
// Walks start on the main thread and continue where the awaited handler task completes (the main
// thread, by the SDK's task convention); several walks may be in progress at once.
#include "engine/Console.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/EventArgs.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Config/JsMessage.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/LazyScriptableObjectSingleton.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Config {

template <class TEvent, class THandler, class TSealed>
class BaseEventProcessorConfig : public General::LazyScriptableObjectSingleton<TSealed> {
public:
    using Args = std::shared_ptr<rt::EventArgs>;

    // The chain, in the order its handlers are asked.
    std::vector<engine::Ref<THandler>> handlers;
    bool reportUnhandledEvent = true;

    // Raised with the handler's class name once a handler of this processor's chain has taken an event
    // (when its handling has ended).
    static inline engine::RunStatic<rt::Event<std::string>> Took{engine::kPrepared, &General::WithEmptyHandler};

    // An empty chain is an asset error: "<class> has no handlers". The processor stays usable.
    void OnEnable() override {
        if (handlers.empty()) engine::Console::LogError(rt::TypeName<TSealed>().Name + " has no handlers");
    }

    // True when a handler took the event. ignoreErrorReportFlag suppresses the unhandled line of this call.
    virtual rt::Task<bool> Handle(TEvent data, Args args, bool ignoreErrorReportFlag = false) {
        return WalkChain(engine::Ref<TSealed>(static_cast<TSealed*>(this)), std::move(data), std::move(args),
                         ignoreErrorReportFlag);
    }

    virtual std::string ProcessorDescription() const = 0;
    virtual std::string GetEventDescription(const TEvent& evt) const = 0;

    void Deserialize(const nlohmann::json& data) override {
        handlers.clear();
        if (auto list = data.find("handlers"); list != data.end() && !list->is_null()) {
            if (!list->is_array())
                throw rt::FormatException("\"handlers\" must be a list of handler asset paths");
            for (const auto& entry : *list) {
                THandler* handler = nullptr;
                if (entry.is_string()) handler = engine::Resources::Load<THandler>(entry.template get<std::string>());
                if (!handler)
                    engine::Console::LogError(rt::TypeName<TSealed>().Name + ": the handler entry " + entry.dump() +
                                              " names no handler asset; it is skipped");
                handlers.emplace_back(handler);
            }
        }
        if (auto report = data.find("reportUnhandledEvent"); report != data.end()) {
            if (!report->is_boolean()) throw rt::FormatException("\"reportUnhandledEvent\" must be true or false");
            reportUnhandledEvent = report->template get<bool>();
        }
    }

protected:
    // The chain walk that every processor shares. Plain tasks, like the page-message walk below: the
    // caller is owed its answer, false once the processor is gone.
    static rt::Task<bool> WalkChain(engine::Ref<TSealed> self, TEvent data, Args args, bool ignoreErrorReportFlag) {
        rt::Task<bool> offered = OfferInTurn(self->handlers, data, args);
        bool handled = co_await offered;
        if (handled) co_return true;
        if (self && self->reportUnhandledEvent && !ignoreErrorReportFlag)
            Logging::ULog::LogErrorThreadSafeQueued(self->ProcessorDescription() + ": did not handle " +
                                                    self->GetEventDescription(data));
        co_return false;
    }

    // The page-message walk of the two page processors: the settled message node goes to each handler's
    // page-message form; unhandled messages are reported through the processor's logger.
    template <class TArgs>
    static rt::Task<bool> WalkPageMessage(engine::Ref<TSealed> self, std::string rawMessage,
                                          std::shared_ptr<TArgs> args, const Logging::LogPrefixer* log) {
        std::optional<JsMessage::Json> message = JsMessage::Settle(rawMessage, *log);
        if (!message) co_return false;
        rt::Task<bool> offered = OfferInTurn(self->handlers, rawMessage, std::move(*message), args);
        bool handled = co_await offered;
        if (handled) co_return true;
        if (self && self->reportUnhandledEvent) log->LogError("did not handle '" + rawMessage + "'");
        co_return false;
    }

private:
    // The chain rule both walks share: each handler in turn, awaited to its end, is handed the event's
    // arguments; the first that takes it ends the walk with true. The list is asset data; the copy keeps
    // the walk independent of the asset's lifetime.
    template <class... EventArgs>
    static rt::Task<bool> OfferInTurn(std::vector<engine::Ref<THandler>> chain, EventArgs... event) {
        for (const auto& entry : chain) {
            THandler* handler = entry.Get();
            if (!handler) continue;
            // Read before the wait: the asset may go meanwhile.
            const std::string name = rt::TypeNameOf(*handler).Name;
            rt::Task<bool> handling = handler->Handle(event...);
            bool handled = co_await handling;
            if (handled) {
                Took->Raise(name);
                co_return true;
            }
        }
        co_return false;
    }
};

} // namespace VantorSDK::Scripts::Config
