/*
 * Checks the log from a single formatted line up to what arrives on stderr. The LogLine tests call
 * format_line with fixed times; the LogFacility tests set up the log through init or the
 * environment, log through the free functions and look at what came out. That set-up is shared by
 * the whole process, so the fixture replaces it after each test. Two helper classes swap stderr
 * and environment variables for the length of a scope.
 */
#include "platform/log.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <thread>

namespace zendrift::log {
namespace {

using namespace std::chrono;

// The microseconds count forward even before 1970: at(-1, 250'000) is 750,000 microseconds before
// the epoch, shown as 23:59:59.250000.
sys_time<microseconds> at(std::int64_t seconds, std::int64_t micros) {
    return sys_time<microseconds>(microseconds(seconds * 1'000'000 + micros));
}

constexpr std::int64_t december_14_2026_20_29_35 = 1'797'280'175;

TEST(LogLine, HasTimeLevelTargetMessageAndFields) {
    // text() values appear in quotes, display() values bare. The last number is the largest
    // unsigned 64-bit value and would come out as -1 if it passed through a signed type.
    const Event event{Level::Info,
                      "zendrift",
                      "ready to show the window",
                      {number("elapsed_ms", 412), text("translation", "en"), display("error", "cannot access /x y"),
                       number("delta", -3), number("big", std::uint64_t{18446744073709551615ULL})}};
    EXPECT_EQ(format_line(event, false, at(december_14_2026_20_29_35, 123'456)),
              "2026-12-14T20:29:35.123456Z  INFO zendrift: ready to show the window elapsed_ms=412 "
              "translation=\"en\" error=cannot access /x y delta=-3 big=18446744073709551615\n");

    const Event bare{Level::Warn, "zendrift_core::services::swr", "refresh failed, cached data kept", {}};
    EXPECT_EQ(format_line(bare, false, at(0, 5)),
              "1970-01-01T00:00:00.000005Z  WARN zendrift_core::services::swr: refresh failed, cached data kept\n");
    // The timestamp takes 27 characters: 19 up to the seconds, a dot, six digits and the Z. The
    // tests below cut lines at this length.
    EXPECT_EQ(format_line(bare, false, at(-1, 250'000)).substr(0, 27), "1969-12-31T23:59:59.250000Z");
}

TEST(LogLine, RightAlignsTheLevelInFiveCharacters) {
    const std::pair<Level, std::string_view> levels[] = {
        {Level::Trace, "TRACE"}, {Level::Debug, "DEBUG"}, {Level::Info, " INFO"},
        {Level::Warn, " WARN"},  {Level::Error, "ERROR"},
    };
    for (const auto& [level, shown] : levels) {
        const auto line = format_line(Event{level, "t", "m", {}}, false, at(december_14_2026_20_29_35, 0));
        EXPECT_EQ(line.substr(27), fmt::format(" {} t: m\n", shown));
    }
}

TEST(LogLine, EscapesWhatWouldBreakTheLine) {
    // Line breaks are escaped in the message and in both kinds of field, so one event stays one
    // line. The escape character becomes readable text, so logged data cannot steer the terminal.
    const Event event{Level::Error,
                      "zendrift",
                      "two\nlines",
                      {text("body", "say \"hi\" C:\\dir\ttab\x1b[31m"), display("error", "first\r\nsecond")}};
    const auto line = format_line(event, false, at(december_14_2026_20_29_35, 0));
    // 28 skips the timestamp and the blank after it; ERROR fills its five characters, so no
    // padding follows.
    EXPECT_EQ(line.substr(28),
              "ERROR zendrift: two\\nlines body=\"say \\\"hi\\\" C:\\\\dir\\ttab\\u{1b}[31m\" error=first\\r\\nsecond\n");
}

TEST(LogLine, ColoursOnlyWhenAsked) {
    // The escape character in the message must stay harmless text even in the coloured line, where
    // the formatter adds real ones of its own.
    const Event event{Level::Info, "zendrift::main", "hello \x1b[2J", {number("n", 1)}};
    const auto plain = format_line(event, false, at(december_14_2026_20_29_35, 0));
    EXPECT_EQ(plain.find('\x1b'), std::string::npos) << plain;

    const auto coloured = format_line(event, true, at(december_14_2026_20_29_35, 0));
    EXPECT_THAT(coloured, ::testing::HasSubstr("\x1b[32m INFO\x1b[0m"));
    EXPECT_THAT(coloured, ::testing::HasSubstr("\x1b[2mzendrift::main\x1b[0m: hello \\u{1b}[2J"));
    EXPECT_THAT(coloured, ::testing::HasSubstr("\x1b[3mn\x1b[0m=1\n"));
}

// Collects the written lines in memory instead of sending them to stderr. Tests call install()
// first and may call it again to change the filter; the lines gathered so far stay.
class LogFacility : public ::testing::Test {
protected:
    void install(std::string_view directives, bool colors = false) {
        // The sink holds its own share of the vector, so it stays valid even if it outlives the
        // fixture. It takes no lock: the test with many threads relies on the log to hand over one
        // line at a time.
        init(Filter::from_setting(directives), colors, [lines = lines_](std::string_view line) {
            lines->emplace_back(line);
        });
    }
    // Drops this test's sink and filter, so that later events do not land in its vector.
    void TearDown() override { init(Filter{}, false); }

    const std::vector<std::string>& lines() const { return *lines_; }

private:
    std::shared_ptr<std::vector<std::string>> lines_ = std::make_shared<std::vector<std::string>>();
};

// strptime stops after the seconds and leaves the fraction and the Z unread. timegm takes the
// parts as UTC, where mktime would apply the local time zone. A line without a leading timestamp
// gives -1.
std::int64_t unix_seconds_of(const std::string& line) {
    tm parts{};
    if (::strptime(line.c_str(), "%Y-%m-%dT%H:%M:%S", &parts) == nullptr) {
        return -1;
    }
    return ::timegm(&parts);
}

TEST_F(LogFacility, WritesOnlyEventsThatPassTheFilter) {
    install("zendrift=info");
    info("zendrift::features::update", "ready to show the window",
         {number("elapsed_ms", 87), text("translation", "en"), display("error", "request to x failed")});
    debug("zendrift::features::update", "not shown");
    // No directive matches "hyper" and there is no bare level, so even an error is dropped.
    error("hyper", "not shown either");

    ASSERT_EQ(lines().size(), 1u);
    const std::regex format(
        R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{6}Z  INFO zendrift::features::update: ready to show the window )"
        R"(elapsed_ms=87 translation="en" error=request to x failed\n$)");
    EXPECT_TRUE(std::regex_match(lines()[0], format)) << lines()[0];
    const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(unix_seconds_of(lines()[0])), static_cast<double>(now), 5.0);
}

TEST_F(LogFacility, AnswersWhetherAnEventWouldPass) {
    install("warn,zendrift=info");
    EXPECT_TRUE(enabled(Level::Info, "zendrift_infra::http"));
    EXPECT_FALSE(enabled(Level::Debug, "zendrift_infra::http"));
    EXPECT_FALSE(enabled(Level::Info, "hyper"));

    // A second init replaces the first filter.
    install("");
    error("zendrift", "nothing passes");
    EXPECT_FALSE(enabled(Level::Error, "zendrift"));
    EXPECT_TRUE(lines().empty());
}

TEST_F(LogFacility, KeepsLinesWholeUnderManyThreads) {
    install("trace");
    constexpr int threads = 8;
    constexpr int per_thread = 250;
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < per_thread; ++i) {
                info("zendrift::load", "a rather long message so that the line takes some time to write",
                     {number("thread", t), number("seq", i), text("padding", std::string(200, 'x'))});
            }
        });
    }
    // Destroying the jthreads joins them. Only then may this thread read lines() without a lock.
    workers.clear();

