/*
 * Gives each picture mention in the catalogue's answers an address of its own. For each answer it
 * rewrites the fixture's body in place, registers the bytes of every new address with the fake as
 * it goes, and hands over the rewritten body last. One serial runs through all the answers, so a
 * picture named twice, even in two answers, gets two addresses.
 */
#include "catalogue_pictures.hpp"

#include <array>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace zendrift::testing_support {
namespace {

// The catalogue's answers that name pictures.
constexpr std::array<std::string_view, 3> CATALOGUE_PATHS{"/v1/assets/heroes", "/v1/assets/items/by-type/upgrade",
                                                          "/v1/assets/ranks"};

}  // namespace

std::set<std::string> serve_catalogue_pictures(FakeServices& fake, const PictureBytes& picture,
                                               std::optional<std::string> others) {
    std::set<std::string> addresses;
    std::size_t serial = 0;
    for (const std::string_view path : CATALOGUE_PATHS) {
        std::string body = fake.fixture_body(path);
        constexpr std::string_view folder = "/pictures/";
        // A rename changes nothing before `name`, so `at` still holds in the changed body; the
        // search goes on from at + 1 so as not to find the same address again.
        for (std::size_t at = body.find(folder); at != std::string::npos; at = body.find(folder, at + 1)) {
            const std::size_t name = at + folder.size();
            const std::size_t extension = body.find(".png", name);
            if (extension == std::string::npos) return {};
            const std::string fixture = body.substr(name, extension - name);
            const std::string renamed = fmt::format("{}-{}", fixture, ++serial);
            body.replace(name, extension - name, renamed);
            // Answers of another status than an error's, as switches do.
            fake.fail(fmt::format("{}{}.png", folder, renamed), 200, picture(fixture, serial),
                      {{"Content-Type", "image/png"}});
            addresses.insert(renamed);
        }
        fake.answer(std::string(path), std::move(body));
    }
    if (others) fake.fail("/pictures/*", 200, std::move(*others), {{"Content-Type", "image/png"}});
    return addresses;
}

}  // namespace zendrift::testing_support
