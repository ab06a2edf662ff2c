/*
 * Answers HTTP requests to a loopback server from a folder of fixture files, with overrides a test
 * can set per path pattern. The constructor fills a shared State and registers one route whose
 * handler calls State::answer. That looks up an override, a delay and a hold under the lock, then
 * takes either the override or the result of from_fixtures, which picks records out of list files
 * or maps path and query to a file name. Bodies are adjusted on the way out, so addresses point at
 * the running server and times lie near the present. The other FakeServices methods change the
 * State's maps or filter what the server recorded.
 */
#include "fake_services.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include <boost/json.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/url_view.hpp>
#include <fmt/format.h>

#include "platform/clock.hpp"

namespace zendrift::testing_support {

namespace json = boost::json;
namespace fs = std::filesystem;

namespace {

// Paths whose answer a query key picks, with those keys in file-name order.
struct KeyedPath {
    // Compared with the whole request path, so a trailing slash here is significant.
    std::string_view path;
    // At most two keys, joined in this order whatever order the request uses; stem_for passes over
    // empty ones.
    std::array<std::string_view, 2> keys;
};
constexpr std::array<KeyedPath, 4> KEYED_PATHS{{
    {"/v1/players/hero-stats", {"account_ids", ""}},
    {"/v1/analytics/item-stats", {"hero_id", "account_id"}},
    {"/v1/analytics/hero-build-stats", {"hero_ids", "account_id"}},
    {"/ISteamUser/ResolveVanityURL/v1/", {"vanityurl", ""}},
}};

// Stands in JSON fixture bodies where the base address belongs; served_body replaces it. Picture
// files are sent without this step.
constexpr std::string_view PLACEHOLDER = "{{BASE}}";
// Only integers directly under these keys are moved in time. served_body also searches the raw
// text for them to decide whether parsing is needed at all.
constexpr std::array<std::string_view, 2> TIME_KEYS{"start_time", "last_played"};

// Gives nullopt when the file cannot be opened and an empty string when it is empty; from_fixtures
// relies on the difference to tell a missing file from an empty body.
std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty one matches at every position and the
// loop would not end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string lower_ascii(std::string_view text) {
    std::string lowered(text);
    // std::tolower is undefined for negative values, which a plain char holds for non-ASCII bytes
    // where char is signed; hence the cast to unsigned char.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

using Query = std::vector<std::pair<std::string, std::string>>;

// Splits the query of a request target into decoded pairs in their order, duplicates included. A
// target that does not parse gives an empty list, as if it had no query.
Query decoded_query(std::string_view target) {
    Query pairs;
    auto parsed = boost::urls::parse_origin_form(target);
    if (!parsed) return pairs;
    // The option makes a plus sign decode to a space, so "a+b" is read as "a b".
    for (const auto& param : parsed->params(boost::urls::encoding_opts(true))) {
        pairs.emplace_back(param.key, param.has_value ? param.value : std::string());
    }
    return pairs;
}

// The first of several equal keys wins. A key present without a value gives an empty string, an
// absent key nullopt.
std::optional<std::string> query_value(const Query& query, std::string_view key) {
    for (const auto& [name, value] : query) {
        if (name == key) return value;
    }
    return std::nullopt;
}

// Walks arrays and objects to any depth and changes the tree in place. With a shift of 86'400, a
// start_time of 1'749'988'800 becomes 1'750'075'200.
void shift_times(json::value& value, std::int64_t shift) {
    if (auto* array = value.if_array()) {
        for (json::value& element : *array) shift_times(element, shift);
    } else if (auto* object = value.if_object()) {
        for (auto& [key, element] : *object) {
            const bool is_time = std::ranges::find(TIME_KEYS, std::string_view(key)) != TIME_KEYS.end();
            // A time key holding something other than an integer, such as null, takes the other
            // branch and stays as it is.
            if (is_time && element.is_int64()) {
                element = element.as_int64() + shift;
            } else {
                shift_times(element, shift);
            }
        }
    }
}

ScriptedResponse not_found(std::string_view target) {
    return ScriptedResponse::text(fmt::format("no fixture for {}", target), 404);
}

// Turns a request path into one relative to the folder. The leading slash must go, because joining
// an absolute path with the filesystem "/" operator would discard the folder.
// "/ISteamUser/ResolveVanityURL/v1/" becomes "ISteamUser/ResolveVanityURL/v1".
std::string trimmed_path(std::string_view path) {
    std::string relative(path.substr(path.starts_with('/') ? 1 : 0));
    if (relative.ends_with('/')) relative.pop_back();
    return relative;
}

}  // namespace

bool path_matches(std::string_view pattern, std::string_view path) {
    if (pattern.ends_with('*')) return path.starts_with(pattern.substr(0, pattern.size() - 1));
    return pattern == path;
}

struct FakeServices::State {
    // The folder, base and shift are set in the FakeServices constructor before the route exists
    // and not changed afterwards, so request handlers read them without the lock.
    fs::path folder;
    std::string base;
    std::int64_t shift = 0;

