/*
 * Decodes the answers that describe heroes, items, ranks and a single hero build. As with the
 * statistics, private structs mirror the JSON, Schema specialisations name its keys, and the
 * decoders convert wire values to domain types. Optional members carry the difference between a
 * given and an absent value up to the conversion, which then skips the element, falls back to
 * another value or uses a default. The three list decoders go through detail::decode_list, while
 * the build decoder reads the list itself because it wants only the first entry.
 */
#include "infra/api/assets.hpp"

#include <algorithm>
#include <map>

#include "domain/text/unicode.hpp"
#include "infra/api/decoding.hpp"

namespace zendrift::api {
namespace {

struct HeroImages {
    std::optional<std::string> icon_image_small;
};

struct HeroAsset {
    std::uint32_t id = 0;
    std::string name;
    HeroImages images;
};

// Which optional members are missing decides the outcome in decode_item_assets: without a slot or
// tier the item is dropped, without a cost it counts as 0, and without shop_image the other image
// is used.
struct ItemAsset {
    std::uint32_t id = 0;
    std::string class_name;
    std::string name;
    std::optional<std::string> shop_image;
    std::optional<std::string> image;
    std::optional<std::string> item_slot_type;
    std::optional<std::uint8_t> item_tier;
    std::optional<std::uint32_t> cost;
};

struct RankAsset {
    std::uint8_t tier = 0;
    std::string name;
    // A map and not fixed members, because the division keys are composed at run time and looked
    // up by name.
    std::map<std::string, std::optional<std::string>> images;
};

struct Mod {
    std::uint32_t ability_id = 0;
};

struct Category {
    std::optional<std::string> name;
    // A category without this list is passed over when the build is converted.
    std::optional<std::vector<Mod>> mods;
};

// Exists only to follow the nesting of the JSON; build_from_wire reads straight through it.
struct Details {
    std::vector<Category> mod_categories;
};

struct Build {
    std::uint32_t hero_build_id = 0;
    std::uint32_t hero_id = 0;
    std::string name;
    std::optional<std::string> description;
    Details details;
};

// The list holds builds one level down, under their own key, so this wrapper is needed to reach
// them.
struct Entry {
    Build hero_build;
};

}  // namespace
}  // namespace zendrift::api

namespace zendrift::domain::json {

template <>
struct Schema<api::HeroImages> {
    static constexpr std::string_view name = "HeroImages";
    static constexpr auto fields = std::tuple{field("icon_image_small", &api::HeroImages::icon_image_small)};
};

template <>
struct Schema<api::HeroAsset> {
    static constexpr std::string_view name = "HeroAsset";
    static constexpr auto fields = std::tuple{field("id", &api::HeroAsset::id), field("name", &api::HeroAsset::name),
                                              field("images", &api::HeroAsset::images)};
};

template <>
struct Schema<api::ItemAsset> {
    static constexpr std::string_view name = "ItemAsset";
    static constexpr auto fields = std::tuple{
        field("id", &api::ItemAsset::id),
        field("class_name", &api::ItemAsset::class_name),
        field("name", &api::ItemAsset::name),
        field("shop_image", &api::ItemAsset::shop_image),
        field("image", &api::ItemAsset::image),
        field("item_slot_type", &api::ItemAsset::item_slot_type),
        field("item_tier", &api::ItemAsset::item_tier),
        field("cost", &api::ItemAsset::cost),
    };
};

template <>
struct Schema<api::RankAsset> {
    static constexpr std::string_view name = "RankAsset";
    static constexpr auto fields = std::tuple{field("tier", &api::RankAsset::tier),
                                              field("name", &api::RankAsset::name),
                                              field("images", &api::RankAsset::images)};
};

// The nested types are described from the inside out: Mod, Category and Details have their schemas
// before Build and Entry, which contain them.
template <>
struct Schema<api::Mod> {
    static constexpr std::string_view name = "Mod";
    static constexpr auto fields = std::tuple{field("ability_id", &api::Mod::ability_id)};
};

template <>
struct Schema<api::Category> {
    static constexpr std::string_view name = "Category";
    static constexpr auto fields =
        std::tuple{field("name", &api::Category::name), field("mods", &api::Category::mods)};
};

template <>
struct Schema<api::Details> {
    static constexpr std::string_view name = "Details";
    static constexpr auto fields = std::tuple{field("mod_categories", &api::Details::mod_categories)};
};

template <>
struct Schema<api::Build> {
    static constexpr std::string_view name = "Build";
    static constexpr auto fields = std::tuple{
        field("hero_build_id", &api::Build::hero_build_id),
        field("hero_id", &api::Build::hero_id),
        field("name", &api::Build::name),
        field("description", &api::Build::description),
        field("details", &api::Build::details),
    };
};

template <>
struct Schema<api::Entry> {
    static constexpr std::string_view name = "Entry";
    static constexpr auto fields = std::tuple{field("hero_build", &api::Entry::hero_build)};
};

}  // namespace zendrift::domain::json