    ASSERT_EQ(lines().size(), static_cast<std::size_t>(threads * per_thread));
    const std::regex format(R"(^\S+  INFO zendrift::load: a rather long message .* thread=(\d) seq=(\d+) padding="x{200}"\n$)");
    // Lines of different threads may mix, but each thread's own must keep their order:
    // next[thread] is the seq expected from it. Together with the count of 2000 this shows that no
    // line was lost, doubled or torn.
    std::vector<int> next(threads, 0);
    for (const auto& line : lines()) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, format)) << line;
        const int thread = std::stoi(match[1]);
        EXPECT_EQ(std::stoi(match[2]), next[thread]++);
    }
}

TEST_F(LogFacility, CaptureRecordsEventsFromEveryThreadWithoutAnyOutput) {
    // The installed filter passes nothing, so whatever the captures see reaches them independently
    // of it.
    install("");
    {
        Capture warnings(Filter::from_setting("warn"));
        Capture everything;
        // A live capture counts for enabled() as well: Trace passes only because one of the two
        // wants every event.
        EXPECT_TRUE(enabled(Level::Trace, "x"));

        warn("zendrift::features::player", "load failed", {display("error", "no connection"), text("key", "player/7")});
        // Joined at once, so this event is recorded before the next one and has a fixed place in
        // the list.
        std::jthread([] { error("zendrift_infra::storage", "from a worker"); }).join();
        debug("zendrift", "only for everything");

        const auto seen = warnings.events();
        // The capture from "warn" takes the warning and the error; the debug event goes only to
        // the other one, which therefore has three.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].level, Level::Warn);
        EXPECT_EQ(seen[0].target, "zendrift::features::player");
        EXPECT_EQ(seen[0].message, "load failed");
        // field() gives a null pointer for an unknown name, so this has to hold before the next
        // line dereferences it.
        ASSERT_NE(seen[0].field("key"), nullptr);
        EXPECT_EQ(*seen[0].field("key"), text("key", "player/7"));
        EXPECT_EQ(seen[0].field("missing"), nullptr);
        EXPECT_EQ(seen[1].message, "from a worker");
        EXPECT_EQ(everything.events().size(), 3u);
    }
    // Both captures ended with the scope, so the installed empty filter decides alone again.
    EXPECT_FALSE(enabled(Level::Error, "zendrift"));
    Capture later;
    info("zendrift", "after");
    ASSERT_EQ(later.events().size(), 1u);
    EXPECT_EQ(later.events()[0].message, "after");
    EXPECT_TRUE(lines().empty());
}

