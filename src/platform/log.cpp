/*
 * Filters log events by level and target, formats them as single lines and hands these to a writer
 * or to stderr. init publishes the filter, colour choice and logger as one immutable object, which
 * event loads atomically for each call. Apart from that, Capture objects register a state with a
 * filter of their own in a shared list, and event copies matching events there first, whether or
 * not init has run. spdlog only carries the finished line to the sink; filtering and layout are
 * done here.
 */
#include "platform/log.hpp"

#include <boost/url/grammar/ci_string.hpp>
#include <spdlog/details/log_msg.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>

#include "platform/environment.hpp"

namespace zendrift::log {
namespace {

// --- directives -------------------------------------------------------------

std::string_view trim_blanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The whole word must match, in either case: "WARN" is accepted, "warning" is not.
std::optional<LevelFilter> parse_level(std::string_view text) {
    static constexpr std::pair<std::string_view, LevelFilter> names[] = {
        {"trace", LevelFilter::Trace}, {"debug", LevelFilter::Debug}, {"info", LevelFilter::Info},
        {"warn", LevelFilter::Warn},   {"error", LevelFilter::Error}, {"off", LevelFilter::Off},
    };
    for (const auto& [name, level] : names) {
        if (boost::urls::grammar::ci_is_equal(text, name)) {
            return level;
        }
    }
    return std::nullopt;
}

// Module paths only: letters, digits, '_', ':' and '-'.
bool is_target(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == ':' || c == '-';
    });
}

// A lone level gets an empty target, which is a prefix of every target and so acts as the general
// rule. Otherwise the first '=' splits the piece: "net = debug" works, while "a=b=info" fails
// because "b=info" is no level.
std::optional<Directive> parse_directive(std::string_view piece) {
    const auto equals = piece.find('=');
    if (equals == std::string_view::npos) {
        auto level = parse_level(piece);
        if (!level) {
            return std::nullopt;
        }
        return Directive{.target = {}, .level = *level};
    }
    const auto target = trim_blanks(piece.substr(0, equals));
    auto level = parse_level(trim_blanks(piece.substr(equals + 1)));
    if (!is_target(target) || !level) {
        return std::nullopt;
    }
    return Directive{.target = std::string(target), .level = *level};
}

// --- line format ------------------------------------------------------------

constexpr std::string_view reset = "\x1b[0m";
constexpr std::string_view target_style = "\x1b[2m";      // dim
constexpr std::string_view field_name_style = "\x1b[3m";  // italic

// Names are padded to five characters so that the targets after them line up.
std::string_view level_text(Level level) {
    switch (level) {
        case Level::Trace: return "TRACE";
        case Level::Debug: return "DEBUG";
        case Level::Info: return " INFO";
        case Level::Warn: return " WARN";
        case Level::Error: return "ERROR";
    }
    return "?????";
}

std::string_view level_style(Level level) {
    switch (level) {
        case Level::Trace: return "\x1b[35m";
        case Level::Debug: return "\x1b[34m";
        case Level::Info: return "\x1b[32m";
        case Level::Warn: return "\x1b[33m";
        case Level::Error: return "\x1b[31m";
    }
    return "";
}

// Control characters never reach the terminal raw: a line stays one line and
// a value cannot carry its own escape sequences.
void append_escaped(std::string& out, std::string_view text, bool quoting) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; as unsigned values they go through unchanged, which keeps UTF-8 text whole.
        const auto byte = static_cast<unsigned char>(c);
        // Only inside quotes, where a bare '"' would look like the end of the value.
        if (quoting && (c == '"' || c == '\\')) {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", byte);
        } else {
            out += c;
        }
    }
}

void append_styled(std::string& out, std::string_view text, std::string_view style, bool colors) {
    if (colors) {
        out += style;
    }
    // The style codes are added around this call, not passed through it, or their own escape byte
    // would be turned into text.
    append_escaped(out, text, false);
    if (colors) {
        out += reset;
    }
}

void append_timestamp(std::string& out, std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto micros = floor<microseconds>(when).time_since_epoch().count();
    auto seconds = micros / 1'000'000;
    auto fraction = micros % 1'000'000;
    // Division truncates towards zero, so times before 1970 need a borrow: -1 microsecond gives
    // seconds 0 and fraction -1, corrected to -1 and 999999.
    if (fraction < 0) {
        fraction += 1'000'000;
        seconds -= 1;
    }
    const time_t whole = static_cast<time_t>(seconds);
    tm utc{};
    ::gmtime_r(&whole, &utc);
    fmt::format_to(std::back_inserter(out), "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z", utc.tm_year + 1900,
                   utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
}

// --- output -----------------------------------------------------------------

void write_to_stderr(std::string_view line) {
    while (!line.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // no stderr (EBADF) or a closed pipe: the line is lost
        }
        // write may take only part of the line; the loop goes on with what is left.
        line.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Hands finished lines to the writer; the sink's mutex keeps lines from
// different threads from interleaving.
class LineSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit LineSink(Writer writer) : writer_(std::move(writer)) {}

protected:
    // base_sink calls this with its mutex held, so a writer must not log through this facility
    // itself: it would wait for the mutex its own thread holds. The payload is passed on as it is,
    // without an spdlog pattern, because format_line has already added the time, level and
    // newline.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const std::string_view line(msg.payload.data(), msg.payload.size());
        try {
            if (writer_) {
                writer_(line);
            } else {
                write_to_stderr(line);
            }
        } catch (...) {
            // Logging must never take the program down.
        }
    }
    void flush_() override {}

private:
    Writer writer_;
};

