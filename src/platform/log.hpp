#pragma once

#include <fmt/format.h>

#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Structured logging: each event has a level, a target (the module path of
// its origin, as in "zendrift::features::update"), a message and named fields.
// Events that pass the installed filter become one line each on stderr.
namespace zendrift::log {

enum class Level : std::uint8_t { Trace, Debug, Info, Warn, Error };

// What a directive lets through: its level and everything more severe, or nothing.
enum class LevelFilter : std::uint8_t { Trace, Debug, Info, Warn, Error, Off };

struct Field {
    std::string name;
    std::string value;
    bool quoted = false;  // text values are written in quotes, others as they are

    bool operator==(const Field&) const = default;
};

// name="value", with quotes, backslashes and control characters escaped.
Field text(std::string_view name, std::string_view value);

// name=value, for values shown by their display text (errors, paths).
Field display(std::string_view name, std::string_view value);

// name=12
template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
             !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
Field number(std::string_view name, T value) {
    return Field{std::string(name), fmt::to_string(value), false};
}

struct Directive {
    std::string target;  // empty: every target
    LevelFilter level = LevelFilter::Trace;

    bool operator==(const Directive&) const = default;
};

inline constexpr std::string_view default_directives = "warn,zendrift=info";

// "warn,zendrift=info" -> its directives: comma-separated pieces, each a level
// name (trace, debug, info, warn, error, off; any case) or target=level. Empty
// pieces are skipped. std::nullopt when any piece does not parse.
std::optional<std::vector<Directive>> parse_directives(std::string_view text);

class Filter {
public:
    // No directive at all: nothing passes.
    Filter() = default;
    explicit Filter(std::vector<Directive> directives);

    static Filter defaults();
    static Filter everything();

    // The filter for a ZENDRIFT_LOG value (std::nullopt when the variable is
    // unset): the defaults unless the value is UTF-8 text whose every piece
    // parses. An empty text lets nothing through.
    static Filter from_setting(std::optional<std::string_view> value);

    // The directive with the longest target that begins the event's target
    // decides (the last of equal ones); without one, the event does not pass.
    bool enabled(Level level, std::string_view target) const;

    const std::vector<Directive>& directives() const { return directives_; }

private:
    std::vector<Directive> directives_;
};

// Colours stay on unless NO_COLOR holds a non-empty value.
bool colors_from_setting(std::optional<std::string_view> no_color);

struct Event {
    Level level = Level::Info;
    std::string target;
    std::string message;
    std::vector<Field> fields;

    // The first field of that name, or nullptr.
    const Field* field(std::string_view name) const;
};

// Receives every finished line (with its line break), one call per line, never
// two calls at once.
using Writer = std::function<void(std::string_view line)>;

// Installs the process-wide facility, replacing the one before. Without a
// writer the lines go to stderr; a failed write there is ignored.
void init(Filter filter, bool colors, Writer writer = {});

// Reads ZENDRIFT_LOG and NO_COLOR, then installs the facility on stderr.
void init_from_environment();

// Whether an event would go anywhere: worth asking before building costly fields.
bool enabled(Level level, std::string_view target) noexcept;

void event(Level level, std::string_view target, std::string_view message,
           std::initializer_list<Field> fields = {}) noexcept;

inline void trace(std::string_view target, std::string_view message,
                  std::initializer_list<Field> fields = {}) noexcept {
    event(Level::Trace, target, message, fields);
}
inline void debug(std::string_view target, std::string_view message,
                  std::initializer_list<Field> fields = {}) noexcept {
    event(Level::Debug, target, message, fields);
}
inline void info(std::string_view target, std::string_view message,
                 std::initializer_list<Field> fields = {}) noexcept {
    event(Level::Info, target, message, fields);
}
inline void warn(std::string_view target, std::string_view message,
                 std::initializer_list<Field> fields = {}) noexcept {
    event(Level::Warn, target, message, fields);
}
inline void error(std::string_view target, std::string_view message,
                  std::initializer_list<Field> fields = {}) noexcept {
    event(Level::Error, target, message, fields);
}

// The line written for `event` at `when`, line break included.
std::string format_line(const Event& event, bool colors, std::chrono::system_clock::time_point when);

// For tests: while alive, records every event that passes `filter`, from any
// thread, whatever facility is installed (or none).
class Capture {
public:
    explicit Capture(Filter filter = Filter::everything());
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Event> events() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zendrift::log