    // The two settings of a pattern are independent. `failure` also carries the replacement bodies
    // set by FakeServices::answer, so it need not be an error.
    struct Switch {
        std::optional<std::chrono::milliseconds> delay;
        std::optional<ScriptedResponse> failure;
    };
    mutable std::mutex lock;
    std::map<std::string, Switch, std::less<>> switches;  // guarded by lock
    // Pattern to the server's name of its hold: a new name for every hold,
    // since the server lets pass at once whatever comes under a released one.
    std::map<std::string, std::string, std::less<>> holds;  // guarded by lock
    std::size_t holds_made = 0;                              // guarded by lock

    // The switch of the best pattern for `path` among those that `has` accepts.
    template <class Has>
    const Switch* best(std::string_view path, Has has) const {
        const Switch* found = nullptr;
        std::size_t found_length = 0;
        for (const auto& [pattern, value] : switches) {
            if (!has(value) || !path_matches(pattern, path)) continue;
            if (!pattern.ends_with('*')) return &value;
            if (found == nullptr || pattern.size() > found_length) {
                found = &value;
                found_length = pattern.size();
            }
        }
        return found;
    }

    // Failure, delay and hold are each looked up on their own, so they may come from three
    // different patterns and still apply to one request.
    ScriptedResponse answer(const RecordedRequest& request) const {
        std::optional<ScriptedResponse> failure;
        std::chrono::milliseconds delay{0};
        std::string hold;
        {
            // The settings are copied out under the lock because the lookups return pointers into
            // the maps. Reading and parsing fixtures happens after it is released, so a large file
            // does not block other requests or the test's own calls.
            const std::lock_guard guard(lock);
            const std::string_view path = request.path();
            if (const Switch* failing = best(path, [](const Switch& s) { return s.failure.has_value(); })) {
                failure = failing->failure;
            }
            if (const Switch* slow = best(path, [](const Switch& s) { return s.delay.has_value(); })) {
                delay = *slow->delay;
            }
            if (const std::string* held = best_hold(path)) hold = *held;
        }
        // Delay and hold are put on the response whether it is an override or a fixture.
        ScriptedResponse response = failure ? std::move(*failure) : safely_from_fixtures(request);
        return std::move(response).after(delay).held(std::move(hold));
    }

    // The hold name of the best pattern for `path`, the same way as best().
    const std::string* best_hold(std::string_view path) const {
        const std::string* found = nullptr;
        std::size_t found_length = 0;
        for (const auto& [pattern, name] : holds) {
            if (!path_matches(pattern, path)) continue;
            if (!pattern.ends_with('*')) return &name;
            if (found == nullptr || pattern.size() > found_length) {
                found = &name;
                found_length = pattern.size();
            }
        }
        return found;
    }

    // A broken fixture shows as a 500 naming it, not as a dead server thread.
    ScriptedResponse safely_from_fixtures(const RecordedRequest& request) const {
        // Besides malformed JSON this catches a missing list file, a record without an expected
        // key, and a status line or limit that is not a number.
        try {
            return from_fixtures(request);
        } catch (const std::exception& error) {
            return ScriptedResponse::text(fmt::format("fixture for {} unusable: {}", request.target, error.what()), 500);
        }
    }

    // A JSON body of the folder as served: the placeholder replaced, the times moved.
    std::string served_body(std::string text) const {
        // The placeholder is replaced in the text before any parsing, so it may stand in the
        // middle of a longer string.
        text = replace_all(std::move(text), PLACEHOLDER, base);
        const bool has_times = std::ranges::any_of(
            TIME_KEYS, [&](std::string_view key) { return text.find(key) != std::string::npos; });
        // Without a time key the text goes out with its formatting kept and is not checked as
        // JSON. Otherwise it is parsed and written anew, which changes the whitespace.
        if (!has_times) return text;
        json::value value = json::parse(text);
        shift_times(value, shift);
        return json::serialize(value);
    }

