#pragma once
// Pictures still coming, waited for: a test that needs the decoded pictures
// of a page's load waits for their arrival as the interface does.

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "infra/images/load_image.hpp"
#include "infra/images/picture_arrival.hpp"
#include "infra/support/runtime_support.hpp"

namespace zendrift::testing_support {

// A decoded picture as it is; one still coming once it arrived (none when
// it never came, or not within `limit`, which fails the test).
inline std::optional<images::Picture> arrived(std::optional<images::Picture> picture,
                                              std::chrono::milliseconds limit = generous) {
    if (!picture || !picture->arrival()) return picture;
    auto promise = std::make_shared<std::promise<images::PictureArrival::Outcome>>();
    std::future<images::PictureArrival::Outcome> outcome = promise->get_future();
    picture->arrival()->when_arrived([promise](const images::PictureArrival::Outcome& came) { promise->set_value(came); });
    if (outcome.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << "a picture still coming did not arrive";
        return std::nullopt;
    }
    return outcome.get();
}

// The map with each picture still coming replaced by what arrived; those
// that came as none are left out.
inline images::PictureMap arrived(images::PictureMap pictures, std::chrono::milliseconds limit = generous) {
    images::PictureMap decoded;
    for (auto& [address, picture] : pictures) {
        if (std::optional<images::Picture> came = arrived(std::optional(std::move(picture)), limit)) {
            decoded.insert_or_assign(address, std::move(*came));
        }
    }
    return decoded;
}

// How many pictures of the map are still coming and have not arrived.
inline std::size_t still_coming(const images::PictureMap& pictures) {
    std::size_t coming = 0;
    for (const auto& [address, picture] : pictures) {
        if (picture.arrival() && !picture.arrival()->outcome()) ++coming;
    }
    return coming;
}

}  // namespace zendrift::testing_support
