/*
 * Words each refusal as one sentence, quoting the rejected text for a bad identifier. The visitor
 * needs a lambda for each alternative, so adding a kind without one stops the build.
 */
#include "domain/steam/query_error.hpp"

#include <variant>

namespace zendrift {

std::string QueryError::display() const {
    return std::visit(
        Overloaded{
            [](const Empty&) { return std::string("the search is empty"); },
            [](const NameTooShort&) {
                return fmt::format("a player name needs at least {} characters", MIN_NAME_LENGTH);
            },
            [](const InvalidIdentifier& e) { return fmt::format("`{}` is not a valid Steam identifier", e.input); },
            [](const NotAProfileUrl&) { return std::string("this Steam URL does not point to a player profile"); },
        },
        value());
}

}  // namespace zendrift