    json::array records_of(std::string_view file) const {
        const std::optional<std::string> text = read_file(folder / file);
        // Thrown to the caller: a request turns it into a 500 through safely_from_fixtures, while
        // fixture_targets lets it reach the test.
        if (!text) throw std::runtime_error(fmt::format("missing fixture {}", file));
        return json::parse(served_body(*text)).as_array();
    }

    ScriptedResponse json_answer(const json::array& records) const {
        return ScriptedResponse::json(json::serialize(records));
    }

    // Records come in the order of the ids asked for, not of the file. Ids without a record are
    // left out, so the answer may be an empty array with no error status, and an id given twice
    // yields its record twice.
    ScriptedResponse steam_profiles(const Query& query) const {
        const json::array all = records_of("v1/players/steam.json");
        json::array chosen;
        std::istringstream ids(query_value(query, "account_ids").value_or(""));
        for (std::string id; std::getline(ids, id, ',');) {
            for (const json::value& record : all) {
                if (std::to_string(record.at("account_id").to_number<std::uint64_t>()) == id) chosen.push_back(record);
            }
        }
        return json_answer(chosen);
    }

    // Matches the search text anywhere in the name, ignoring ASCII case, and returns hits in file
    // order up to the limit. An empty or absent search text matches each record.
    ScriptedResponse steam_search(const Query& query) const {
        const json::array all = records_of("v1/players/steam.json");
        const std::string wanted = lower_ascii(query_value(query, "search_query").value_or(""));
        const std::size_t limit = std::stoul(query_value(query, "limit").value_or("100"));
        json::array chosen;
        for (const json::value& record : all) {
            if (chosen.size() >= limit) break;
            if (lower_ascii(record.at("personaname").as_string()).find(wanted) != std::string::npos) {
                chosen.push_back(record);
            }
        }
        return json_answer(chosen);
    }

    ScriptedResponse build(const Query& query) const {
        // An absent build_id becomes an empty string, which equals no number, so the answer is an
        // empty array.
        const std::string wanted = query_value(query, "build_id").value_or("");
        json::array chosen;
        for (const json::value& entry : records_of("v1/builds.json")) {
            const auto id = entry.at("hero_build").at("hero_build_id").to_number<std::uint64_t>();
            if (std::to_string(id) == wanted) chosen.push_back(entry);
        }
        return json_answer(chosen);
    }

    // The file stem (without ".json") that answers a path and its query.
    std::string stem_for(std::string_view path, const Query& query) const {
        std::string stem = trimmed_path(path);
        // from_fixtures appends the extension itself, so one already in the path is cut off here
        // to avoid doubling it.
        if (stem.ends_with(".json")) stem.resize(stem.size() - 5);
        for (const KeyedPath& keyed : KEYED_PATHS) {
            if (keyed.path != path) continue;
            std::string name;
            // Only the listed keys enter the file name; other query parameters are ignored.
            // "/v1/analytics/item-stats?account_id=1001&hero_id=7" leads to the stem
            // "v1/analytics/item-stats/hero_id=7,account_id=1001".
            for (std::string_view key : keyed.keys) {
                if (key.empty()) continue;
                const std::optional<std::string> value = query_value(query, key);
                if (!value) continue;
                if (!name.empty()) name += ',';
                name += fmt::format("{}={}", key, *value);
            }
            stem += "/" + name;
        }
        return stem;
    }

