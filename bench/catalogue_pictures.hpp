#pragma once
// The catalogue's pictures served as the real service serves them: each at
// an address of its own, so that each is downloaded and decoded at each size
// it is shown at, rather than the fixtures' few shared squares.
//
//   serve_catalogue_pictures(fake, [&](const std::string&, std::size_t) { return png; }, png);

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "infra/support/fake_services.hpp"

namespace zendrift::testing_support {

// Every picture address of the catalogue's answers becomes one of its own
// ("/pictures/teal.png" the 12th time: "/pictures/teal-12.png"), answered
// with the bytes `picture` gives for the fixture's name and the serial.
// Pictures of other answers (the avatars) keep their fixtures' addresses,
// answered with `others` when given. The renamed addresses; an empty set
// when an answer names a picture that is no PNG.
using PictureBytes = std::function<std::string(const std::string& fixture, std::size_t serial)>;
std::set<std::string> serve_catalogue_pictures(FakeServices& fake, const PictureBytes& picture,
                                               std::optional<std::string> others);

}  // namespace zendrift::testing_support
