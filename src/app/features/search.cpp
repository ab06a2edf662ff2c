/*
 * Turns what is typed into the player search field into an opened profile or a list of hits. An
 * edit clears the old answer and, when the text parses as a player name, starts a delayed search;
 * a submit opens the first listed row, else the account the text names, else searches at once.
 * Both kinds of search meet in run, which has answer_of shape the result and show_answer put it on
 * the page. They share the feature's one slot, which cancel aborts.
 */
#include "app/features/search.hpp"

#include <utility>
#include <variant>

#include "app/bridge/post.hpp"
#include "app/bridge/ui_error_code.hpp"
#include "app/bridge/view_load.hpp"
#include "app/features/player.hpp"
#include "app/features/search_rows.hpp"
#include "app/globals/row_roles.hpp"
#include "app/globals/globals_holder.hpp"
#include "core/services/search.hpp"
#include "domain/text/decimal_id.hpp"
#include "core/view/labels.hpp"
#include "core/view/load_outcome.hpp"
#include "core/view/view_images.hpp"
#include "domain/steam/player_query.hpp"
#include "infra/images/load_image.hpp"
#include "infra/runtime/sleep.hpp"
#include "platform/log.hpp"

namespace zendrift::app::features::search {
namespace {

// The account of the list's first row, when the list has one that parses.
std::optional<std::uint32_t> first_listed_account(const PlayerState& state) {
    const QAbstractItemModel* results = state.search_results();
    if (results == nullptr || results->rowCount() == 0) return std::nullopt;
    // The role is found by its name, so the string must equal the one registered in
    // search_rows.hpp; with no such role the list counts as having no usable row.
    const int role = results->roleNames().key("account_text", -1);
    if (role < 0) return std::nullopt;
    const QString account = results->data(results->index(0, 0), role).toString();
    return text::parse_u32(account.toStdString());
}

// Loads the pictures in one batch, then pairs them with the players by address. Three players of
// whom one has no avatar_url give two addresses but still three hits, in the players' order.
boost::asio::awaitable<std::vector<PlayerHit>> with_avatars(images::ImageStores stores,
                                                            std::vector<domain::PlayerProfile> players) {
    std::vector<std::string> addresses;
    for (const domain::PlayerProfile& player : players) {
        // Copied, not moved: the address is needed again below as the key into the loaded
        // pictures.
        if (player.avatar_url) addresses.push_back(*player.avatar_url);
    }
    auto loading = images::load_many(std::move(stores), std::move(addresses), view::avatar_edge);
    const images::PictureMap avatars = co_await std::move(loading);
    std::vector<PlayerHit> hits;
    hits.reserve(players.size());
    for (domain::PlayerProfile& player : players) {
        PlayerHit& hit = hits.emplace_back();
        hit.name = std::move(player.persona_name);
        hit.account = player.account_id;
        if (player.avatar_url) {
            // A picture that is not in the map leaves the avatar empty; the player stays in the
            // list.
            if (const auto found = avatars.find(*player.avatar_url); found != avatars.end()) hit.avatar = found->second;
        }
    }
    co_return hits;
}

// What a search gives the field. A failure of a search nobody submitted is not shown.
namespace answers {
struct Unshown {};
struct Failed {
    UiErrorCode::Value code;
};
struct Resolved {
    std::uint32_t account = 0;
};
struct Found {
    // Empty when nobody matched; show_results then raises the no-match hint.
    std::vector<PlayerHit> players;
};
}  // namespace answers
using SearchAnswer = std::variant<answers::Unshown, answers::Failed, answers::Resolved, answers::Found>;

// Turns the service's result into one SearchAnswer. The parameters are taken by value because the
// coroutine may be suspended while the avatars load.
boost::asio::awaitable<SearchAnswer> answer_of(images::ImageStores stores, services::search::SearchResult result,
                                               bool submitted) {
    if (!result) {
        // Leaves before the log line, so a failed search while typing is not logged here either.
        if (!submitted) co_return answers::Unshown{};
        log::info(LOG_TARGET, "search failed", {log::display("error", result.error().display())});
        co_return answers::Failed{bridge::to_interface(view::ui_error_code(result.error()))};
    }
    if (const auto* resolved = result->get_if<services::search::SearchOutcome::Resolved>()) {
        co_return answers::Resolved{resolved->account_id};
    }
    const auto* found = result->get_if<services::search::SearchOutcome::Players>();
    // An outcome that is neither Resolved nor Players gives an empty list, which is shown as no
    // match.
    std::vector<domain::PlayerProfile> players = found ? found->players : std::vector<domain::PlayerProfile>{};
    auto loading = with_avatars(std::move(stores), std::move(players));
    std::vector<PlayerHit> hits = co_await std::move(loading);
    co_return answers::Found{std::move(hits)};
}

// Unshown matches none of the branches, so the page stays as it is.
void show_answer(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals, SearchAnswer answer) {
    if (auto* failed = std::get_if<answers::Failed>(&answer)) {
        show_error(globals, failed->code);
    } else if (const auto* resolved = std::get_if<answers::Resolved>(&answer)) {
        open_resolved(feature, globals, resolved->account);
    } else if (auto* found = std::get_if<answers::Found>(&answer)) {
        show_results(globals, std::move(found->players));
    }
}

void start(const std::shared_ptr<SearchFeature>& feature, std::string text, bool submitted) {
    // The lambda refers to this function's parameters and moves the text out, so it is fit for one
    // call made before start returns. The coroutine it creates takes its own feature and text by
    // value.
    feature->slot.start(*feature->bridge->runtime, [&feature, &text, submitted](RequestTicket ticket) {
        if (submitted) return run(feature, std::move(ticket), std::move(text), true);
        return debounce(feature, std::move(ticket), std::move(text));
    });
}

}  // namespace

void cancel(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals) {
    feature->slot.abort();
    PlayerState* state = globals.player_state();
    // With an empty list in place, first_listed_account finds no row and Enter goes by the typed
    // text again.
    state->set_search_results(to_model(std::vector<PlayerSearchResultRow>{}));
    state->set_search_no_match(false);
    state->set_search_error(UiErrorCode::None);
}

// Each edit cancels the wait before it: with edits at 0, 200 and 400 ms the first two waits are
// cut short and the search begins at about 700 ms.
boost::asio::awaitable<void> debounce(std::shared_ptr<SearchFeature> feature, RequestTicket ticket, std::string text) {
    auto waiting = runtime::sleep_for(typing_pause);
    co_await std::move(waiting);
    // The same ticket goes on to the search, so the pause and the search are one request to the
    // slot.
    auto searching = run(std::move(feature), std::move(ticket), std::move(text), false);
    co_await std::move(searching);
}

// Hands load_once the search, the step that builds the answer and the step that shows it.
// `submitted` matters only to answer_of, which decides by it whether a failure is shown.
boost::asio::awaitable<void> run(std::shared_ptr<SearchFeature> feature, RequestTicket ticket, std::string text,
                                 bool submitted) {
    const std::shared_ptr<Bridge> bridge = feature->bridge;
    const services::search::SearchService service{bridge->services.api, bridge->services.steam};
    // `text` and `service` stay in this coroutine's frame until the load below has been awaited.
    boost::asio::awaitable<services::search::SearchResult> searching = services::search::search(text, service);
    // A plain lambda that calls a coroutine: answer_of receives its own copies, so it does not
    // depend on the lambda's captures once it is suspended.
    auto build = [stores = images::ImageStores{bridge->images.store, bridge->images.memory},
                  submitted](services::search::SearchResult result) {
        return answer_of(stores, std::move(result), submitted);
    };
    auto shown = [feature](GlobalsHolder& live, SearchAnswer answer) { show_answer(feature, live, std::move(answer)); };
    auto loading = bridge::load_once(bridge->globals, std::move(ticket), std::move(searching), std::move(build),
                                     std::move(shown));
    co_await std::move(loading);
}

// When reached from show_answer the request has already delivered its answer, so aborting the slot
// loses nothing.
void open_resolved(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals, std::uint32_t account) {
    cancel(feature, globals);
    player::open(feature->player, globals, account);
}

void show_results(GlobalsHolder& globals, std::vector<PlayerHit> players) {
    PlayerState* state = globals.player_state();
    state->set_search_no_match(players.empty());
    std::vector<PlayerSearchResultRow> rows;
    rows.reserve(players.size());
    for (PlayerHit& player : players) {
        PlayerSearchResultRow& row = rows.emplace_back();
        row.name = player.name.value_or(std::string());
        // Plain decimal, because first_listed_account and on_open_player parse this text back into
        // the number: 12345 becomes "12345" and returns as 12345.
        row.account_text = std::to_string(player.account);
        row.initial = view::initial(row.name);
        // Must be worked out before the next line moves the picture away.
        row.has_avatar = PictureHandle(player.avatar).has_picture();
        row.avatar = std::move(player.avatar);
    }
    state->set_search_results(to_model(rows));
}

void show_error(GlobalsHolder& globals, UiErrorCode::Value code) {
    globals.player_state()->set_search_error(code);
}

void on_search_edited(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals, std::string_view text) {
    // Runs for every edit, even one that starts no search, so the list shown does not outlive the
    // text it was found for.
    cancel(feature, globals);
    const auto query = domain::steam::parse_query(text);
    // Text that names an account, or does not parse, waits for Enter.
    if (!query || !query->get_if<domain::steam::PlayerQuery::PlayerName>()) return;
    start(feature, std::string(text), false);
}

void on_search_submitted(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals, std::string_view text) {
    // The listed row wins over the text. The number is held by value, so it survives the clearing
    // of the list in cancel.
    if (const std::optional<std::uint32_t> first = first_listed_account(*globals.player_state())) {
        cancel(feature, globals);
        player::open(feature->player, globals, *first);
        return;
    }
    // An identifier names its account without a request.
    const auto query = domain::steam::parse_query(text);
    // Text that does not parse also gives null here and goes on to the submitted search, where a
    // failure is shown.
    if (const auto* account = query ? query->get_if<domain::steam::PlayerQuery::AccountId>() : nullptr) {
        open_resolved(feature, globals, account->id);
        return;
    }
    start(feature, std::string(text), true);
}

void on_open_player(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals, std::string_view account) {
    const std::optional<std::uint32_t> parsed = text::parse_u32(account);
    // Text that is not a 32-bit number is ignored before cancel, so the list stays.
    if (!parsed) return;
    cancel(feature, globals);
    player::open(feature->player, globals, *parsed);
}

void install(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals) {
    const GlobalsHandle handle(globals);
    PlayerState* state = globals.player_state();
    // The handlers share ownership of the feature but hold only a handle to the globals; when
    // upgrade gives null, the event is dropped.
    state->install(&PlayerState::search_edited, [handle, feature](const QString& text) {
        if (GlobalsHolder* live = handle.upgrade()) on_search_edited(feature, *live, text.toStdString());
    });
    state->install(&PlayerState::search_submitted, [handle, feature](const QString& text) {
        if (GlobalsHolder* live = handle.upgrade()) on_search_submitted(feature, *live, text.toStdString());
    });
    state->install(&PlayerState::open_player, [handle, feature](const QString& account) {
        if (GlobalsHolder* live = handle.upgrade()) on_open_player(feature, *live, account.toStdString());
    });
}

}  // namespace zendrift::app::features::search