    ScriptedResponse from_fixtures(const RecordedRequest& request) const {
        const std::string_view path = request.path();
        const Query query = decoded_query(request.target);
        // These three paths select records from a shared list file, so they must be handled before
        // the lookup by file name.
        if (path == "/v1/players/steam") return steam_profiles(query);
        if (path == "/v1/players/steam-search") return steam_search(query);
        if (path == "/v1/builds") return build(query);
        if (path.starts_with("/pictures/") && path.find("..") == std::string_view::npos) {
            const std::optional<std::string> bytes = read_file(folder / trimmed_path(path));
            if (!bytes) return not_found(request.target);
            return ScriptedResponse::text(*bytes).with_header("Content-Type", "image/png");
        }
        if (path.find("..") != std::string_view::npos) return not_found(request.target);

        const std::string stem = stem_for(path, query);
        const std::optional<std::string> body = read_file(folder / (stem + ".json"));
        const std::optional<std::string> status = read_file(folder / (stem + ".status"));
        // Either file is enough: a .status file alone gives an answer with an empty body, a .json
        // file alone keeps the status that ScriptedResponse::json sets.
        if (!body && !status) return not_found(request.target);
        ScriptedResponse response = ScriptedResponse::json(body ? served_body(*body) : std::string());
        if (status) {
            // The first line is the status code and the rest are headers. The lines "429" and
            // "Retry-After: 30" give status 429 with that one header; lines without a colon are
            // skipped.
            std::istringstream lines(*status);
            std::string line;
            std::getline(lines, line);
            response.status = static_cast<std::uint16_t>(std::stoi(line));
            while (std::getline(lines, line)) {
                const std::size_t colon = line.find(':');
                if (colon == std::string::npos) continue;
                const std::size_t value = line.find_first_not_of(' ', colon + 1);
                response = std::move(response).with_header(line.substr(0, colon),
                                                           value == std::string::npos ? "" : line.substr(value));
            }
        }
        return response;
    }
};

fs::path FakeServices::default_folder() { return fs::path(ZENDRIFT_FIXTURES_DIR) / "api" / "e2e"; }

// The State must be complete before route_prefix is called, since a request may reach the handler
// from then on. The shift is taken once, so times served by one fake stay consistent however long
// the test runs.
FakeServices::FakeServices(LoopbackHttpServer& server, fs::path folder, std::string public_base)
    : server_(server), state_(std::make_shared<State>()) {
    state_->folder = std::move(folder);
    state_->base = public_base.empty() ? server.base_url() : std::move(public_base);
    state_->shift = platform::unix_now() - FIXTURE_NOW;
    // The handler holds its own shared_ptr to the State rather than `this`, so the State lives as
    // long as the handler does, even after the FakeServices object is gone.
    server_.route_prefix("/", [state = state_](const RecordedRequest& request) { return state->answer(request); });
}

FakeServices::~FakeServices() = default;

std::string FakeServices::base_url() const { return server_.base_url(); }

std::string FakeServices::url(std::string_view target) const { return server_.url(target); }

const fs::path& FakeServices::folder() const { return state_->folder; }

std::int64_t FakeServices::served_time(std::int64_t fixture_time) const { return fixture_time + state_->shift; }

std::int64_t FakeServices::shift() const { return state_->shift; }

// Replaces an earlier delay of the same pattern and leaves its failure alone. A delay of zero
// still counts as set, so it can exempt one path from a slower prefix.
void FakeServices::slow(std::string pattern, std::chrono::milliseconds delay) {
    const std::lock_guard guard(state_->lock);
    state_->switches[std::move(pattern)].delay = delay;
}

void FakeServices::hold(std::string pattern) {
    const std::lock_guard guard(state_->lock);
    // The name is built before `pattern` is moved from. Holding "/probe", releasing it and holding
    // it again gives "/probe#1" and then "/probe#2".
    std::string name = fmt::format("{}#{}", pattern, ++state_->holds_made);
    // Held already: the answers waiting stay under the same hold.
    state_->holds.emplace(std::move(pattern), std::move(name));
}

// Needs the same pattern text that was given to hold(); a pattern not held is ignored. The entry
// is erased before the server is told, so requests looked up from then on no longer receive the
// old name.
void FakeServices::release(const std::string& pattern) {
    std::string name;
    {
        const std::lock_guard guard(state_->lock);
        const auto found = state_->holds.find(pattern);
        if (found == state_->holds.end()) return;
        name = std::move(found->second);
        state_->holds.erase(found);
    }
    // Called after the State's lock is released, so request handlers can go on looking up their
    // settings meanwhile.
    server_.release(name);
}

std::size_t FakeServices::in_flight(std::string_view pattern) const {
    std::size_t count = 0;
    for (const std::string& target : server_.in_flight()) {
        // Patterns apply to the path alone, so the query is cut off; without a question mark the
        // whole target is kept.
        const std::string_view path = std::string_view(target).substr(0, target.find('?'));
        count += path_matches(pattern, path) ? 1 : 0;
    }
    return count;
}

void FakeServices::fail(std::string pattern, std::uint16_t status, std::string body,
                        std::vector<std::pair<std::string, std::string>> headers) {
    ScriptedResponse failure = ScriptedResponse::text(std::move(body), status);
    for (auto& [name, value] : headers) failure = std::move(failure).with_header(std::move(name), std::move(value));
    const std::lock_guard guard(state_->lock);
    // Overwrites an earlier fail() or answer() of the pattern but keeps its delay.
    state_->switches[std::move(pattern)].failure = std::move(failure);
}

// Uses the same slot as fail(), so the later call of the two wins. The body is sent as given,
// without placeholder or time changes, which suits text from fixture_body() because that has
// already been through them.
void FakeServices::answer(std::string pattern, std::string body) {
    ScriptedResponse changed = ScriptedResponse::json(std::move(body));
    const std::lock_guard guard(state_->lock);
    state_->switches[std::move(pattern)].failure = std::move(changed);
}

// Goes straight to the fixtures: overrides, delays and holds do not apply, and the server records
// no request. A missing or broken fixture is not reported as an error here; its message comes back
// as the body.
std::string FakeServices::fixture_body(std::string_view target) const {
    return state_->safely_from_fixtures(RecordedRequest{.method = "GET", .target = std::string(target), .headers = {}}).body;
}

// Removes the entry stored under exactly this text, so normal("*") clears what was set for "*" and
// not the settings of other patterns.
void FakeServices::normal(const std::string& pattern) {
    const std::lock_guard guard(state_->lock);
    state_->switches.erase(pattern);
}

// Holds are kept in a separate map and stay in force until released one by one.
void FakeServices::all_normal() {
    const std::lock_guard guard(state_->lock);
    state_->switches.clear();
}

std::size_t FakeServices::count(std::string_view pattern) const { return targets(pattern).size(); }

// Matches on the path but returns targets with their query, so a test can check the parameters
// sent.
std::vector<std::string> FakeServices::targets(std::string_view pattern) const {
    std::vector<std::string> found;
    for (const RecordedRequest& request : server_.requests()) {
        if (path_matches(pattern, request.path())) found.push_back(request.target);
    }
    return found;
}

std::vector<RecordedRequest> FakeServices::requests() const { return server_.requests(); }

// Works stem_for backwards, from file names to request targets. The set merges a .json and a
// .status file of the same stem into one target and gives a sorted result.
std::vector<std::string> FakeServices::fixture_targets() const {
    std::set<std::string> targets;
    for (const auto& entry : fs::recursive_directory_iterator(state_->folder)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".json" && file.extension() != ".status")) continue;
        const std::string stem = fs::relative(file, state_->folder).replace_extension().generic_string();
        // These list files answer through their records, which are added one by one below.
        if (stem == "v1/players/steam" || stem == "v1/builds") continue;
        const std::size_t slash = stem.rfind('/');
        const std::string parent = slash == std::string::npos ? std::string() : stem.substr(0, slash);
        const auto keyed = std::ranges::find_if(KEYED_PATHS, [&](const KeyedPath& k) { return trimmed_path(k.path) == parent; });
        if (keyed == KEYED_PATHS.end()) {
            // Files at the top answer the addresses that end in ".json" themselves.
            targets.insert("/" + stem + (parent.empty() ? ".json" : ""));
            continue;
        }
        // The table's own path is used, which restores a trailing slash lost in the folder name.
        // "v1/analytics/item-stats/hero_id=7,account_id=1001.json" becomes
        // "/v1/analytics/item-stats?hero_id=7&account_id=1001".
        targets.insert(std::string(keyed->path) + "?" + replace_all(stem.substr(slash + 1), ",", "&"));
    }
    for (const json::value& record : state_->records_of("v1/players/steam.json")) {
        targets.insert(fmt::format("/v1/players/steam?account_ids={}", record.at("account_id").to_number<std::uint64_t>()));
    }
    for (const json::value& entry : state_->records_of("v1/builds.json")) {
        const auto id = entry.at("hero_build").at("hero_build_id").to_number<std::uint64_t>();
        targets.insert(fmt::format("/v1/builds?build_id={}&only_latest=true", id));
    }
    return {targets.begin(), targets.end()};
}

}  // namespace zendrift::testing_support
