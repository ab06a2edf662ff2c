#pragma once
// Scripted answers of the statistics API for players, shaped as the real
// ones, and a cached catalogue, for the tests of the profile and the search.

#include <QAbstractItemModel>
#include <QVariant>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/support/app_fixture.hpp"
#include "app/support/model_values.hpp"
#include "domain/cache_json.hpp"
#include "infra/support/image_encoding.hpp"
#include "platform/clock.hpp"

namespace zendrift::testing_support {

// One match of a history answer.
struct WireMatch {
    std::uint64_t match_id = 1;
    std::uint32_t hero_id = 7;
    std::int64_t start_time = 0;
    std::uint32_t game_mode = 1;
    std::uint32_t match_mode = 4;  // with game mode 1: 4 ranked, 1 standard, 2 private lobby
    bool won = true;
    std::uint32_t kills = 5, deaths = 2, assists = 7;
    std::uint32_t souls = 25'000;
    std::uint32_t duration = 1'800;
};

inline std::string history_json(const std::vector<WireMatch>& matches) {
    std::string body = "[";
    for (const WireMatch& m : matches) {
        if (body.size() > 1) body += ",";
        body += fmt::format(
            R"({{"match_id":{},"hero_id":{},"start_time":{},"game_mode":{},"match_mode":{},"player_team":1,)"
            R"("player_kills":{},"player_deaths":{},"player_assists":{},"net_worth":{},"match_duration_s":{},)"
            R"("match_result":{}}})",
            m.match_id, m.hero_id, m.start_time, m.game_mode, m.match_mode, m.kills, m.deaths, m.assists, m.souls,
            m.duration, m.won ? 1 : 0);
    }
    return body + "]";
}

inline std::string png_body(int edge) {
    const Bytes png = pattern_png(edge, edge);
    return std::string(reinterpret_cast<const char*>(png.data()), png.size());
}

// The players the loopback server knows: their names and histories; a
// player's answers can be held (until server.release of the hold's name) or
// failing. The Steam profile answer lists every account
// asked for that it knows.
class PlayerRoutes {
public:
    struct Player {
        std::string name;
        std::vector<WireMatch> history;
        std::string hold;  // empty: answered at once
        std::uint16_t failing_status = 0;  // 0: answers
    };

    explicit PlayerRoutes(LoopbackHttpServer& server) : server_(server) {
        server_.route("/v1/players/steam", [this](const RecordedRequest& request) {
            std::lock_guard lock(mutex_);
            const std::string query(request.query());
            const std::string account = query.substr(query.find('=') + 1);
            const auto found = players_.find(account);
            if (found == players_.end()) return ScriptedResponse::json("[]");
            if (found->second.failing_status != 0) return ScriptedResponse::status_only(found->second.failing_status);
            return ScriptedResponse::json(fmt::format(R"([{{"account_id":{},"personaname":"{}","avatarfull":"{}"}}])",
                                                      account, found->second.name,
                                                      server_.url("/avatars/" + account + ".png")))
                .held(found->second.hold);
        });
        server_.route_prefix("/avatars/", [](const RecordedRequest&) { return ScriptedResponse::text(png_body(32)); });
        server_.route_prefix("/icons/", [](const RecordedRequest&) { return ScriptedResponse::text(png_body(16)); });
    }

    void set(std::uint32_t account, Player player) {
        const std::string id = std::to_string(account);
        {
            std::lock_guard lock(mutex_);
            players_[id] = player;
        }
        server_.route(fmt::format("/v1/players/{}/rank", id), ScriptedResponse::json(R"({"badge": 113})"));
        server_.route(fmt::format("/v1/players/{}/match-history", id), [this, id](const RecordedRequest&) {
            std::lock_guard lock(mutex_);
            const Player& known = players_.at(id);
            if (known.failing_status != 0) return ScriptedResponse::status_only(known.failing_status);
            return ScriptedResponse::json(history_json(known.history)).held(known.hold);
        });
    }

    void fail(std::uint32_t account, std::uint16_t status) {
        std::lock_guard lock(mutex_);
        players_.at(std::to_string(account)).failing_status = status;
    }

private:
    LoopbackHttpServer& server_;
    std::mutex mutex_;
    std::map<std::string, Player> players_;
};

// Heroes 7 "Haze" and 8 "Wraith" with icons, 9 "Lash" without, and rank 11.
inline domain::CatalogData test_catalog(const LoopbackHttpServer& server) {
    domain::CatalogData catalog;
    catalog.heroes = {domain::Hero{7, "Haze", server.url("/icons/7.png")},
                      domain::Hero{8, "Wraith", server.url("/icons/8.png")}, domain::Hero{9, "Lash", std::nullopt}};
    domain::RankTier tier;
    tier.tier = 11;
    tier.name = "Eternus";
    tier.badge_url = server.url("/icons/rank11.png");
    catalog.ranks = {tier};
    return catalog;
}

}  // namespace zendrift::testing_support