// Not changed after init has built it. A thread that loaded it before a second init finishes its
// event with the old filter, colours and logger together, and the shared pointer keeps them alive
// until then.
struct Dispatch {
    Filter filter;
    bool colors = true;
    std::shared_ptr<spdlog::logger> logger;
};

// Null until init runs; until then events reach captures only.
std::atomic<std::shared_ptr<const Dispatch>> installed;

spdlog::level::level_enum spdlog_level(Level level) {
    switch (level) {
        case Level::Trace: return spdlog::level::trace;
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warn: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

// --- captures ---------------------------------------------------------------

std::mutex captures_mutex;
std::vector<std::shared_ptr<Capture::State>> captures;  // guarded by captures_mutex
// Follows the size of captures, so that logging with no capture active can skip the mutex.
std::atomic<std::size_t> capture_count{0};

}  // namespace

// Owned jointly by the Capture and the captures list. The filter is set before the state is listed
// and left alone afterwards, so it needs no lock of its own; events grows while others may read
// it, hence the mutex.
struct Capture::State {
    Filter filter;
    mutable std::mutex mutex;
    std::vector<Event> events;  // guarded by mutex
};

// --- fields -----------------------------------------------------------------

Field text(std::string_view name, std::string_view value) {
    // The last value marks the field as quoted: format_line puts it in quotes and escapes quotes
    // and backslashes inside.
    return Field{std::string(name), std::string(value), true};
}

Field display(std::string_view name, std::string_view value) {
    return Field{std::string(name), std::string(value), false};
}

// With duplicate names the first field wins. The pointer leads into this event's own list, so it
// must not outlive the event or a change to its fields.
const Field* Event::field(std::string_view name) const {
    const auto found = std::ranges::find(fields, name, &Field::name);
    return found == fields.end() ? nullptr : &*found;
}

// --- filter -----------------------------------------------------------------

std::optional<std::vector<Directive>> parse_directives(std::string_view text) {
    std::vector<Directive> directives;
    while (true) {
        const auto comma = text.find(',');
        const auto piece = trim_blanks(text.substr(0, comma));
        // Empty pieces are skipped, so "info,,net=debug," yields two directives and an empty text
        // yields an empty list, which counts as success.
        if (!piece.empty()) {
            auto directive = parse_directive(piece);
            if (!directive) {
                // One bad piece refuses the whole text; no partial list is returned.
                return std::nullopt;
            }
            directives.push_back(std::move(*directive));
        }
        if (comma == std::string_view::npos) {
            return directives;
        }
        text.remove_prefix(comma + 1);
    }
}

Filter::Filter(std::vector<Directive> directives) : directives_(std::move(directives)) {}

// The result is dereferenced unchecked, so default_directives must parse whenever it is edited.
Filter Filter::defaults() { return Filter(*parse_directives(default_directives)); }

Filter Filter::everything() { return Filter({Directive{.target = {}, .level = LevelFilter::Trace}}); }

Filter Filter::from_setting(std::optional<std::string_view> value) {
    // A byte beyond ASCII fits no directive, so text that is not UTF-8 is
    // refused with every other value that does not parse.
    if (!value) {
        return defaults();
    }
    auto directives = parse_directives(*value);
    if (!directives) {
        return defaults();
    }
    // An empty value parses to no directives at all, and such a filter lets nothing through; only
    // an absent or unparsable value brings the defaults.
    return Filter(std::move(*directives));
}

// The longest matching prefix decides, and among equal ones the last. With
// "info,net=warn,net::http=debug", a debug event from "net::http::client" passes, while an info
// event from "net::dns" is stopped by net=warn. A target that no directive matches is disabled.
bool Filter::enabled(Level level, std::string_view target) const {
    const Directive* decider = nullptr;
    for (const auto& directive : directives_) {
        if (target.starts_with(directive.target) &&
            (decider == nullptr || directive.target.size() >= decider->target.size())) {
            decider = &directive;
        }
    }
    // Comparing the numbers requires Level and LevelFilter to rank the levels alike, with Off
    // above every Level.
    return decider != nullptr && static_cast<std::uint8_t>(level) >= static_cast<std::uint8_t>(decider->level);
}

// The value itself is not looked at: NO_COLOR=0 turns colours off as well.
bool colors_from_setting(std::optional<std::string_view> no_color) { return !no_color || no_color->empty(); }

// --- line -------------------------------------------------------------------

std::string format_line(const Event& event, bool colors, std::chrono::system_clock::time_point when) {
    std::string line;
    // An estimate that saves regrowing the string; longer lines still fit, since it grows as
    // needed.
    line.reserve(64 + event.target.size() + event.message.size() + event.fields.size() * 24);
    append_timestamp(line, when);
    line += ' ';
    if (colors) {
        line += level_style(event.level);
    }
    line += level_text(event.level);
    if (colors) {
        line += reset;
    }
    line += ' ';
    append_styled(line, event.target, target_style, colors);
    // Without colours, what follows the timestamp looks like " INFO net: ready port=80", with each
    // field led by a space.
    line += ": ";
    append_escaped(line, event.message, false);
    for (const auto& field : event.fields) {
        line += ' ';
        append_styled(line, field.name, field_name_style, colors);
        line += '=';
        if (field.quoted) {
            line += '"';
            append_escaped(line, field.value, true);
            line += '"';
        } else {
            append_escaped(line, field.value, false);
        }
    }
    line += '\n';
    return line;
}

// --- facility ---------------------------------------------------------------

void init(Filter filter, bool colors, Writer writer) {
    auto sink = std::make_shared<LineSink>(std::move(writer));
    auto logger = std::make_shared<spdlog::logger>("zendrift", std::move(sink));
    logger->set_level(spdlog::level::trace);  // our filter has decided already
    // The single store switches everything at once, and calling init again replaces the earlier
    // setup.
    installed.store(std::make_shared<const Dispatch>(Dispatch{std::move(filter), colors, std::move(logger)}));
}

void init_from_environment() {
    const auto directives = platform::process_env("ZENDRIFT_LOG");
    const auto no_color = platform::process_env("NO_COLOR");
    init(Filter::from_setting(directives), colors_from_setting(no_color));
}

// True when the installed filter or at least one capture wants the event. event repeats these
// checks, so asking first is optional and merely spares the caller the work of preparing fields.
bool enabled(Level level, std::string_view target) noexcept {
    if (const auto dispatch = installed.load(); dispatch && dispatch->filter.enabled(level, target)) {
        return true;
    }
    if (capture_count.load(std::memory_order_acquire) == 0) {
        return false;
    }
    const std::lock_guard lock(captures_mutex);
    return std::ranges::any_of(captures, [&](const auto& state) { return state->filter.enabled(level, target); });
}

void event(Level level, std::string_view target, std::string_view message,
           std::initializer_list<Field> fields) noexcept {
    try {
        // Captures come before the installed filter because that check may return early, and a
        // capture must get its events even when nothing is printed.
        if (capture_count.load(std::memory_order_acquire) != 0) {
            const std::lock_guard lock(captures_mutex);
            for (const auto& state : captures) {
                if (state->filter.enabled(level, target)) {
                    Event copy{level, std::string(target), std::string(message), std::vector<Field>(fields)};
                    // Taken while captures_mutex is held; keep this order everywhere, since the
                    // reverse order in another thread could deadlock. The copy is made beforehand
                    // to hold this lock only briefly.
                    const std::lock_guard events_lock(state->mutex);
                    state->events.push_back(std::move(copy));
                }
            }
        }

        const auto dispatch = installed.load();
        if (!dispatch || !dispatch->filter.enabled(level, target)) {
            return;
        }
        const Event formatted{level, std::string(target), std::string(message), std::vector<Field>(fields)};
        const auto line = format_line(formatted, dispatch->colors, std::chrono::system_clock::now());
        // Passed as a string view, the line is plain payload and not a format string, so braces in
        // a message stay as they are.
        dispatch->logger->log(spdlog_level(level), spdlog::string_view_t(line.data(), line.size()));
    } catch (...) {
        // Out of memory while logging: the event is lost, the caller goes on.
    }
}

// --- capture ----------------------------------------------------------------

Capture::Capture(Filter filter) : state_(std::make_shared<State>()) {
    // Set before the state is listed, because from then on other threads may read the filter.
    state_->filter = std::move(filter);
    const std::lock_guard lock(captures_mutex);
    captures.push_back(state_);
    // Raised only once the state is in the list, so a thread that sees the new count finds the
    // state after taking the mutex.
    capture_count.fetch_add(1, std::memory_order_release);
}

Capture::~Capture() {
    const std::lock_guard lock(captures_mutex);
    // Compares pointers, so another capture with an equal filter stays. event delivers under the
    // same mutex, so no delivery to this state is under way here or can start later.
    std::erase(captures, state_);
    capture_count.fetch_sub(1, std::memory_order_release);
}

std::vector<Event> Capture::events() const {
    const std::lock_guard lock(state_->mutex);
    // Returns a copy made under the lock, so the caller can go through it while other threads add
    // events; the capture keeps its own list.
    return state_->events;
}

}  // namespace zendrift::log