namespace zendrift::api {
namespace {

constexpr std::string_view hero_label = "hero assets";
constexpr std::string_view item_label = "item assets";
constexpr std::string_view rank_label = "rank assets";
constexpr std::string_view build_label = "hero build";

// The highest division number looked up, so a rank gets at most six division badges.
constexpr std::size_t max_division = 6;

// The comparison is exact and case-sensitive. An unknown slot gives the same empty result as a
// missing one, and decode_item_assets then leaves the item out.
std::optional<domain::ItemSlot> slot_from_wire(const std::optional<std::string>& slot) {
    if (!slot) return std::nullopt;
    if (*slot == "weapon") return domain::ItemSlot::Weapon;
    if (*slot == "vitality") return domain::ItemSlot::Vitality;
    if (*slot == "spirit") return domain::ItemSlot::Spirit;
    return std::nullopt;
}

// Tells three cases apart: a null pointer for a missing key, a pointer to an empty optional for a
// key without a value, and a pointer to the text. The pointer refers into rank.images, so it must
// not outlive the rank.
const std::optional<std::string>* find_image(const RankAsset& rank, const std::string& key) {
    const auto it = rank.images.find(key);
    return it == rank.images.end() ? nullptr : &it->second;
}

// Each id once, at its first occurrence.
void append_once(std::vector<std::uint32_t>& ids, std::uint32_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// Builds two views of the same items: one flat list for the whole build and one list for each
// section. An item in two sections is kept in both but appears once in the flat list, so sections
// 7, 9 and 9, 4 give 7, 9, 4.
domain::HeroBuild build_from_wire(Build wire) {
    domain::HeroBuild build;
    build.id = wire.hero_build_id;
    build.hero_id = wire.hero_id;
    build.name = std::move(wire.name);
    // An absent description leaves the field at its default; one made of white space alone is
    // stored as empty text.
    if (wire.description) build.description = std::string(text::trim_white_space(*wire.description));
    for (const Category& category : wire.details.mod_categories) {
        if (!category.mods) continue;
        domain::BuildSection section;
        for (const Mod& mod : *category.mods) {
            append_once(build.items, mod.ability_id);
            append_once(section.items, mod.ability_id);
        }
        // Checked before the title is made, so a category with an empty list leaves no section
        // behind.
        if (section.items.empty()) continue;
        // Both branches are views, so the name is not copied here; section_title returns its own
        // string. A missing name gives an empty title.
        section.name = section_title(category.name ? *category.name : std::string_view{});
        build.sections.push_back(std::move(section));
    }
    return build;
}

}  // namespace

// Titles that start with the key prefix are made readable by splitting the rest at its capitals:
// "#Citadel_HeroBuilds_EarlyGame" becomes "Early Game". Other titles are only trimmed.
std::string section_title(std::string_view name) {
    constexpr std::string_view key_prefix = "#Citadel_HeroBuilds_";
    const std::string_view trimmed = text::trim_white_space(name);
    if (!trimmed.starts_with(key_prefix)) return std::string(trimmed);
    const std::string_view rest = trimmed.substr(key_prefix.size());
    std::string title;
    // Leaves a quarter more room for the inserted spaces; the string can still grow beyond it.
    title.reserve(rest.size() + rest.size() / 4);
    for (std::size_t pos = 0; pos < rest.size();) {
        const text::CodePoint cp = text::decode_at(rest, pos);
        // The test for an empty title keeps a space from being put before the first capital.
        if (cp.valid && text::is_uppercase(cp.value) && !title.empty()) title += ' ';
        // Copies the original bytes of the step, so ill-formed sequences pass through unchanged.
        title.append(rest.substr(pos, cp.length));
        pos += cp.length;
    }
    return title;
}

std::expected<std::vector<domain::Hero>, InfraError> decode_hero_assets(std::string_view body) {
    // The wire value is taken by value, which lets its strings be moved into the result.
    return detail::decode_list<HeroAsset, domain::Hero>(body, hero_label, [](HeroAsset wire, auto& out) {
        out.push_back(domain::Hero{wire.id, std::move(wire.name), std::move(wire.images.icon_image_small)});
    });
}

std::expected<std::vector<domain::Item>, InfraError> decode_item_assets(std::string_view body) {
    return detail::decode_list<ItemAsset, domain::Item>(body, item_label, [](ItemAsset wire, auto& out) {
        // An item whose name merely repeats its class name is left out.
        if (wire.name == wire.class_name) return;
        const auto slot = slot_from_wire(wire.item_slot_type);
        if (!slot || !wire.item_tier) return;
        // Both branches are moved from, so the chosen string is not copied. With neither image
        // given, the icon stays empty.
        auto icon = wire.shop_image ? std::move(wire.shop_image) : std::move(wire.image);
        out.push_back(domain::Item{wire.id, std::move(wire.name), std::move(icon), *slot, *wire.item_tier,
                                   wire.cost.value_or(0)});
    });
}

std::expected<std::vector<domain::RankTier>, InfraError> decode_rank_assets(std::string_view body) {
    return detail::decode_list<RankAsset, domain::RankTier>(body, rank_label, [](RankAsset wire, auto& out) {
        domain::RankTier rank;
        rank.tier = wire.tier;
        // Divisions are read from 1 up to the first gap.
        for (std::size_t n = 1; n <= max_division; ++n) {
            // The keys run from "small_subrank1" to "small_subrank6". A key without a value ends
            // the loop like a missing one, so 1, 2 and 4 give two badges. Stopping there keeps
            // positions meaningful: index 0 is division 1.
            const auto* image = find_image(wire, "small_subrank" + std::to_string(n));
            if (image == nullptr || !*image) break;
            rank.division_badge_urls.push_back(**image);
        }
        // "small" is preferred and "large" is the fallback; if neither has a value, badge_url
        // keeps its default.
        if (const auto* small = find_image(wire, "small"); small != nullptr && *small) {
            rank.badge_url = **small;
        } else if (const auto* large = find_image(wire, "large"); large != nullptr && *large) {
            rank.badge_url = **large;
        }
        rank.name = std::move(wire.name);
        out.push_back(std::move(rank));
    });
}

// Has three outcomes: an error when the answer cannot be read, an empty optional when the list is
// empty, and otherwise the build of the first entry. Later entries are ignored.
std::expected<std::optional<domain::HeroBuild>, InfraError> decode_hero_build(std::string_view body) {
    auto entries = detail::read_answer<std::vector<Entry>>(body, build_label);
    if (!entries) return std::unexpected(std::move(entries.error()));
    if (entries->empty()) return std::optional<domain::HeroBuild>{};
    return std::optional<domain::HeroBuild>{build_from_wire(std::move(entries->front().hero_build))};
}

}  // namespace zendrift::api