// Points stderr at a pipe for the duration, and puts it back.
class StderrPipe {
public:
    StderrPipe() {
        int ends[2];
        if (::pipe(ends) != 0) {
            throw std::runtime_error("pipe");
        }
        read_end_ = ends[0];
        // The real stderr is set aside first, since dup2 closes what descriptor 2 held. Closing
        // ends[1] afterwards leaves descriptor 2 as the only write end, which take() needs in
        // order to see the end of the data.
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[1]);
    }
    ~StderrPipe() {
        restore();
        ::close(read_end_);
    }
    // Works once: saved_ becomes -1, so the destructor's call after take() does nothing.
    void restore() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    // Restoring comes first because it closes the last write end; with one still open, read would
    // wait forever instead of returning 0. Nothing is read before that, so the test must not write
    // more than the pipe can hold.
    std::string take() {
        restore();
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(read_end_, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

private:
    int read_end_ = -1;
    int saved_ = -1;
};

// Sets an environment variable for a scope, then puts back its old value or unsets it if there was
// none. The name is kept as a plain pointer and must outlive the object, as a string literal does.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, because setenv may invalidate the text that getenv points to.
            old_ = old;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(LogFacility, EnvironmentSetUpWritesToStderr) {
    {
        ScopedEnv directives("ZENDRIFT_LOG", "zendrift=debug");
        ScopedEnv no_color("NO_COLOR", "1");
        StderrPipe pipe;
        // Comes after the variables are set and stderr is redirected, so that both take effect for
        // this set-up.
        init_from_environment();
        debug("zendrift::main", "through stderr", {text("k", "v")});
        info("hyper", "filtered out");
        const auto written = pipe.take();
        EXPECT_THAT(written, ::testing::EndsWith(" DEBUG zendrift::main: through stderr k=\"v\"\n"));
        // A single line break shows that the "hyper" event wrote nothing.
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1);
        EXPECT_EQ(written.find('\x1b'), std::string::npos);
    }
    {
        // "loud" is no level, so the default filter applies and Debug is dropped; the empty
        // NO_COLOR leaves colours on.
        ScopedEnv directives("ZENDRIFT_LOG", "zendrift=loud");
        ScopedEnv no_color("NO_COLOR", "");
        StderrPipe pipe;
        init_from_environment();
        debug("zendrift::main", "below the default");
        info("zendrift::main", "coloured");
        const auto written = pipe.take();
        EXPECT_THAT(written, ::testing::HasSubstr("\x1b[32m INFO\x1b[0m"));
        EXPECT_EQ(written.find("below the default"), std::string::npos);
    }
}

TEST_F(LogFacility, LosesLinesQuietlyWithoutStderr) {
    // Without a sink the lines go to stderr.
    init(Filter::everything(), false);
    StderrPipe pipe;
    // Keeps the pipe's write end alive while descriptor 2 is closed. The copy is closed again
    // before take(), which would otherwise never reach the end of the data.
    const int kept = ::dup(STDERR_FILENO);
    ::close(STDERR_FILENO);
    error("zendrift", "nowhere to go");
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    // A failed write must not disable the log: once descriptor 2 is back, lines arrive again.
    error("zendrift", "back again");
    const auto written = pipe.take();
    EXPECT_EQ(written.find("nowhere to go"), std::string::npos);
    EXPECT_THAT(written, ::testing::EndsWith("ERROR zendrift: back again\n"));
}

}  // namespace
}  // namespace zendrift::log
